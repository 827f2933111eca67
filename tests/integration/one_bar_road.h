// The road of one new bar as the tests drive it through the exports: the
// market, the chart's lines, the hourly bars, the filter settings and the
// texts the library writes on the way. The C-export test and the stand-in
// for the terminal share them.
#ifndef TRADELIB_TESTS_INTEGRATION_ONE_BAR_ROAD_H
#define TRADELIB_TESTS_INTEGRATION_ONE_BAR_ROAD_H

#include <cstdint>
#include <vector>

#include "filters/filter_fixture.h"
#include "tradelib.h"

namespace roadtest {

inline constexpr int32_t kOpBuy = TL_OP_BUY;
inline constexpr int32_t kBuyStart = TL_TR_BUY_START, kBuyTP = TL_TR_BUY_TP, kBuyProfitSL = TL_TR_BUY_PROFIT_SL;

// EURUSD, 5 digits: Ask, Bid, Point, Digits, stop level 30, lots 0.01 to 100 by 0.01.
inline constexpr double kMarkets[TL_MARKET_ROW] = {1.20162, 1.20150, 0.00001, 5, 30, 0.01, 100, 0.01, 0};
inline constexpr int32_t kSettings[TL_FILTER_SETTINGS_INTS] = {0, 0, 3, 2, 5, 50};

// Lines found on the chart: an entry with a stop-loss, a partial take-profit
// with a profit stop-loss, and a take-profit further up. Distances in the
// descriptions are in pips: 10 points each.
struct ChartLine {
    const char* name;
    const char* description;
    double price;
};
inline constexpr ChartLine kLines[] = {
    {"L1", "Support buyStart 10, 30 buySL 50", 1.2000},
    {"L2", "buyTP 20, 50 buyProfitSL 20 60", 1.2100},
    {"L3", "target buyTP 10", 1.2200},
};
inline constexpr int32_t kPipPoints = 10;

// H1 bars, oldest first: a drift below the line at 1.2000, then bar 1 (the
// last closed bar) closing at 1.20160, above the buyStart level 1.20100 and
// below its limit 1.20300.
inline std::vector<filtertest::BarRecord> hourlyBars() {
    const double opens[] = {1.19900, 1.19920, 1.19880, 1.19910, 1.19940, 1.19960, 1.19985, 1.20160};
    const double closes[] = {1.19920, 1.19880, 1.19910, 1.19940, 1.19960, 1.19985, 1.20160, 1.20162};
    std::vector<filtertest::BarRecord> bars;
    for (int i = 0; i < 8; ++i) {
        const double low = opens[i] < closes[i] ? opens[i] : closes[i];
        const double high = opens[i] < closes[i] ? closes[i] : opens[i];
        bars.push_back(
            {static_cast<uint32_t>(1568185200 + 3600 * i), opens[i], low - 0.0001, high + 0.0001, closes[i], 500});
    }
    return bars;
}

// The first tick of the bar: the close through L1 after a bar wholly below it.
inline constexpr const char* kSignalDebug =
    " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 0. (L1) BUY      buyStart\n"
    " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100  |  "
    "breakStart=bar[2] | pullback=bar[0]  |  open=1.19960 | dClose0=0.00060\n";

// The order the signal opens: ticket 1001 at Ask with the levels from the
// lines corrected to the stop level, and the lots of a 0.2057 request.
inline constexpr int32_t kTicket = 1001, kMagic = 12345, kOpenTime = 1568214000;
inline constexpr double kOpen = 1.20162, kSL = 1.19500, kTP = 1.21900, kLots = 0.20;

// _printArrays, getOrderInfo and _TR_getTrendLineInfo into one buffer once
// the order is booked.
inline constexpr const char* kBookedListing =
    " **ALL**  c=1/0.20 | #1001@1.20162\n"
    " 0. BUY      #1001 EURUSD@1.20162 | sl=1.19500 | tp=1.21900 | lots=0.20 (0.20) | magic=12345 | "
    "tpIndex=-1\n";
inline constexpr const char* kBookedOrderInfo = "\nBUY       orders: Risk/Reward=0.20*1:2.63";
inline constexpr const char* kBookedLineInfo =
    "BUY      open after closing  above 1.20100 (L1) (limit=1.20300)\n"
    "BUY        S/L=1.19500 (nearest),  T/P=1.21900 (furthest)\n";

// Later ticks, quoted at a Bid with Ask 12 points above it: short of L2's
// take-profit level nothing happens; at it half of the position is closed
// and L2's profit stop-loss moves the stop 60 pips below Bid.
inline constexpr double kBidShortOfTP = 1.20790, kBidAtTP = 1.20810;
inline constexpr int32_t kSpreadPoints = 12;
inline constexpr const char* kPartialTPDebug =
    " --- debug: _TR_filterTrendPartialTP(): BUY      buyTP(partial: 50%)  |  cmdPrice=1.20800  |  "
    "open=1.20162  |  tp=1.21900\n";
inline constexpr const char* kProfitSLDebug =
    " --- debug: _TR_filterTrendProfitSL(): BUY      buyProfitSL600  |  cmdPrice=1.20800  |  "
    "open=1.20162  |  tp=1.21900\n";

}  // namespace roadtest

#endif
