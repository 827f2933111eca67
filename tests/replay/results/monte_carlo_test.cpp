#include <gtest/gtest.h>

#include <set>

#include "replay/base/input_error.h"
#include "replay/refusal.h"
#include "replay/results/monte_carlo.h"

namespace {

const std::vector<double> kProfits = {100.0, -50.0, -30.0, 20.0};

// Balances 1100, 1050, 1020, 1040: the fall from 1100 to 1020 is the
// drawdown, 80 or 7.27% of 1100, after two losses in a row.
TEST(MonteCarlo, TradesBookedInTheirOrderGiveTheHandFigures) {
    const replay::MonteCarloRun booked = replay::bookTrades(kProfits, 1000.0);
    EXPECT_EQ(booked.trades, 4);
    EXPECT_DOUBLE_EQ(booked.finalBalance, 1040.0);
    EXPECT_DOUBLE_EQ(booked.maxDrawdown, 80.0);
    EXPECT_NEAR(booked.maxDrawdownPercent, 80.0 / 1100.0 * 100.0, 1e-12);
    EXPECT_EQ(booked.longestLosingStreak, 2);
}

TEST(MonteCarlo, ARunShufflesTheSameTradesAndIsThrownTheSameAloneOrInASeries) {
    const std::vector<replay::MonteCarloRun> series = replay::monteCarloRuns(kProfits, 1000.0, 7, 0, 200, 0.0);
    std::set<double> drawdowns;
    for (const replay::MonteCarloRun& run : series) {
        // Nothing left out: every order of the same trades ends on the same balance.
        EXPECT_EQ(run.trades, 4);
        EXPECT_DOUBLE_EQ(run.finalBalance, 1040.0);
        drawdowns.insert(run.maxDrawdown);
    }
    // The orders differ: the losses fall together (80), with the 20 between
    // them (60), or apart with a new high between them (50).
    EXPECT_EQ(drawdowns, (std::set<double>{50.0, 60.0, 80.0}));
    const replay::MonteCarloRun alone = replay::monteCarloRun(kProfits, 1000.0, 7, 123, 0.0);
    EXPECT_EQ(alone.maxDrawdown, series[123].maxDrawdown);
    EXPECT_EQ(alone.run, 123u);
    // Another seed throws other orders.
    const std::vector<replay::MonteCarloRun> other = replay::monteCarloRuns(kProfits, 1000.0, 8, 0, 200, 0.0);
    int same = 0;
    for (std::size_t i = 0; i < other.size(); ++i) same += other[i].maxDrawdown == series[i].maxDrawdown;
    EXPECT_LT(same, 150);
}

TEST(MonteCarlo, TradesAreLeftOutAtTheirShare) {
    const std::vector<double> many(1000, 1.0);
    EXPECT_EQ(replay::monteCarloRun(many, 1000.0, 1, 0, 1.0).trades, 0);
    EXPECT_DOUBLE_EQ(replay::monteCarloRun(many, 1000.0, 1, 0, 1.0).finalBalance, 1000.0);
    const int kept = replay::monteCarloRun(many, 1000.0, 1, 0, 0.1).trades;
    EXPECT_GT(kept, 850);
    EXPECT_LT(kept, 950);
}

TEST(MonteCarlo, PercentilesAreByNearestRank) {
    const std::vector<double> values = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const struct {
        int percent;
        double value;
    } cases[] = {{5, 1}, {25, 3}, {50, 5}, {75, 8}, {95, 10}, {100, 10}, {0, 1}};
    for (const auto& one : cases) EXPECT_EQ(replay::nearestRank(values, one.percent), one.value) << one.percent;
    EXPECT_EQ(replay::nearestRank({}, 50), 0.0);
    EXPECT_EQ(replay::nearestRank({4.5}, 5), 4.5);
}

TEST(MonteCarlo, RunsReadBackFromTheirCsvAndABrokenRowIsNamed) {
    const std::vector<replay::MonteCarloRun> runs = replay::monteCarloRuns(kProfits, 1000.0, 3, 5, 20);
    const std::vector<replay::MonteCarloRun> back = replay::parseMonteCarloCsv(replay::monteCarloCsv(runs), "m.csv");
    ASSERT_EQ(back.size(), runs.size());
    EXPECT_EQ(replay::monteCarloJson(back, 3, 0.1), replay::monteCarloJson(runs, 3, 0.1));
    EXPECT_EQ(back[0].run, 5u);
    replaytest::expectRefusal(
        [] { replay::parseMonteCarloCsv("run,trades,final_balance,max_drawdown,max_drawdown_percent,longest_losing_streak\n"
                                        "0,4,1040.00,80.00\n",
                                        "m.csv"); },
        "m.csv:2: expected run,trades,final_balance,max_drawdown,max_drawdown_percent,longest_losing_streak");
}

}  // namespace
