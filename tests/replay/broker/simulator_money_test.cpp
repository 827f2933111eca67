// The broker's money: margin that refuses an open, the stop-out, the swaps
// at the rollovers. The scenario's buy opens 0.1 lots at 1.1016 at the open
// of bar 7, where a point of it is worth 1.00 USD and its margin at the
// leverage of 100 is 0.1 * 100000 * 1.1016 / 100 = 110.16.
#include <gtest/gtest.h>

#include "replay/broker/scenario.h"

namespace {

using replaytest::Scenario;
using replaytest::kStart;

TEST(SimulatorMoney, AnOpenTheFreeMarginDoesNotCoverIsRefusedWith134) {
    Scenario scenario;
    scenario.set("deposit", "100");
    const replay::ReplayResult result = scenario.replay(true);
    EXPECT_EQ(result.rows.size(), 0u);
    EXPECT_GE(result.margin.refusedOpens, 1);
    EXPECT_NE(scenario.journal.find("not enough money for the margin of the open"), std::string::npos);
    EXPECT_NE(scenario.journal.find("134"), std::string::npos) << scenario.journal;
    // With the margin covered the same open goes through.
    scenario.set("deposit", "111");
    EXPECT_EQ(scenario.replay().rows.size(), 1u);
}

TEST(SimulatorMoney, TheStopOutClosesAtTheTickTheMarginLevelReachesIt) {
    Scenario scenario;
    // A margin of 22.03 at a leverage of 500 leaves 7.97 free of 30.
    scenario.set("deposit", "30");
    scenario.set("leverage", "500");
    // Bar 8 visits its high, then its low 26 points below the open price:
    // an equity of 4.00 against a margin of 0.1 * 100000 * 1.0990 / 500 =
    // 21.98 is a margin level of 18%, below the stop-out's 50% and the
    // margin call's 100%.
    scenario.bar(1.1030, 1.1032, 1.0990, 1.0995);
    const replay::ReplayResult result = scenario.replay(true);
    const auto rows = result.rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "stopOut");
    EXPECT_EQ(rows[0].closeBar, 8u);
    EXPECT_DOUBLE_EQ(rows[0].closePrice, 1.0990);
    EXPECT_DOUBLE_EQ(rows[0].profit, -26.00);
    EXPECT_DOUBLE_EQ(rows[0].balance, 4.00);
    EXPECT_EQ(result.margin.stopOuts, 1);
    EXPECT_EQ(result.margin.marginCalls, 1);
    EXPECT_NEAR(result.margin.lowestLevel, 4.00 / 21.98 * 100.0, 1e-9);
    EXPECT_NE(scenario.journal.find("stop out: equity 4.00, margin 21.98, margin level 18.20%: closing #1"),
              std::string::npos)
        << scenario.journal;
    // The stop-out level in money: an equity at or below 3.00, which 4.00 is not.
    scenario.set("stop_out", "3");
    EXPECT_EQ(scenario.replay().rows.vector()[0].reason, "endOfData");
}

TEST(SimulatorMoney, SwapsAreBookedAtEachRolloverAndPaidWithTheClose) {
    Scenario scenario;
    scenario.set("swap_long", "-1.5");
    // The buy opens on Friday 2019.02.15 17:00; Monday's bar comes after
    // Friday's night (1, the weekend's are free), Thursday's after Monday's,
    // Tuesday's and Wednesday's, which counts three: 6 nights of -1.50.
    scenario.bars.push_back(replay::Bar{kStart + 3 * 86400, 1.1030, 1.1035, 1.1025, 1.1030, 100});
    scenario.bars.push_back(replay::Bar{kStart + 6 * 86400, 1.1030, 1.1035, 1.1025, 1.1030, 100});
    const replay::ReplayResult result = scenario.replay();
    const auto rows = result.rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "endOfData");
    EXPECT_DOUBLE_EQ(rows[0].points, 14.0);
    EXPECT_DOUBLE_EQ(rows[0].profit, 14.00 - 9.00);
    EXPECT_DOUBLE_EQ(result.costs.swap, 9.00);
    // The equity of Monday's bar holds Friday night's swap; its margin the order's.
    EXPECT_DOUBLE_EQ(result.account.equity(8), 10000.0 + 14.00 - 1.50);
    EXPECT_DOUBLE_EQ(result.account.margin(8), 110.30);
    EXPECT_DOUBLE_EQ(result.account.margin(9), 0.0);
}

TEST(SimulatorMoney, TheStopOutClosesTheMostLosingOrderFirst) {
    Scenario scenario;
    // An add line opens a second buy of 0.1 lots at 1.1032, the open of bar 8.
    scenario.line("A", 1.1020, "buyAdd 5");
    scenario.bar(1.1032, 1.1034, 1.1031, 1.1033);
    scenario.bar(1.1033, 1.1034, 1.0990, 1.0995);
    scenario.set("deposit", "100");
    scenario.set("leverage", "500");
    scenario.set("stop_out", "80%");
    // At bar 9's low, 1.0990, the buys lose 26 and 42 points: an equity of
    // 32.00 against two margins of 21.98 is a level of 72.8%. The second
    // buy, the most losing, goes; the first alone then stands at 32.00 /
    // 21.98 = 145.6%, above the level, and stays until the end.
    const auto rows = scenario.replay().rows.vector();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ticket, 2);
    EXPECT_EQ(rows[0].reason, "stopOut");
    EXPECT_EQ(rows[0].closeBar, 9u);
    EXPECT_DOUBLE_EQ(rows[0].profit, -42.00);
    EXPECT_EQ(rows[1].ticket, 1);
    EXPECT_EQ(rows[1].reason, "endOfData");
    EXPECT_DOUBLE_EQ(rows[1].closePrice, 1.0995);
}

}  // namespace
