// The last-signal pair that belongs to a cached filter value: kept in the
// caller's list of four pairs (record index, command kind) under the order's
// direction and the filter cache's flag, and put back into the caller's
// last-signal pairs when the cached value is used.
#ifndef TRADELIB_FILTERS_FILTER_CACHE_H
#define TRADELIB_FILTERS_FILTER_CACHE_H

#include <cstdint>

#include "commands/order_cmd.h"

namespace tradelib {

// Copies the direction's pair of `lastTrend` (or -1, -1 when there is no
// array) into the list pair of (direction, flag). A command without a
// direction changes nothing.
void saveFilterCacheTrendLine(int32_t* list, OrderCmd orderCmd, int32_t flag, const int32_t* lastTrend);

// Copies the list pair of (direction, flag) into the direction's pair of
// `lastTrend`. A command without a direction, or no array, changes nothing.
void loadFilterCacheTrendLine(const int32_t* list, OrderCmd orderCmd, int32_t flag, int32_t* lastTrend);

}  // namespace tradelib

#endif
