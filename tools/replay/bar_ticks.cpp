#include "replay/bar_ticks.h"

namespace replay {

std::array<BarTick, 4> barTicks(const Bar& bar) {
    const BarTick low{"low", bar.low}, high{"high", bar.high};
    const bool lowFirst = bar.open - bar.low <= bar.high - bar.open;
    return {BarTick{"open", bar.open}, lowFirst ? low : high, lowFirst ? high : low, BarTick{"close", bar.close}};
}

}  // namespace replay
