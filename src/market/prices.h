// Prices and lot sizes from a symbol's MarketInfo row: where an order of a
// command opens and closes, stop-loss and take-profit levels at a distance in
// points, corrections out of the broker's stop zone and onto its lot grid, and
// comparisons of price distances against a number of points.
//
// Prices are rounded to the symbol's Digits and compared at that precision;
// lot sizes at 2 decimals. A command without a side (-1 or invalid) gives 0.0
// for a price and 0 for a comparison.
#ifndef TRADELIB_MARKET_PRICES_H
#define TRADELIB_MARKET_PRICES_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "market/market_info.h"

namespace tradelib {

// Price difference of `points` points.
inline double pointsToPrice(const MarketInfoRow& row, double points) { return points * row.point(); }

// BUY opens at Ask, SELL at Bid (as stored, not rounded); a pending command
// opens at `price` moved `distance` points up (buy side) or down (sell side).
double openingPrice(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance);

// The buy side closes at Bid, the sell side at Ask (as stored).
double closingPrice(const MarketInfoRow& row, OrderCmd cmd);

// The stop-loss and take-profit level `distance` points from `price`, or from
// the side's opening price (Ask, Bid) when `price` is exactly 0.0. A distance
// of 0 means no level: 0.0.
double stopLossLevel(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance);
double takeProfitLevel(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance);

// A requested pending price, stop loss or take profit moved out of the zone of
// the broker's stop level around the market. A market order's opening price
// comes back as it is.
double adjustOpenPrice(const MarketInfoRow& row, OrderCmd cmd, double price);
double adjustStopLoss(const MarketInfoRow& row, OrderCmd cmd, double stopLoss);
double adjustTakeProfit(const MarketInfoRow& row, OrderCmd cmd, double takeProfit);

// The tradable lot size nearest below `lots`: 0.0 below MinLot, at most the cap,
// rounded down onto the grid of LotStep from MinLot. `maxLots` 0 or negative
// sets no cap of the caller's own (MaxLot still applies); a positive `maxLots`
// is brought onto the grid and caps the result. Never NaN or infinite.
double adjustLotSize(const MarketInfoRow& row, double lots, double maxLots);

// -1, 0 or 1: the side's price difference against `distance` points, at the
// symbol's Digits.
//   compareDistance       buy: price - reference   sell: reference - price
//   compareOpenDistance   buy: Ask - price         sell: price - Bid
//   compareCloseDistance  buy: Bid - price         sell: price - Ask
int32_t compareDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double reference, double distance);
int32_t compareOpenDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double distance);
int32_t compareCloseDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double distance);

}  // namespace tradelib

#endif
