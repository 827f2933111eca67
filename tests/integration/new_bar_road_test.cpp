// The road of one new bar as an Expert Advisor that trades from trend lines
// drives it, through the exported functions only: lines found and parsed, a
// break-and-pullback signal on the first tick of a bar, stop-loss and
// take-profit from the lines corrected to the broker's conditions, the order
// booked and shown, then a partial take-profit and a profit stop-loss on
// later ticks, and the order leaving the book.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"
#include "integration/one_bar_road.h"
#include "integration/road_chart.h"
#include "tradelib.h"

namespace {

using filtertest::BarBlock;
using filtertest::BarRecord;
using roadtest::kBuyProfitSL;
using roadtest::kBuyStart;
using roadtest::kBuyTP;
using roadtest::kOpBuy;

TEST(NewBarRoad, FromALineOnTheChartToAClosedOrder) {
    ASSERT_EQ(libInit(TL_VERSION), 0);
    _TR_init_common();
    roadtest::RoadChart ea;

    // 1. Lines found on the chart: an entry with a stop-loss, a partial
    //    take-profit with a profit stop-loss, and a take-profit further up.
    for (const roadtest::ChartLine& line : roadtest::kLines) {
        const roadtest::RoadChart::AddedLine added = ea.addLine(line.name, line.description, line.price);
        ASSERT_EQ(added.inserted, 1);
        ASSERT_EQ(added.parsed, 1);
    }
    EXPECT_EQ(getTRCmds(ea.lines.data(), 0), getTRCmd(kBuyStart) | getTRCmd(getTRCmdIdxSL(kOpBuy)));
    EXPECT_EQ(getTRParam(ea.lines.data(), 0, kBuyStart, 0), 100.0);
    EXPECT_EQ(getTRParam(ea.lines.data(), 0, kBuyStart, 1), 300.0);
    EXPECT_EQ(getTRParam(ea.lines.data(), 1, kBuyTP, 1), 50.0);
    EXPECT_EQ(getTRParam(ea.lines.data(), 1, kBuyProfitSL, 1), 600.0);

    // 2. First tick of the bar: the close through L1 after a bar wholly
    //    below it signals, naming L1 in the BUY pair.
    std::vector<BarRecord> history = roadtest::hourlyBars();
    ASSERT_EQ(ea.filterTrendClose(BarBlock(history)), 1);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 0);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND], kBuyStart);
    EXPECT_STREQ(intBufferToString(ea.info), "");
    EXPECT_STREQ(intBufferToString(ea.debug), roadtest::kSignalDebug);
    EXPECT_STREQ(getTRCmdStr(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND]), "buyStart");
    // The signal is cached with its line for the other ticks of the bar.
    _TR_saveFilterCacheTrendlineLst(ea.filterCacheLines, kOpBuy, 1, ea.lastTrend);

    // 3. The order's levels from the lines, corrected to the broker's stop
    //    level, and its lots.
    const double open = getOpeningPrice(0, kOpBuy, ea.markets, 0.0, 0);
    const double sl = adjustSL(0, kOpBuy, ea.markets, _TR_getSL(0, ea.markets, ea.lines.data(), kOpBuy, open));
    const double tp = adjustTP(0, kOpBuy, ea.markets, _TR_getTP(0, ea.markets, ea.lines.data(), kOpBuy, open));
    const double lots = adjustLots(0, ea.markets, 0.2057, 0);
    EXPECT_EQ(open, roadtest::kOpen);
    EXPECT_EQ(sl, roadtest::kSL);
    EXPECT_EQ(tp, roadtest::kTP);
    EXPECT_EQ(lots, roadtest::kLots);
    // A stop-loss inside the stop zone would be moved out of it.
    EXPECT_EQ(adjustSL(0, kOpBuy, ea.markets, 1.2014), 1.2012);

    // 4. Booked, indexed and shown.
    initArrays(0, ea.stats.data());
    const int32_t pos = insertIndexOfTck(0, ea.stats.data(), ea.orders.data(), roadtest::kTicket, 1);
    ASSERT_EQ(insertOrderAt(0, ea.stats.data(), ea.orderSymbols.data(), ea.orders.data(), pos, 0, kOpBuy,
                            roadtest::kTicket, lots, open, 0.0, sl, tp, 0.0, roadtest::kOpenTime, roadtest::kMagic,
                            roadtest::kTicket, lots),
              1);
    ea.orderSymbols[pos] = MqlString{6, ea.symbol.data()};
    updateArrayIndexes(0, ea.stats.data(), ea.orders.data(), 0);
    EXPECT_EQ(getOrdersIndexFirst(0, ea.stats.data(), kOpBuy), 0);
    EXPECT_EQ(getOrdersIndexLast(0, ea.stats.data(), kOpBuy), 0);

    _printArrays(0, ea.stats.data(), ea.orderSymbols.data(), ea.orders.data(), -1, 0, ea.text, 512, 0);
    getOrderInfo(0, ea.stats.data(), ea.orders.data(), ea.text, 512, kOpBuy);
    _TR_getTrendLineInfo(0, ea.markets, ea.lineStrings.data(), ea.lines.data(), ea.lineCount, ea.text, 512, kOpBuy);
    EXPECT_EQ(std::string(intBufferToString(ea.text)),
              std::string(roadtest::kBookedListing) + roadtest::kBookedOrderInfo + roadtest::kBookedLineInfo);

    // The next tick of the same bar uses the cached signal and its line.
    ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] = ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = -1;
    _TR_loadFilterCacheTrendlineLst(ea.filterCacheLines, kOpBuy, 1, ea.lastTrend);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 0);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND], kBuyStart);

    // The next bar: the break was complete before its bar 1, so no new signal.
    history.back().close = 1.20230;
    history.push_back({history.back().time + 3600, 1.20230, 1.20220, 1.20240, 1.20231, 20});
    EXPECT_EQ(ea.filterTrendClose(BarBlock(history)), 0);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], -1);
    EXPECT_STREQ(intBufferToString(ea.debug),
                 " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100\n"
                 "bar[3] already fulfilled the requirements -- no signal will be triggered!\n");

    // 5. Later ticks: short of L2's take-profit level nothing happens ...
    ea.quote(roadtest::kBidShortOfTP);
    EXPECT_EQ(ea.partialTP(open, tp), 0.0);
    // ... at it, half of the position is closed ...
    ea.quote(roadtest::kBidAtTP);
    const double fraction = ea.partialTP(open, tp);
    EXPECT_EQ(fraction, 0.5);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 1);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND], kBuyTP);
    EXPECT_STREQ(intBufferToString(ea.debug), roadtest::kPartialTPDebug);
    const int32_t slot = indexOfTck(0, ea.stats.data(), ea.orders.data(), roadtest::kTicket, 0, 1);
    ASSERT_EQ(slot, 0);
    const double lotsNow = getOrderLots(0, ea.orders.data(), slot);
    const double toClose = adjustLots(
        0, ea.markets, getLotsToClose(fraction * 100, getOrderLotsStart(0, ea.orders.data(), slot), lotsNow), 0);
    EXPECT_EQ(toClose, 0.10);
    setOrderLots(0, ea.orders.data(), slot, lotsNow - toClose);
    addOrdersLots(0, ea.stats.data(), kOpBuy, -toClose);
    EXPECT_EQ(dCompare(getOrdersLots(0, ea.stats.data(), kOpBuy), 0.10, 2), 0);

    // ... and the profit stop-loss of L2 moves the stop to 60 pips below Bid.
    const double profitSL = ea.profitSL(open, tp);
    EXPECT_EQ(profitSL, 600.0);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 1);
    EXPECT_EQ(ea.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND], kBuyProfitSL);
    EXPECT_STREQ(intBufferToString(ea.debug), roadtest::kProfitSLDebug);
    const double newSL =
        adjustSL(0, kOpBuy, ea.markets, getSL(0, kOpBuy, ea.markets, getMarketBid(0, ea.markets),
                                              static_cast<int32_t>(profitSL)));
    EXPECT_EQ(newSL, 1.2021);
    setOrderSL(0, ea.orders.data(), slot, newSL);

    // The stop is hit: the order leaves the book.
    ASSERT_EQ(removeOrderAt(0, ea.stats.data(), ea.orderSymbols.data(), ea.orders.data(),
                            indexOfTck(0, ea.stats.data(), ea.orders.data(), roadtest::kTicket, 0, 1)),
              1);
    EXPECT_EQ(getOrdersCountAll(0, ea.stats.data()), 0);
    EXPECT_EQ(getOrdersCount(0, ea.stats.data(), kOpBuy), 0);
    EXPECT_EQ(dCompare(getOrdersLots(0, ea.stats.data(), kOpBuy), 0.0, 2), 0);
    EXPECT_EQ(indexOfTck(0, ea.stats.data(), ea.orders.data(), roadtest::kTicket, 0, 1), -1);
    _printArrays(0, ea.stats.data(), ea.orderSymbols.data(), ea.orders.data(), -1, 0, ea.text, 512, 1);
    EXPECT_STREQ(intBufferToString(ea.text), " **ALL**  c=0/0.00 | ");
}

}  // namespace
