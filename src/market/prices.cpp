#include "market/prices.h"

#include <cmath>

#include "market/numeric.h"

namespace tradelib {

namespace {

constexpr int32_t kLotDigits = 2;

bool hasSide(OrderCmd cmd) { return cmdSide(cmd) != CmdSide::None; }

double roundPrice(const MarketInfoRow& row, double price) { return normalizeDouble(price, row.digits()); }
double roundLots(double lots) { return normalizeDouble(lots, kLotDigits); }
int32_t compareLots(double a, double b) { return compareAtDigits(a, b, kLotDigits); }

// The width of the broker's stop zone: the stop level in whole points.
double stopGap(const MarketInfoRow& row) { return pointsToPrice(row, row.stopLevelPoints()); }

// A level kept on its side of a limit; on the limit or past it, the limit.
// Plain comparisons: the stop zone is not judged at the symbol's precision.
double atOrBelow(double level, double limit) { return level < limit ? level : limit; }
double atOrAbove(double level, double limit) { return level > limit ? level : limit; }

// The side's opening price: Ask for the buy side, Bid for the sell side.
double marketOpen(const MarketInfoRow& row, OrderCmd cmd) { return selectByCmd(cmd, row.ask(), row.bid(), 0.0); }

int32_t compareToPoints(const MarketInfoRow& row, double difference, double distance) {
    return compareAtDigits(difference, pointsToPrice(row, distance), row.digits());
}

}  // namespace

double openingPrice(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance) {
    if (!hasSide(cmd)) return 0.0;
    if (!cmdIsPending(cmd)) return marketOpen(row, cmd);
    const double offset = pointsToPrice(row, distance);
    return roundPrice(row, selectByCmd(cmd, price + offset, price - offset, 0.0));
}

double closingPrice(const MarketInfoRow& row, OrderCmd cmd) { return selectByCmd(cmd, row.bid(), row.ask(), 0.0); }

double stopLossLevel(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance) {
    if (distance == 0 || !hasSide(cmd)) return 0.0;
    const double base = price == 0.0 ? marketOpen(row, cmd) : price;
    const double offset = pointsToPrice(row, distance);
    return roundPrice(row, selectByCmd(cmd, base - offset, base + offset, 0.0));
}

double takeProfitLevel(const MarketInfoRow& row, OrderCmd cmd, double price, int32_t distance) {
    if (distance == 0 || !hasSide(cmd)) return 0.0;
    const double base = price == 0.0 ? marketOpen(row, cmd) : price;
    const double offset = pointsToPrice(row, distance);
    return roundPrice(row, selectByCmd(cmd, base + offset, base - offset, 0.0));
}

double adjustOpenPrice(const MarketInfoRow& row, OrderCmd cmd, double price) {
    if (!hasSide(cmd)) return 0.0;
    if (!cmdIsPending(cmd)) return price;
    const double gap = stopGap(row);
    // A buy limit stays at or below Ask - gap, a sell limit at or above Bid + gap;
    // a buy stop at or above Ask + gap, a sell stop at or below Bid - gap.
    const double adjusted =
        cmdIsLimit(cmd) ? selectByCmd(cmd, atOrBelow(price, row.ask() - gap), atOrAbove(price, row.bid() + gap), 0.0)
                        : selectByCmd(cmd, atOrAbove(price, row.ask() + gap), atOrBelow(price, row.bid() - gap), 0.0);
    return roundPrice(row, adjusted);
}

double adjustStopLoss(const MarketInfoRow& row, OrderCmd cmd, double stopLoss) {
    if (!hasSide(cmd)) return 0.0;
    const double gap = stopGap(row);
    return roundPrice(row, selectByCmd(cmd, atOrBelow(stopLoss, row.bid() - gap), atOrAbove(stopLoss, row.ask() + gap), 0.0));
}

double adjustTakeProfit(const MarketInfoRow& row, OrderCmd cmd, double takeProfit) {
    if (!hasSide(cmd)) return 0.0;
    const double gap = stopGap(row);
    return roundPrice(row,
                      selectByCmd(cmd, atOrAbove(takeProfit, row.ask() + gap), atOrBelow(takeProfit, row.bid() - gap), 0.0));
}

namespace {

double tradableLots(const MarketInfoRow& row, double lots, double maxLots) {
    const double minLot = row.minLot();
    const double lotStep = row.lotStep();

    // The cap: the broker's MaxLot, unless the caller sets a lower one of its
    // own, which is brought onto the lot grid first. A cap of the caller's that
    // comes to no tradable size (one below MinLot) leaves nothing to trade.
    double cap = row.maxLot();
    if (maxLots > 0.0 && compareLots(maxLots, cap) <= 0) {
        cap = adjustLotSize(row, maxLots, 0.0);
        if (!(cap > 0.0)) return 0.0;
    }

    if (compareLots(lots, minLot) < 0) return 0.0;
    if (cap > 0.0 && compareLots(lots, cap) > 0) return roundLots(cap);

    // Round down onto the grid that starts at MinLot; a step count within 0.005
    // of a whole number counts as that number. Without a usable step the lots
    // stay off the grid.
    if (lotStep > 0.0) {
        const double steps = roundLots((lots - minLot) / lotStep);
        const double whole = std::floor(steps);
        if (compareLots(steps, whole) != 0) lots = roundLots(lotStep * whole + minLot);
    }
    if (cap > 0.0 && cap <= lots) lots = cap;
    return roundLots(lots);
}

}  // namespace

double adjustLotSize(const MarketInfoRow& row, double lots, double maxLots) {
    const double result = tradableLots(row, lots, maxLots);
    // A lot size that is not a number or is infinite must never reach an order request.
    return std::isfinite(result) ? result : 0.0;
}

int32_t compareDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double reference, double distance) {
    if (!hasSide(cmd)) return 0;
    return compareToPoints(row, selectByCmd(cmd, price - reference, reference - price, 0.0), distance);
}

int32_t compareOpenDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double distance) {
    if (!hasSide(cmd)) return 0;
    return compareToPoints(row, selectByCmd(cmd, row.ask() - price, price - row.bid(), 0.0), distance);
}

int32_t compareCloseDistance(const MarketInfoRow& row, OrderCmd cmd, double price, double distance) {
    if (!hasSide(cmd)) return 0;
    return compareToPoints(row, selectByCmd(cmd, row.bid() - price, price - row.ask(), 0.0), distance);
}

}  // namespace tradelib
