// When a price closes an order on its stop loss or take profit.
//
// A buy closes at Bid, a sell at Ask (the closing price). The order is
// stopped when the closing price reaches its stop loss (at or below it for a
// buy, at or above it for a sell, compared at the symbol's Digits), and
// taken when it reaches its take profit; a level of 0 is none. When one price
// reaches both, the stop loss comes first. Between two ticks of a bar the
// price passes every level on its way, so the order fills at the level
// itself; at the first tick of a bar the price may open beyond the level
// (a gap), and the order fills at that opening price.
#ifndef TRADELIB_REPLAY_STOP_RULES_H
#define TRADELIB_REPLAY_STOP_RULES_H

#include <optional>

#include "replay/library_api.h"
#include "replay/order_book.h"

namespace replay {

struct StopFill {
    const char* reason;  // "stopLoss" or "takeProfit"
    double price;
};

std::optional<StopFill> stopFill(const LibraryApi& api, const OpenOrder& order, double closingPrice, bool barOpen,
                                 int32_t digits);

}  // namespace replay

#endif
