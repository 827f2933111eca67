// The filters that watch the current price, not closed bars, against the
// lines that carry order management commands: a stop command to remove, a
// partial take-profit, a profit stop-loss. Each judges the kind of its group
// for the order command and reports the first line, in scan order, that
// fires.
#ifndef TRADELIB_FILTERS_PRICE_FILTERS_H
#define TRADELIB_FILTERS_PRICE_FILTERS_H

#include <cstdint>

#include "filters/filter_frame.h"

namespace tradelib {

struct PriceFilterArgs {
    FilterLineArgs lines;
    int32_t* lastTrend;
    int32_t* debugBuffer;
    int32_t debugSize;
    OrderCmd orderCmd;
};

// _TR_filterTrendStopOrder: 1 when the opening price has come within the
// remove distance (settings element 5, points) of a stop line's level or
// passed it, else 0. With `levelOnly` it only returns the stop level chosen
// over all lines, and scans nothing.
double filterTrendStopOrder(const PriceFilterArgs& args, const int32_t* settings, bool levelOnly);

// _TR_filterTrendPartialTP: the fraction of the position to close at the
// first take-profit line with a percentage that the closing price has
// reached, for a position opened on the near side of the line whose own
// take-profit (0: none) lies beyond it; 0 when none.
double filterTrendPartialTP(const PriceFilterArgs& args, double openPrice, double takeProfit);

// _TR_filterTrendProfitSL: the second value (points) of the first profit
// stop-loss line that the closing price has reached and whose second value
// exceeds the stop level plus its distance; 0 when none.
double filterTrendProfitSL(const PriceFilterArgs& args, double openPrice, double takeProfit);

}  // namespace tradelib

#endif
