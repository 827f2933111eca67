/*
 * Checks how a price level is derived from a trend line and how one level is chosen out of a table
 * of lines. The first tests take the steps singly: the line price by type, the offset in points by
 * command kind, then both together. The later ones call the _TR_get functions, which scan the
 * records from 0 upward and keep the level that suits the trade command and the reference price.
 * Each test writes its lines into a TrendStorage first, and the same object supplies the market
 * row. A result of 0.0 stands for no level.
 */
#include <gtest/gtest.h>

#include "tradelib.h"
#include "trendlines/trend_core.h"
#include "trendlines/trend_fixture.h"

namespace {

using trendtest::TrendStorage;
using tradelib::ConstTrendLineTable;


// Point 0.0001, Digits 4 (the fixture's market row).
struct Levels : TrendStorage {
    double sl(int32_t cmd, double ref) { return _TR_getSL(0, markets, table.data(), cmd, ref); }
    double tp(int32_t cmd, double ref) { return _TR_getTP(0, markets, table.data(), cmd, ref); }
};

TEST(TrendLevels, EveryKindMovesThePriceInItsDirection) {
    TrendStorage s;
    const int signs[TL_TR_KINDS] = {+1, -1, +1, -1, -1, +1, -1, +1, -1, +1, -1, +1, +1, -1, +1, -1, -1, +1};
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
        // 10 points of 0.0001 are 0.0010 up or down from 1.2. Results are rounded to 4 digits,
        // which is why they can be compared with plain literals exactly.
        const double expected = signs[kind] > 0 ? 1.2010 : 1.1990;
        EXPECT_EQ(tradelib::offsetTRPrice(0, s.markets, kind, 1.2, 10.0), expected) << kind;
    }
    // Rounded to the symbol's Digits.
    EXPECT_EQ(tradelib::offsetTRPrice(0, s.markets, 6, 1.23456, 0.0), 1.2346);
    // TL_TR_KINDS itself is the first number past the valid kinds.
    for (int32_t kind : {-1, TL_TR_KINDS, 1000}) EXPECT_EQ(tradelib::offsetTRPrice(0, s.markets, kind, 1.2, 10.0), 0.0);
}

TEST(TrendLevels, LinePriceByType) {
    TrendStorage s;
    const ConstTrendLineTable table(s.table.data());
    for (int shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) {
        setTRPrice(s.table.data(), 0, shift, 1.0 + shift);
        setTRPrice(s.table.data(), 1, shift, 1.0 + shift);
        setTRPrice(s.table.data(), 2, shift, 1.0 + shift);
    }
    setTRProperties(s.table.data(), 0, 1, 0, 1.0, 0, 0);
    setTRProperties(s.table.data(), 1, 2, 0, 1.0, 0, 2.0);
    setTRProperties(s.table.data(), 2, 3, 0, 1.0, 0, 2.0);
    // At shift 0 types 1 and 2 both give 1.0. The later shifts tell them apart: type 1 keeps its
    // price1, type 2 reads the price stored for that shift. Type 3 gives 0.0 although its prices
    // are filled in.
    for (int shift : {0, 1, TL_TR_PRICE_SHIFTS - 1}) {
        EXPECT_EQ(tradelib::getTRLinePrice(table, 0, shift), 1.0);
        EXPECT_EQ(tradelib::getTRLinePrice(table, 1, shift), 1.0 + shift);
        EXPECT_EQ(tradelib::getTRLinePrice(table, 2, shift), 0.0);
    }
}

TEST(TrendLevels, CommandPriceAtTheDistanceOrTheSecondValue) {
    TrendStorage s;
    s.horizontal(0, 1.2, 0, 5.0, 200.0);
    const ConstTrendLineTable table(s.table.data());
    // The last argument picks the value used as the offset: 0 takes the distance, 1.2 + 5 *
    // 0.0001, and 1 takes the second value, 1.2 + 200 * 0.0001.
    EXPECT_EQ(tradelib::getTRCmdPrice(0, s.markets, table, 0, 0, 0, 0), 1.2005);
    EXPECT_EQ(tradelib::getTRCmdPrice(0, s.markets, table, 0, 0, 0, 1), 1.2200);  // the limit price
    EXPECT_EQ(tradelib::getTRCmdPrice(0, s.markets, table, 0, -1, 0, 0), 0.0);
    EXPECT_EQ(tradelib::getTRCmdPrice(0, s.markets, table, 0, 18, 0, 0), 0.0);
}

TEST(TrendLevels, StopLossIsTheNearestBelowTheReference) {
    Levels s;
    s.horizontal(0, 1.2000, 6, 50.0);
    // A reference of 0.0 sets no bound, so the level 1.2000 - 0.0050 is accepted as it is.
    EXPECT_EQ(s.sl(TL_OP_BUY, 0.0), 1.1950);
    EXPECT_EQ(s.sl(TL_OP_BUY, 1.1900), 0.0);
    EXPECT_EQ(s.sl(TL_OP_BUY, 1.2100), 1.1950);
    EXPECT_EQ(s.sl(TL_OP_BUY, 1.1950), 0.0);  // equal never qualifies
    s.horizontal(1, 1.2000, 6, 20.0);
    EXPECT_EQ(s.sl(TL_OP_BUY, 1.2100), 1.1980);
    // 1.1980 is not below 1.1960, so the choice falls back to the lower line.
    EXPECT_EQ(s.sl(TL_OP_BUY, 1.1960), 1.1950);
    EXPECT_EQ(s.sl(TL_OP_BUYLIMIT, 1.2100), 1.1980);  // the side decides
    EXPECT_EQ(s.sl(-1, 1.2100), 0.0);
    EXPECT_EQ(s.sl(TL_OP_SELL, 1.2100), 0.0);  // no sellSL lines: 0, never 9999999

    Levels sell;
    sell.horizontal(0, 1.2000, 7, 80.0);
    sell.horizontal(1, 1.2000, 7, 50.0);
    // Sells mirror the rule: of 1.2080 and 1.2050, both above the reference, the lower one is
    // nearest.
    EXPECT_EQ(sell.sl(TL_OP_SELL, 1.2000), 1.2050);
    EXPECT_EQ(sell.sl(TL_OP_SELL, 1.2060), 1.2080);
    EXPECT_EQ(sell.sl(TL_OP_SELL, 1.2080), 0.0);
}

TEST(TrendLevels, TakeProfitIsTheFurthestOnItsSide) {
    Levels s;
    s.horizontal(0, 1.2200, 8, 100.0);  // 1.2100
    s.horizontal(1, 1.2300, 8, 100.0);  // 1.2200
    // Both levels lie above 1.2000 and the higher one wins, whereas a stop loss takes the nearest.
    EXPECT_EQ(s.tp(TL_OP_BUY, 1.2000), 1.2200);
    EXPECT_EQ(s.tp(TL_OP_BUY, 1.2150), 1.2200);
    EXPECT_EQ(s.tp(TL_OP_BUY, 1.2300), 0.0);

    Levels sell;
    sell.horizontal(0, 1.1800, 9, 100.0);  // 1.1900
    sell.horizontal(1, 1.1700, 9, 100.0);  // 1.1800
    // For sells the furthest level is the lowest one below the reference.
    EXPECT_EQ(sell.tp(TL_OP_SELL, 1.2000), 1.1800);
    EXPECT_EQ(sell.tp(TL_OP_SELL, 1.1850), 1.1800);
    EXPECT_EQ(sell.tp(TL_OP_SELL, 1.1800), 0.0);
}

TEST(TrendLevels, StopLimitAndProfitStopLossSelection) {
    Levels s;
    const double ref = 1.2000;
    s.horizontal(0, 1.2050, 14, 0.0);  // buyStop 1.2050
    s.command(0, 15, 0.0);             // sellStop 1.2050
    s.horizontal(1, 1.2080, 14, 0.0);
    s.horizontal(2, 1.1950, 15, 0.0);
    s.command(2, 16, 0.0);             // buyLimit 1.1950
    s.command(2, 17, 0.0);             // sellLimit 1.1950
    s.horizontal(3, 1.1900, 16, 0.0);
    s.command(3, 15, 0.0);
    s.horizontal(4, 1.2100, 17, 0.0);
    s.command(4, 11, 10.0);  // sellProfitSL 1.2110
    s.horizontal(5, 1.1900, 10, 10.0);  // buyProfitSL 1.1890
    s.command(5, 11, 10.0);             // sellProfitSL 1.1910
    // A buy stop is the nearest level above the reference: 1.2050 comes before 1.2080.
    EXPECT_EQ(_TR_getStop(0, s.markets, s.table.data(), TL_OP_BUY, ref), 1.2050);
    // Of the sellStop levels 1.2050, 1.1950 and 1.1900 the first is on the wrong side, and 1.1950
    // is the nearer of the others.
    EXPECT_EQ(_TR_getStop(0, s.markets, s.table.data(), TL_OP_SELLSTOP, ref), 1.1950);
    EXPECT_EQ(_TR_getLimit(0, s.markets, s.table.data(), TL_OP_BUY, ref), 1.1950);
    EXPECT_EQ(_TR_getLimit(0, s.markets, s.table.data(), TL_OP_SELL, ref), 1.2100);
    EXPECT_EQ(_TR_getProfitSL(0, s.markets, s.table.data(), TL_OP_BUY, ref), 1.1890);
    EXPECT_EQ(_TR_getProfitSL(0, s.markets, s.table.data(), TL_OP_SELL, ref), 1.2110);
    EXPECT_EQ(_TR_getProfitSL(0, s.markets, s.table.data(), TL_OP_SELL, 0.0), 1.1910);  // the lowest of all
    EXPECT_EQ(_TR_getLimitForCmd(0, s.markets, s.table.data(), TL_OP_SELL, 14, ref), 1.2050);  // orderCmd not used
}

TEST(TrendLevels, KindsThatChooseNoLevel) {
    Levels s;
    int index = 0;
    // Each kind gets a line of its own, so the zeros below come from the kind and not from an
    // empty table.
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 12, 13}) s.horizontal(index++, 1.2, kind, 10.0);
    for (int32_t kind : {0, 1, 2, 3, 4, 5, 12, 13, -1, 18, 31}) {
        EXPECT_EQ(_TR_getLimitForCmd(0, s.markets, s.table.data(), TL_OP_BUY, kind, 0.0), 0.0) << kind;
        EXPECT_EQ(_TR_getLimitForCmd(0, s.markets, s.table.data(), TL_OP_BUY, kind, 1.0), 0.0) << kind;
    }
}

TEST(TrendLevels, TheScanEndsAtTheFirstEmptyRecord) {
    Levels s;
    s.horizontal(0, 1.2000, 6, 50.0);
    s.horizontal(2, 1.2000, 6, 10.0);
    EXPECT_EQ(s.sl(TL_OP_BUY, 0.0), 1.1950);  // record 1 has type 0: record 2 is hidden
    // A negative type ends the scan just as 0 does.
    s.cell(1, TL_TR_TYPE) = -1.0;
    EXPECT_EQ(s.sl(TL_OP_BUY, 0.0), 1.1950);
    s.cell(1, TL_TR_TYPE) = 3.0;  // another type takes part with line price 0
    // Record 2 is reached now, and its 1.2000 - 0.0010 is nearer than 1.1950.
    EXPECT_EQ(s.sl(TL_OP_BUY, 0.0), 1.1990);
    s.command(1, 7, 50.0);
    EXPECT_EQ(s.sl(TL_OP_SELL, 0.0), 0.0050);  // the bare offset
}

TEST(TrendLevels, TrendLinesUseTheCurrentBar) {
    Levels s;
    // price1 and price2 differ from the price at shift 0, so using either of them, or shift 1,
    // would give another level than 1.1950.
    setTRProperties(s.table.data(), 0, 2, 0, 1.3, 0, 1.4);
    setTRPrice(s.table.data(), 0, 0, 1.2000);
    setTRPrice(s.table.data(), 0, 1, 1.3000);
    s.command(0, 6, 50.0);
    EXPECT_EQ(s.sl(TL_OP_BUY, 0.0), 1.1950);
}

TEST(TrendLevels, AFullTableIsScannedToItsLastRecord) {
    Levels s;
    for (int i = 0; i < TL_TR_RECORDS; ++i) s.horizontal(i, 1.0 + i * 0.001, 7, 0.0);
    EXPECT_EQ(s.sl(TL_OP_SELL, 0.0), 1.0);
    // Record 498 lies at 1.498, below the reference. Only the last record qualifies, so the scan
    // must reach it with no empty record behind it.
    EXPECT_EQ(s.sl(TL_OP_SELL, 1.4985), 1.499);
}

}  // namespace
