#include "replay/results/warm_up.h"

#include <algorithm>
#include <cstdint>

namespace replay {

std::size_t barsTheTraderNeeds(const Settings& settings) {
    const int64_t searchEnd = settings.wholeCell(TL_TS_SEARCH_END);
    const auto searched = [searchEnd](int64_t window) {
        return searchEnd >= 0 && searchEnd + 1 < window ? searchEnd + 1 : window;
    };
    const int64_t breakAndPullback =
        searched(1 + int64_t{settings.wholeCell(TL_TS_BREAK_BARS)} + settings.wholeCell(TL_TS_PULLBACK_BARS));
    const int64_t reversal = searched(1 + int64_t{settings.wholeCell(TL_TS_REVERSAL_BARS)});
    return static_cast<std::size_t>(std::max<int64_t>({breakAndPullback, reversal, 1}));
}

WarmUp warmUp(const Settings& settings, std::size_t firstBar, std::size_t barCount) {
    WarmUp warm{firstBar, barsTheTraderNeeds(settings), std::nullopt};
    const std::size_t first = std::max(firstBar, warm.needed - 1);
    if (first < barCount) warm.firstTradable = first;
    return warm;
}

}  // namespace replay
