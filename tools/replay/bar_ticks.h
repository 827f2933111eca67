// The prices a bar is replayed through: its open, the extreme nearer to the
// open, the other extreme, and its close. A bar whose open lies as far from
// its low as from its high visits the low first.
#ifndef TRADELIB_REPLAY_BAR_TICKS_H
#define TRADELIB_REPLAY_BAR_TICKS_H

#include <array>

#include "replay/history_csv.h"

namespace replay {

struct BarTick {
    const char* name;  // "open", "low", "high" or "close"
    double price;
};

std::array<BarTick, 4> barTicks(const Bar& bar);

}  // namespace replay

#endif
