#include <gtest/gtest.h>

#include "replay/inputs/lines_file.h"
#include "replay/replay_api.h"
#include "replay/terminal/line_records.h"

namespace {

using replay::ChartLine;

const ChartLine kRising{"T1", TL_TR_TYPE_TREND, 1000, 1.1000, 4600, 1.1010, "buyStart", 1};
const ChartLine kLevel{"R1", TL_TR_TYPE_HLINE, 0, 1.2500, 0, 0.0, "sellSL 15 sellTP 30, 50", 2};

TEST(LinePrices, ATrendLineIsStraightInTimeAndExtendsBeyondItsAnchors) {
    EXPECT_DOUBLE_EQ(replay::linePriceAt(kRising, 1000), 1.1000);
    EXPECT_DOUBLE_EQ(replay::linePriceAt(kRising, 2800), 1.1005);
    EXPECT_DOUBLE_EQ(replay::linePriceAt(kRising, 8200), 1.1020);
    EXPECT_DOUBLE_EQ(replay::linePriceAt(kRising, -2600), 1.0990);
    EXPECT_DOUBLE_EQ(replay::linePriceAt(kLevel, 123456), 1.2500);
}

TEST(LineRecords, RecordsCarryTheAnchorsAndTheCommandsTheLibraryParsed) {
    const auto& api = replaytest::linkedApi();
    replay::LineRecords table(api, {kRising, kLevel}, 10);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(api.getTRType(table.table(), 0), 2);
    EXPECT_EQ(api.getTRType(table.table(), 1), 1);
    EXPECT_EQ(api.getTRType(table.table(), 2), 0);
    EXPECT_EQ(table.kinds(0), std::vector<int32_t>{0});
    EXPECT_EQ(table.kinds(1), (std::vector<int32_t>{7, 9}));
    // Distances in points: 15 * 10; a take-profit's second value is a percentage.
    EXPECT_EQ(api.getTRParam(table.table(), 1, 7, 0), 150);
    EXPECT_EQ(api.getTRParam(table.table(), 1, 9, 0), 300);
    EXPECT_EQ(api.getTRParam(table.table(), 1, 9, 1), 50);
    EXPECT_STREQ(table.strings()[2].text, "R1");
    EXPECT_STREQ(table.strings()[3].text, "sellSL 15 sellTP 30, 50");
    EXPECT_EQ(table.strings()[3].length, 23);
}

TEST(LineRecords, PricesPerShiftLieAtTheBarTimesAndStopAtTheFirstBar) {
    const auto& api = replaytest::linkedApi();
    replay::LineRecords table(api, {kRising, kLevel}, 10);
    // Bars an hour apart, with a gap of two hours before the last.
    const std::vector<replay::Bar> bars = {{1000, 1, 1, 1, 1, 1}, {4600, 1, 1, 1, 1, 1}, {8200, 1, 1, 1, 1, 1},
                                           {15400, 1, 1, 1, 1, 1}};
    table.refresh(bars, 3);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 0), replay::linePriceAt(kRising, 15400));
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 1), replay::linePriceAt(kRising, 8200));
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 3), 1.1000);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 71), 1.1000);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 1, 0), 1.2500);
    EXPECT_EQ(api.getTRPrice(table.table(), 1, 1), 0.0);
}

// The chart's levels as the library prices them; a command the trader cut
// out of a line has no level any more, and the line's new description
// replaces the old one in the strings.
TEST(LineRecords, LevelsAndDescriptionsFollowTheCommandsTheLinesCarry) {
    const auto& api = replaytest::linkedApi();
    replay::LineRecords table(api, {kRising, kLevel}, 10);
    const double markets[TL_MARKET_ROW] = {1.2400, 1.2400, 0.00001, 5, 0, 0.01, 100.0, 0.01, 0.0};
    table.refresh({{1000, 1, 1, 1, 1, 1}}, 0);
    EXPECT_DOUBLE_EQ(table.level(markets, 1, TL_TR_SELL_SL), 1.25150);
    EXPECT_DOUBLE_EQ(table.level(markets, 1, TL_TR_SELL_TP), 1.25300);
    EXPECT_EQ(table.level(markets, 1, TL_TR_BUY_SL), 0.0);

    std::vector<int32_t> debug(256, 0), text(256, 0);
    ASSERT_EQ(api._TR_parseParams(table.strings(), table.table(), debug.data(), 256, 10, 1, text.data(), 256,
                                  TL_TR_SELL_SL, 1),
              1);
    table.setDescription(1, api.intBufferToString(text.data()));
    EXPECT_EQ(table.level(markets, 1, TL_TR_SELL_SL), 0.0);
    EXPECT_DOUBLE_EQ(table.level(markets, 1, TL_TR_SELL_TP), 1.25300);
    EXPECT_EQ(table.description(1), "sellTP 30, 50");
    EXPECT_EQ(std::string(table.strings()[3].text, static_cast<std::size_t>(table.strings()[3].length)), "sellTP 30, 50");
    EXPECT_EQ(table.description(0), "buyStart");
}

}  // namespace
