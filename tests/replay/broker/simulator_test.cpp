// The replay's market and broker on small histories (scenario.h): a buy
// opens at the open of bar 7.
#include <gtest/gtest.h>

#include "replay/broker/scenario.h"
#include "replay/results/summary.h"

namespace {

using replaytest::Scenario;
using replaytest::kStart;
using replay::Bar;
using replay::ChartLine;
using replay::TradeRow;

struct Close {
    int32_t ticket;
    std::size_t bar;
    const char* reason;
    double price;
    double lots;
    double points;
};

void expectCloses(const std::vector<TradeRow>& rows, const std::vector<Close>& closes) {
    ASSERT_EQ(rows.size(), closes.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].ticket, closes[i].ticket);
        EXPECT_EQ(rows[i].closeBar, closes[i].bar);
        EXPECT_EQ(rows[i].reason, closes[i].reason);
        EXPECT_DOUBLE_EQ(rows[i].closePrice, closes[i].price);
        EXPECT_DOUBLE_EQ(rows[i].lots, closes[i].lots);
        EXPECT_DOUBLE_EQ(rows[i].points, closes[i].points);
    }
}

TEST(Simulator, TheTradersOpenFillsAtTheNextBarsOpenWithTheLinesLevelsAndClosesAtTheTarget) {
    Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.1025, 1.1080);
    const auto rows = scenario.run();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cmd, TL_OP_BUY);
    EXPECT_EQ(rows[0].openBar, 7u);
    EXPECT_EQ(rows[0].openTime, kStart + 7 * 3600);
    EXPECT_DOUBLE_EQ(rows[0].openPrice, 1.1016);
    EXPECT_DOUBLE_EQ(rows[0].lotsStart, 0.1);
    EXPECT_EQ(rows[0].entry, "S buyStart");
    expectCloses(rows, {{1, 8, "takeProfit", 1.1090, 0.1, 74.0}});
}

TEST(Simulator, OrdersStillOpenAfterTheLastBarCloseAtItsClose) {
    Scenario scenario;
    expectCloses(scenario.run(), {{1, 7, "endOfData", 1.1030, 0.1, 14.0}});
}

// Bar 8 reaches both the stop loss (1.0980) and the take profit (1.1090):
// the extreme nearer to its open comes first, and a level the price passes
// between two ticks fills at the level, one the bar opens beyond at the open.
struct BothLevels {
    double open;
    Close close;
};

class SimulatorBothLevels : public ::testing::TestWithParam<BothLevels> {};

TEST_P(SimulatorBothLevels, TheExtremeNearerTheOpenDecides) {
    Scenario scenario;
    scenario.bar(GetParam().open, 1.1095, 1.0975, 1.1000);
    expectCloses(scenario.run(), {GetParam().close});
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorBothLevels,
                         ::testing::Values(BothLevels{1.1030, {1, 8, "stopLoss", 1.0980, 0.1, -36.0}},
                                           BothLevels{1.1080, {1, 8, "takeProfit", 1.1090, 0.1, 74.0}},
                                           BothLevels{1.0970, {1, 8, "stopLoss", 1.0970, 0.1, -46.0}},
                                           BothLevels{1.1098, {1, 8, "takeProfit", 1.1098, 0.1, 82.0}}));

TEST(Simulator, AProfitCoverCloseKeepsTheRestOpenUnderItsTicketWithTheMovedStop) {
    Scenario scenario;
    scenario.set("cover", "20:5:0:50");
    scenario.bar(1.1030, 1.1035, 1.1015, 1.1020);
    const auto rows = scenario.run();
    // 24 points at the high of bar 7: half closes there, the stop moves 5
    // points into profit, and bar 8 takes it.
    expectCloses(rows, {{1, 7, "profitCover", 1.1040, 0.05, 24.0}, {1, 8, "stopLoss", 1.1021, 0.05, 5.0}});
    EXPECT_DOUBLE_EQ(replay::summarize(rows).netPoints, 14.5);
}

// At 0.1 lots and a point of 0.0001 a point is 1.00 of the 10000 deposit.
// The buy opens at 1.1016 (stop 1.0980, target 1.1090); at bar 7's high,
// 1.1040, the plan moves its stop to 1.1021 and closes half: 0.05 * 24
// points * 10 = 12.00; bar 8 takes the rest at its stop: 0.05 * 5 * 10 =
// 2.50. The equity after each tick: bar 7 10000 (open), 9994.00 (low 1.1010),
// 10024.00 (high: 10012 booked, 12.00 open), 10019.00 (close 1.1030); bar 8
// 10019.00, 10021.50 (high 1.1035), 10014.50 (the stop), 10014.50.
TEST(Simulator, EveryCloseIsBookedAndTheAccountKeptTickByTickAndBarByBar) {
    Scenario scenario;
    scenario.set("cover", "20:5:0:50");
    scenario.bar(1.1030, 1.1035, 1.1015, 1.1020);
    const replay::ReplayResult result = scenario.replay();
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(result.rows[0].profit, 12.0);
    EXPECT_DOUBLE_EQ(result.rows[0].balance, 10012.0);
    EXPECT_DOUBLE_EQ(result.rows[1].profit, 2.5);
    EXPECT_DOUBLE_EQ(result.rows[1].balance, 10014.5);
    // The stops the order opened with, not the moved ones.
    EXPECT_DOUBLE_EQ(result.rows[1].stopLoss, 1.0980);
    EXPECT_DOUBLE_EQ(result.rows[1].takeProfit, 1.1090);

    std::vector<double> balance(7, 10000.0), equity(7, 10000.0);
    balance.insert(balance.end(), {10012.0, 10014.5});
    equity.insert(equity.end(), {10019.0, 10014.5});
    EXPECT_EQ(result.account.balances(), balance);
    EXPECT_EQ(result.account.equities(), equity);
    EXPECT_DOUBLE_EQ(result.drawdowns.lowestEquity, 9994.0);
    EXPECT_DOUBLE_EQ(result.drawdowns.absolute, 6.0);
    EXPECT_DOUBLE_EQ(result.drawdowns.maximal, 9.5);
    EXPECT_DOUBLE_EQ(result.drawdowns.maximalPercent, 9.5 / 10024.0 * 100.0);
    EXPECT_DOUBLE_EQ(result.drawdowns.relativePercent, 9.5 / 10024.0 * 100.0);

    struct Event {
        std::size_t bar;
        const char* kind;
        double price, lots, stopLoss, takeProfit;
        const char* reason;
        double profit, balance;
    };
    const std::vector<Event> events = {{7, "open", 1.1016, 0.1, 1.0980, 1.1090, "S buyStart", 0.0, 10000.0},
                                       {7, "modify", 0.0, 0.1, 1.1021, 1.1090, "profitCover", 0.0, 10000.0},
                                       {7, "partial", 1.1040, 0.05, 1.1021, 1.1090, "profitCover", 12.0, 10012.0},
                                       {8, "close", 1.1021, 0.05, 1.1021, 1.1090, "stopLoss", 2.5, 10014.5}};
    ASSERT_EQ(result.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        const replay::OrderEvent& got = result.events[i];
        EXPECT_EQ(got.ticket, 1);
        EXPECT_EQ(got.cmd, TL_OP_BUY);
        EXPECT_EQ(got.bar, events[i].bar);
        EXPECT_EQ(got.time, kStart + 3600 * static_cast<int64_t>(events[i].bar));
        EXPECT_EQ(got.kind, events[i].kind);
        EXPECT_DOUBLE_EQ(got.price, events[i].price);
        EXPECT_DOUBLE_EQ(got.lots, events[i].lots);
        EXPECT_DOUBLE_EQ(got.stopLoss, events[i].stopLoss);
        EXPECT_DOUBLE_EQ(got.takeProfit, events[i].takeProfit);
        EXPECT_EQ(got.reason, events[i].reason);
        EXPECT_DOUBLE_EQ(got.profit, events[i].profit);
        EXPECT_DOUBLE_EQ(got.balance, events[i].balance);
    }
}

// A buy opens at Ask, 2 points above the open 1.1016, and pays 0.70 of
// commission; the equity counts both from its first tick: 9997.30, 9991.30
// at the low 1.1010. At the end it closes at Bid 1.1030: 12 points, 11.30.
TEST(Simulator, TheSpreadAndTheCommissionCostFromTheOpening) {
    Scenario scenario;
    scenario.settings.spread = 2;
    scenario.set("commission", "7");
    const replay::ReplayResult result = scenario.replay();
    expectCloses(result.rows.vector(), {{1, 7, "endOfData", 1.1030, 0.1, 12.0}});
    EXPECT_DOUBLE_EQ(result.rows[0].openPrice, 1.1018);
    EXPECT_DOUBLE_EQ(result.rows[0].profit, 11.3);
    EXPECT_DOUBLE_EQ(result.account.balance(result.account.size() - 1), 10011.3);
    EXPECT_DOUBLE_EQ(result.account.equity(result.account.size() - 1), 10011.3);
    EXPECT_DOUBLE_EQ(result.drawdowns.lowestEquity, 9991.3);
    EXPECT_DOUBLE_EQ(result.drawdowns.absolute, 8.7);
}

TEST(Simulator, APartialTakeProfitClosesItsShareOnceAndTheLineLosesTheCommand) {
    Scenario scenario;
    scenario.line("P", 1.1050, "buyTP 5, 50  sellSL 9");
    scenario.bars.back().high = 1.1048;
    scenario.bar(1.1030, 1.1049, 1.1025, 1.1046);
    scenario.bar(1.1046, 1.1095, 1.1040, 1.1090);
    expectCloses(scenario.run(),
                 {{1, 7, "partialTP", 1.1048, 0.05, 32.0}, {1, 9, "takeProfit", 1.1090, 0.05, 74.0}});
    EXPECT_EQ(scenario.descriptions[2], "sellSL 9");
}

TEST(Simulator, ACloseStopLossLineClosesTheSideAtTheNextOpen) {
    Scenario scenario;
    scenario.lines[0].description = "buyStart 10 buySL 20 buyCloseSL 5";
    scenario.bar(1.1030, 1.1031, 1.0985, 1.0990);
    scenario.bar(1.0992, 1.1000, 1.0988, 1.0995);
    expectCloses(scenario.run(), {{1, 9, "closeSL", 1.0992, 0.1, -24.0}});
}

TEST(Simulator, AnAddLineOpensAnotherOrderWhileTheSideHasOne) {
    Scenario scenario;
    scenario.line("A", 1.1035, "buyAdd 3");
    scenario.bars.back().close = 1.1020;
    scenario.bar(1.1020, 1.1045, 1.1018, 1.1040);
    scenario.bar(1.1041, 1.1045, 1.1030, 1.1035);
    const auto rows = scenario.run();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].entry, "S buyStart");
    EXPECT_EQ(rows[1].ticket, 2);
    EXPECT_EQ(rows[1].entry, "A buyAdd");
    EXPECT_EQ(rows[1].openBar, 9u);
    EXPECT_DOUBLE_EQ(rows[1].openPrice, 1.1041);
}

// The trader decides once more on the tick of a done outcome: the order it
// opened at bar 7's open has its stop moved to P's profit stop-loss (5 points
// below the open) on that same tick, so the low that follows takes it.
TEST(Simulator, AnOrderIsManagedOnTheTickItOpens) {
    Scenario scenario;
    scenario.line("P", 1.1030, "buyProfitSL 20, 25");
    scenario.bars.back().low = 1.1000;
    expectCloses(scenario.run(), {{1, 7, "stopLoss", 1.1005, 0.1, -11.0}});
    EXPECT_EQ(scenario.descriptions[2], "");
}

TEST(Simulator, TheSettingsOfTheTraderDecide) {
    Scenario scenario;
    scenario.set("lots", "0.3");
    scenario.set("max_lots", "0.2");
    const auto rows = scenario.run();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].lotsStart, 0.2);
}

// Absurd but readable inputs replay and draw to the end: prices far beyond
// any market, a line that climbs a thousand points a minute, a point of 1000.
TEST(Simulator, ExtremeInputsRunToTheEnd) {
    Scenario scenario;
    scenario.bar(1e300, 1e300, 1e300, 1e300);
    scenario.bar(1e-300, 1e-300, 1e-300, 1e-300);
    scenario.lines.push_back(ChartLine{"X", TL_TR_TYPE_TREND, kStart, 1.1, kStart + 60, 101.1,
                                       "sellStart 5, 10 sellSL 5 sellTP 3, 50 sellProfitSL 1, 99", 3});
    for (const double point : {0.0001, 1000.0}) {
        scenario.settings.point = point;
        scenario.set("cover", "1:1:1:50 2:2:2:50");
        const replay::ReplayResult result = scenario.replay(true);
        const std::string chart = replay::renderChart(
            replay::ChartInput{{scenario.bars, scenario.lines, result, replaytest::commandWords(), scenario.settings, ""}, 1});
        EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");
    }
}

TEST(BarTicks, TheOpenTheNearerExtremeTheOtherAndTheClose) {
    const auto names = [](const Bar& bar) {
        std::string text;
        for (const replay::BarTick& tick : replay::barTicks(bar)) text += std::string(tick.name) + " ";
        return text;
    };
    EXPECT_EQ(names(Bar{0, 1.5, 2.0, 1.0, 1.8, 1}), "open low high close ");
    EXPECT_EQ(names(Bar{0, 1.6, 2.0, 1.0, 1.2, 1}), "open high low close ");
    EXPECT_EQ(replay::barTicks(Bar{0, 1.6, 2.0, 1.0, 1.2, 1})[1].price, 2.0);
}

replay::Position position(int32_t cmd, double stopLoss, double takeProfit) {
    return replay::Position{1, cmd, 0.1, 0.1, 1.10000, stopLoss, takeProfit, 0, 0, "S1 buyStart", stopLoss, takeProfit};
}

struct StopCase {
    const char* what;
    replay::Position position;
    double price;
    bool barOpen;
    const char* reason;  // null: stays open
    double fill;
};

class StopFills : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopFills, CloseAtTheLevelOrAtAGappedOpen) {
    const StopCase& c = GetParam();
    const auto fill = replay::stopFill(replaytest::linkedApi(), c.position, c.price, c.barOpen, 5);
    if (c.reason == nullptr) {
        EXPECT_FALSE(fill) << c.what;
        return;
    }
    ASSERT_TRUE(fill) << c.what;
    EXPECT_STREQ(fill->reason, c.reason) << c.what;
    EXPECT_DOUBLE_EQ(fill->price, c.fill) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopFills,
    ::testing::Values(
        StopCase{"buy between its levels", position(0, 1.099, 1.102), 1.1005, false, nullptr, 0},
        StopCase{"buy Bid at its stop", position(0, 1.099, 1.102), 1.099, false, "stopLoss", 1.099},
        StopCase{"buy Bid through its stop", position(0, 1.099, 1.102), 1.0985, false, "stopLoss", 1.099},
        StopCase{"buy opening below its stop", position(0, 1.099, 1.102), 1.0985, true, "stopLoss", 1.0985},
        StopCase{"buy Bid through its target", position(0, 1.099, 1.102), 1.1025, false, "takeProfit", 1.102},
        StopCase{"buy opening above its target", position(0, 1.099, 1.102), 1.1031, true, "takeProfit", 1.1031},
        StopCase{"sell Ask at its stop", position(1, 1.101, 1.098), 1.101, false, "stopLoss", 1.101},
        StopCase{"sell Ask below its target", position(1, 1.101, 1.098), 1.0979, false, "takeProfit", 1.098},
        StopCase{"sell between its levels", position(1, 1.101, 1.098), 1.0999, false, nullptr, 0},
        StopCase{"levels of 0 are none", position(0, 0.0, 0.0), 0.5, false, nullptr, 0},
        StopCase{"one price at both levels: the stop first", position(0, 1.101, 1.1), 1.1005, false, "stopLoss", 1.101},
        StopCase{"a difference below Digits is no reach", position(0, 1.099, 1.102), 1.0990051, false, nullptr, 0}));

}  // namespace
