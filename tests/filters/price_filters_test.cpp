#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"

namespace {

using namespace filtertest;

const std::vector<int32_t> kNoBuyPair = {-1, -1, 7, 7};

// OP_BUY, one horizontal line L1 at kLine with a distance of 10 points for the
// kind under test; Point 0.0001, Digits 4, remove distance 5 points.
TEST(StopOrderFilter, FiresWhenAskIsWithinTheRemoveDistanceOfTheLevel) {
    FilterCaller caller;
    caller.line(0, kBuyStop, 10);  // level at +10
    caller.setAsk(at(6));
    EXPECT_EQ(caller.stopOrder(TL_OP_BUY), 1.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{0, kBuyStop, 7, 7}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendStopOrder(): BUY      buyStop  |  price=1.20060 | cmdPrice=1.20100 | "
              "removeDistance=0.00050  -- removing command...\n");

    caller.setAsk(at(4));
    EXPECT_EQ(caller.stopOrder(TL_OP_BUY), 0.0);
    EXPECT_EQ(caller.pairs(), kNoBuyPair);
    EXPECT_EQ(caller.debug.text(), "");
    // Above the level fires too: the stop has been passed.
    caller.setAsk(at(30));
    EXPECT_EQ(caller.stopOrder(TL_OP_BUY), 1.0);
}

TEST(StopOrderFilter, LevelOnlyReturnsTheStopLevelAndScansNothing) {
    FilterCaller caller;
    caller.line(0, kBuyStop, 10);
    caller.setAsk(at(6));  // would fire
    EXPECT_EQ(caller.stopOrder(TL_OP_BUY, 1), _TR_getStop(0, caller.markets, caller.table.data(), TL_OP_BUY, 0.0));
    EXPECT_EQ(caller.stopOrder(TL_OP_BUY, 1), 1.2010);
    EXPECT_EQ(caller.debug.text(), "");
    EXPECT_EQ(caller.pairs(), kNoBuyPair);
}

TEST(StopOrderFilter, SellLinesAreTriedFromTheTopAndPendingCommandsOpenAtZero) {
    FilterCaller caller;
    caller.count = 2;
    caller.line(0, kSellStop, 10);      // level at -10
    caller.line(1, kSellStop, 10, 0, 2);  // level at -8
    caller.setBid(at(-12));             // both fire
    EXPECT_EQ(caller.stopOrder(TL_OP_SELL), 1.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 1, kSellStop}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendStopOrder(): SELL     sellStop  |  price=1.19880 | cmdPrice=1.19920 | "
              "removeDistance=0.00050  -- removing command...\n");
    caller.setBid(at(-2));  // neither: -8 + 5 and -10 + 5 are both below -2
    EXPECT_EQ(caller.stopOrder(TL_OP_SELL), 0.0);
    caller.setBid(at(-4));  // line 1 only
    EXPECT_EQ(caller.stopOrder(TL_OP_SELL), 1.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 1, kSellStop}));

    // A pending command opens at 0: a buy stop never fires, a sell stop
    // always, and the pairs stay.
    FilterCaller pending;
    pending.line(0, kBuyStop, 10);
    pending.line(1, kSellStop, 10);
    pending.count = 2;
    EXPECT_EQ(pending.stopOrder(TL_OP_BUYSTOP), 0.0);
    EXPECT_EQ(pending.stopOrder(TL_OP_SELLSTOP), 1.0);
    EXPECT_EQ(pending.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));
    EXPECT_EQ(pending.stopOrder(-1), 0.0);
}

TEST(PartialTakeProfitFilter, ClosesThePercentageForAPositionOnTheNearSide) {
    struct Case {
        const char* what;
        double second, openPrice, takeProfit;
        double result;
    };
    // The level is at -10; Bid at -9 has reached it.
    const Case cases[] = {
        {"open below the level, no take-profit", 50, at(-30), 0.0, 0.5},
        {"take-profit beyond the level", 25, at(-30), at(20), 0.25},
        {"take-profit at the level (at Digits)", 50, at(-30), at(-10.4), 0.0},
        {"take-profit short of the level", 50, at(-30), at(-20), 0.0},
        {"opened at the level (at Digits)", 50, at(-9.6), 0.0, 0.0},
        {"opened beyond the level", 50, at(-5), 0.0, 0.0},
        {"no open price", 50, 0.0, 0.0, 0.0},
        {"no percentage", 0, at(-30), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilterCaller caller;
        caller.line(0, kBuyTP, 10, c.second);
        caller.setBid(at(-9));
        EXPECT_EQ(caller.partialTP(TL_OP_BUY, c.openPrice, c.takeProfit), c.result);
        EXPECT_EQ(caller.pairs(), (c.result != 0 ? std::vector<int32_t>{0, kBuyTP, 7, 7} : kNoBuyPair));
        EXPECT_EQ(caller.debug.text().empty(), c.result == 0);
    }

    FilterCaller caller;
    caller.line(0, kBuyTP, 10, 50);
    caller.setBid(at(-9));
    EXPECT_EQ(caller.partialTP(TL_OP_BUY, at(-30), 0.0), 0.5);
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendPartialTP(): BUY      buyTP(partial: 50%)  |  cmdPrice=1.19900  |  "
              "open=1.19700  |  tp=0.00000\n");
    // Bid short of the level.
    caller.setBid(at(-11));
    EXPECT_EQ(caller.partialTP(TL_OP_BUY, at(-30), 0.0), 0.0);
}

TEST(PartialTakeProfitFilter, ALineWithoutALevelIsReportedAndSkipped) {
    FilterCaller caller;
    caller.count = 3;
    caller.line(0, kSellTP, 10, 75);  // level at +10
    // Records of type 0 with a distance of 0 have no level. Record 2, without
    // a percentage, is skipped before its level is priced; record 1 gets the
    // invalid level message and the scan, from the top, goes on to line 0.
    caller.command(1, kSellTP, 0.0, 40.0);
    caller.setName(1, "L2");
    caller.command(2, kSellTP, 0.0, 0.0);
    caller.setName(2, "L3");
    caller.setAsk(at(9));
    EXPECT_EQ(caller.partialTP(TL_OP_SELL, at(30), 0.0), 0.75);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 0, kSellTP}));
    EXPECT_EQ(caller.debug.text(),
              "ERROR: _TR_filterTrendPartialTP(): invalid cmdPrice value: L2 = 0.00000\n"
              " --- debug: _TR_filterTrendPartialTP(): SELL     sellTP(partial: 75%)  |  cmdPrice=1.20100  |  "
              "open=1.20300  |  tp=0.00000\n");
}

TEST(ProfitStopLossFilter, GivesTheSecondValueOnceTheLevelIsReached) {
    FilterCaller caller;
    caller.markets[TL_MARKET_STOPLEVEL] = 5;  // stop level in points
    caller.line(0, kBuyProfitSL, 10, 30);  // level at -10
    caller.setBid(at(-9));
    EXPECT_EQ(caller.profitSL(TL_OP_BUY, 1.19, 1.25), 30.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{0, kBuyProfitSL, 7, 7}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendProfitSL(): BUY      buyProfitSL30  |  cmdPrice=1.19900  |  open=1.19000  |  "
              "tp=1.25000\n");
    caller.setBid(at(-11));
    EXPECT_EQ(caller.profitSL(TL_OP_BUY, 1.19, 1.25), 0.0);
    EXPECT_EQ(caller.pairs(), kNoBuyPair);

    // 5 + 10 is not less than 15: skipped before its level.
    caller.setBid(at(-9));
    caller.line(0, kBuyProfitSL, 10, 15);
    EXPECT_EQ(caller.profitSL(TL_OP_BUY, 1.19, 1.25), 0.0);
    EXPECT_EQ(caller.debug.text(), "");
}

TEST(ProfitStopLossFilter, ALineFiringWithZeroEndsTheScanSilently) {
    FilterCaller caller;
    caller.count = 2;
    caller.markets[TL_MARKET_STOPLEVEL] = -20;       // stop level + distance below a second value of 0
    caller.line(0, kBuyProfitSL, 10, 30);  // would fire
    caller.line(1, kSellProfitSL, 10, 0);  // sell lines scan from the top
    caller.line(0, kSellProfitSL, 10, 40);
    caller.setAsk(at(9));
    EXPECT_EQ(caller.profitSL(TL_OP_SELL, 1.21, 0.0), 0.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, -1, -1}));
    EXPECT_EQ(caller.debug.text(), "");
    // Without that line, line 0 fires.
    caller.count = 1;
    EXPECT_EQ(caller.profitSL(TL_OP_SELL, 1.21, 0.0), 40.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 0, kSellProfitSL}));
}

TEST(PriceFilters, PendingAndInvalidCommands) {
    FilterCaller caller;
    caller.line(0, kBuyTP, 10, 50);
    caller.line(0, kBuyProfitSL, 10, 30);
    caller.setBid(at(-9));
    // A pending command runs for its side (closing at Bid) and leaves the pairs.
    EXPECT_EQ(caller.partialTP(TL_OP_BUYLIMIT, at(-30), 0.0), 0.5);
    EXPECT_EQ(caller.profitSL(TL_OP_BUYSTOP, at(-30), 0.0), 30.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));
    for (int32_t cmd : {-1, 6}) {
        EXPECT_EQ(caller.partialTP(cmd, at(-30), 0.0), 0.0);
        EXPECT_EQ(caller.profitSL(cmd, at(-30), 0.0), 0.0);
        EXPECT_EQ(caller.debug.text(), "");
    }
}

}  // namespace
