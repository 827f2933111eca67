// Where a chart line lies at a time.
#ifndef TRADELIB_REPLAY_LINE_PRICES_H
#define TRADELIB_REPLAY_LINE_PRICES_H

#include <cstdint>

#include "replay/lines_file.h"

namespace replay {

// A horizontal line's price; for a trend line the straight line in time
// through its two anchors, extended beyond them on both sides.
double linePriceAt(const ChartLine& line, int64_t time);

}  // namespace replay

#endif
