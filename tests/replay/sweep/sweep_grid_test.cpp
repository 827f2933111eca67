#include <algorithm>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "replay/refusal.h"
#include "replay/session/options.h"
#include "replay/sweep/sweep_grid.h"
#include "replay/sweep/sweep_plan.h"
#include "replay/sweep/sweep_range.h"

namespace {

using Values = std::vector<std::string>;

TEST(SweepRange, ReadsRangesListsAndSingleValuesExactly) {
    const struct {
        const char* range;
        Values values;
    } cases[] = {
        {"100:300:50", {"100", "150", "200", "250", "300"}},
        {"3:12:4", {"3", "7", "11"}},  // the end is kept only when a step lands on it
        {"0.1:0.5:0.1", {"0.1", "0.2", "0.3", "0.4", "0.5"}},  // counted in decimals, never 0.30000000000000004
        {"0.05:0.2:0.05", {"0.05", "0.10", "0.15", "0.20"}},
        {"-2:2:2", {"-2", "0", "2"}},
        {"5:5:1", {"5"}},
        {"1, 2 ,7", {"1", "2", "7"}},
        {"10", {"10"}},
        {"200:10:0:0 400:200:0:50", {"200:10:0:0 400:200:0:50"}},  // a cover plan is one value
    };
    for (const auto& c : cases) {
        std::string why;
        const auto values = replay::rangeValues(c.range, why);
        ASSERT_TRUE(values) << c.range << ": " << why;
        EXPECT_EQ(*values, c.values) << c.range;
    }
}

TEST(SweepRange, RefusesWhatDoesNotRead) {
    const struct {
        const char* range;
        const char* why;
    } cases[] = {
        {"1:10:0", "the step must be above 0"},
        {"1:10:-1", "the step must be above 0"},
        {"10:1:1", "the range ends below its start"},
        {"1,,2", "a list needs a value between every two commas"},
        {"0:1000000:1", "more than 100000 values"},
        {"", "no value"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(replay::rangeValues(c.range, why)) << c.range;
        EXPECT_EQ(why, c.why) << c.range;
    }
}

replay::SweepGrid grid(std::size_t markets, std::vector<std::size_t> sizes) {
    replay::SweepGrid grid;
    grid.markets.resize(markets);
    for (const std::size_t size : sizes) {
        replay::SweepAxis axis;
        for (std::size_t v = 0; v < size; ++v) axis.values.push_back(std::to_string(v));
        grid.axes.push_back(axis);
    }
    return grid;
}

TEST(SweepGrid, CountsInMixedRadixWithTheLastSettingFastest) {
    const replay::SweepGrid g = grid(2, {3, 2});
    ASSERT_EQ(g.size(), 12u);
    const std::vector<std::vector<std::size_t>> expected = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                                            {0, 2, 0}, {0, 2, 1}, {1, 0, 0}, {1, 2, 1}};
    const uint64_t indices[] = {0, 1, 2, 3, 4, 5, 6, 11};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const replay::SweepGrid::Point point = g.point(indices[i]);
        std::vector<std::size_t> coordinates = {point.market};
        coordinates.insert(coordinates.end(), point.values.begin(), point.values.end());
        EXPECT_EQ(coordinates, expected[i]) << indices[i];
    }
    EXPECT_FALSE(grid(1, {10000, 10000, 10000, 10000, 10000}).size());  // 10^20 passes, above 2^64
}

TEST(SweepGrid, ASampleIsDistinctOrderedAndTheSameForTheSameSeed) {
    const std::vector<uint64_t> sample = replay::sweepPasses(1000000000000ull, 500, 7);
    ASSERT_EQ(sample.size(), 500u);
    EXPECT_TRUE(std::is_sorted(sample.begin(), sample.end()));
    EXPECT_EQ(std::set<uint64_t>(sample.begin(), sample.end()).size(), 500u);
    EXPECT_LT(sample.back(), 1000000000000ull);
    EXPECT_EQ(replay::sweepPasses(1000000000000ull, 500, 7), sample);
    EXPECT_NE(replay::sweepPasses(1000000000000ull, 500, 8), sample);
    // A sample of all but one leaves one out; one as large as the grid is the grid.
    EXPECT_EQ(replay::sweepPasses(10, 9, 1).size(), 9u);
    EXPECT_EQ(replay::sweepPasses(10, 10, 1), replay::sweepPasses(10, std::nullopt, 1));
    EXPECT_EQ(replay::sweepPasses(3, std::nullopt, 1), (std::vector<uint64_t>{0, 1, 2}));
}

TEST(SweepGrid, ShardsAreDisjointAndCoverEveryPass) {
    for (const int shards : {1, 3, 4, 7}) {
        for (uint64_t pass = 1; pass <= 50; ++pass) {
            int owners = 0;
            for (int shard = 1; shard <= shards; ++shard) owners += replay::inShard(pass, shard, shards) ? 1 : 0;
            EXPECT_EQ(owners, 1) << pass << " of " << shards << " shards";
        }
    }
    EXPECT_TRUE(replay::inShard(1, 1, 4));
    EXPECT_TRUE(replay::inShard(6, 2, 4));
}

replay::Options sweepOptions(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--sweep");
    return replay::parseOptions(arguments, TRADELIB_DATA_DIR);
}

std::string usageError(const std::vector<std::string>& arguments) {
    try {
        replay::planSweep(sweepOptions(arguments));
    } catch (const replay::UsageError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(SweepPlan, RefusesABadVaryBeforeAnyPass) {
    EXPECT_TRUE(usageError({"--vary", "stop_los=1:2:1"})
                    .starts_with("option --vary \"stop_los=1:2:1\": unknown setting \"stop_los\" (settings: symbol, "));
    EXPECT_EQ(usageError({"--vary", "stop_loss=5:1:1"}),
              "option --vary \"stop_loss=5:1:1\": the range ends below its start");
    EXPECT_EQ(usageError({"--vary", "spread=1,2", "--vary", "spread=3"}), "the sweep varies spread twice (option --vary)");
    EXPECT_TRUE(usageError({"--sort", "symbol"}).starts_with("option --sort: unknown figure \"symbol\" (figures: bars, "));
    EXPECT_EQ(usageError({"--history", "a.csv", "--history", "b.csv", "--lines", "a.txt", "--lines", "b.txt", "--lines",
                          "c.txt"}),
              "a sweep takes one --lines for every history, or one for all of them (2 histories, 3 lines files)");
    EXPECT_THROW(replay::parseOptions({"--vary", "spread=1:2:1"}, "."), replay::UsageError);  // needs --sweep
}

TEST(SweepPlan, RanksProfitsHighestFirstAndDrawdownsLowestFirst) {
    EXPECT_TRUE(replay::sweepOrder("").descending);
    EXPECT_EQ(replay::sweepOrder("").key, "total_net_profit");
    EXPECT_TRUE(replay::sweepOrder("profit_factor").descending);
    EXPECT_TRUE(replay::sweepOrder("gross_loss").descending);  // a loss is negative: higher is better
    EXPECT_FALSE(replay::sweepOrder("maximal_drawdown_percent").descending);
    EXPECT_FALSE(replay::sweepOrder("loss_trades").descending);
    EXPECT_TRUE(replay::sweepOrder("maximal_drawdown:desc").descending);
    EXPECT_FALSE(replay::sweepOrder("total_net_profit:asc").descending);
}

TEST(SweepPlan, HistoriesAndPeriodsAreTheOutermostAxis) {
    const replay::SweepPlan plan = replay::planSweep(sweepOptions(
        {"--history", "a.csv", "--history", "b.csv", "--lines", "l.txt", "--period", "2019.03.01,2019.03.31",
         "--period", ",2019.05.01", "--vary", "spread=10,20,30"}));
    ASSERT_EQ(plan.grid.markets.size(), 4u);
    EXPECT_EQ(plan.grid.markets[0].label, "a.csv (2019.03.01 00:00 to 2019.03.31 23:59)");
    EXPECT_EQ(plan.grid.markets[1].label, "a.csv (to 2019.05.01 23:59)");
    EXPECT_EQ(plan.grid.markets[2].history, "b.csv");
    EXPECT_EQ(plan.grid.markets[3].lines, "l.txt");
    EXPECT_FALSE(plan.grid.markets[1].from);
    EXPECT_EQ(plan.passes.size(), 12u);
    const replay::ReplayRequest pass8 = replay::passRequest(sweepOptions({}), plan, 8);  // market 2, spread 20
    EXPECT_EQ(pass8.history, "b.csv");
    EXPECT_EQ(pass8.period.source, "option --period \"2019.03.01,2019.03.31\"");
    EXPECT_EQ(pass8.placed.back().key + "=" + pass8.placed.back().value, "spread=20");
    EXPECT_EQ(pass8.placed.back().file, "option --vary");
}

}  // namespace

namespace {

TEST(SweepPlan, ASweepFileVariesItsRowsBeforeTheOptions) {
    const std::string path = testing::TempDir() + "sweep-file-test.txt";
    {
        std::ofstream file(path);
        file << "# ranges\nspread = 0:20:10\n\nfactor = 5,10\n";
    }
    const replay::SweepPlan plan = replay::planSweep(sweepOptions({"--sweep-file", path, "--vary", "lots=0.1,0.2"}));
    ASSERT_EQ(plan.grid.axes.size(), 3u);
    EXPECT_EQ(plan.grid.axes[0].key, "spread");
    EXPECT_EQ(plan.grid.axes[0].line, 2);
    EXPECT_EQ(plan.grid.axes[1].values, (Values{"5", "10"}));
    EXPECT_EQ(plan.grid.axes[2].source, "option --vary");
    EXPECT_EQ(plan.passes.size(), 12u);
    {
        std::ofstream file(path);
        file << "spread = 0:20:10\nfactor = 9:1:1\n";
    }
    replaytest::expectRefusal([&] { replay::readSweepFile(path); },
                              path + ":2: factor: the range ends below its start");
}

}  // namespace
