// The trader's warm-up: its bar filters look back over a window of bars and
// decide nothing until the rate array holds that many (the forming bar
// included), so the first bars of a history are look-back only. The bars
// before a replay's period are handed to it as that look-back, not dropped.
#ifndef TRADELIB_REPLAY_RESULTS_WARM_UP_H
#define TRADELIB_REPLAY_RESULTS_WARM_UP_H

#include <cstddef>
#include <optional>

#include "replay/inputs/settings.h"

namespace replay {

// The bars the widest of the trader's filter windows needs: a break and its
// pullback after the signal bar (1 + break_window + pullback_window), or a
// reversal (1 + reversal_window), each no wider than search_end + 1 when
// search_end limits the search.
std::size_t barsTheTraderNeeds(const Settings& settings);

struct WarmUp {
    std::size_t lookBack = 0;  // bars held before the period's first bar
    std::size_t needed = 0;    // barsTheTraderNeeds
    // The first bar (an index of the bars held) on which the trader could
    // trade: the period's first bar or, where the bars before it are too
    // few, the first with enough; nullopt when no bar of the period has.
    std::optional<std::size_t> firstTradable;
};

// The warm-up of bars `firstBar` .. `barCount` - 1 after `firstBar` bars of look-back.
WarmUp warmUp(const Settings& settings, std::size_t firstBar, std::size_t barCount);

}  // namespace replay

#endif
