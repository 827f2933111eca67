#include <gtest/gtest.h>

#include "replay/inputs/lines_file.h"
#include "replay/replay_api.h"
#include "replay/terminal/line_records.h"

namespace {

using replay::ChartLine;

const ChartLine kRising{"T1", TL_TR_TYPE_TREND, 1000, 1.1000, 4600, 1.1010, "buyStart", 1};
const ChartLine kLevel{"R1", TL_TR_TYPE_HLINE, 0, 1.2500, 0, 0.0, "sellSL 15 sellTP 30, 50", 2};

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

TEST(LineRecords, PricesPerShiftLieAtTheBarsAndStopAtTheFirstBar) {
    const auto& api = replaytest::linkedApi();
    replay::LineRecords table(api, {kRising, kLevel}, 10);
    // Bars an hour apart, with a gap of two hours before the last, which takes no place.
    const std::vector<replay::Bar> bars = {{1000, 1, 1, 1, 1, 1}, {4600, 1, 1, 1, 1, 1}, {8200, 1, 1, 1, 1, 1},
                                           {15400, 1, 1, 1, 1, 1}};
    const replay::LinePrices prices(bars, 3600, replay::LinePricing::bars);
    table.refresh(prices, 3);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 0), 1.1030);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 1), 1.1020);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 3), 1.1000);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 0, 71), 1.1000);
    EXPECT_DOUBLE_EQ(api.getTRPrice(table.table(), 1, 0), 1.2500);
    EXPECT_EQ(api.getTRPrice(table.table(), 1, 1), 0.0);
}

// Refreshed bar after bar, the prices of every shift are those a refresh of
// that bar alone gives, also when an anchor ahead of the chart reaches its
// bar and the line tilts.
TEST(LineRecords, PricesBarAfterBarEqualThoseOfAFreshRefresh) {
    const auto& api = replaytest::linkedApi();
    // The second anchor, at 15400, lies two hours after the third bar: ahead
    // of the chart until the fourth bar comes.
    const ChartLine ahead{"T2", TL_TR_TYPE_TREND, 1000, 1.1000, 15400, 1.1030, "buyStart", 1};
    const std::vector<replay::Bar> bars = {{1000, 1, 1, 1, 1, 1}, {4600, 1, 1, 1, 1, 1}, {8200, 1, 1, 1, 1, 1},
                                           {15400, 1, 1, 1, 1, 1}, {19000, 1, 1, 1, 1, 1}};
    const replay::LinePrices prices(bars, 3600, replay::LinePricing::bars);
    replay::LineRecords stepped(api, {ahead}, 10);
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        stepped.refresh(prices, bar);
        replay::LineRecords fresh(api, {ahead}, 10);
        fresh.refresh(prices, bar);
        for (int32_t shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) {
            ASSERT_EQ(api.getTRPrice(stepped.table(), 0, shift), api.getTRPrice(fresh.table(), 0, shift)) << bar << " " << shift;
        }
    }
    // At the third bar the anchor stands by the clock (bar 2 + 2 hours), at the fourth on its bar.
    replay::LineRecords third(api, {ahead}, 10);
    third.refresh(prices, 2);
    EXPECT_DOUBLE_EQ(api.getTRPrice(third.table(), 0, 0), 1.1015);
    EXPECT_DOUBLE_EQ(api.getTRPrice(stepped.table(), 0, 2), 1.1020);
}

// The chart's levels as the library prices them; a command the trader cut
// out of a line has no level any more, and the line's new description
// replaces the old one in the strings.
TEST(LineRecords, LevelsAndDescriptionsFollowTheCommandsTheLinesCarry) {
    const auto& api = replaytest::linkedApi();
    replay::LineRecords table(api, {kRising, kLevel}, 10);
    const double markets[TL_MARKET_ROW] = {1.2400, 1.2400, 0.00001, 5, 0, 0.01, 100.0, 0.01, 0.0};
    const std::vector<replay::Bar> bars = {{1000, 1, 1, 1, 1, 1}};
    const replay::LinePrices prices(bars, 3600, replay::LinePricing::bars);
    table.refresh(prices, 0);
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
