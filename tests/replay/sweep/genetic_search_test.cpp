#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "replay/sweep/genetic_search.h"

namespace {

using replay::GeneticPass;

// A landscape of three axes with its peak at (17, 5, 3) and ripples that
// make local peaks beside it; every tenth combination fails.
const std::vector<uint64_t> kSizes = {30, 30, 10};

double figureOf(uint64_t index) {
    if (index % 10 == 7) return std::nan("");
    const double x = static_cast<double>(index / 300), y = static_cast<double>(index / 10 % 30), z = static_cast<double>(index % 10);
    return -((x - 17) * (x - 17) + (y - 5) * (y - 5) + 4 * (z - 3) * (z - 3)) + 6 * std::sin(x) * std::cos(y);
}

std::vector<GeneticPass> runSearch(uint64_t budget, uint64_t seed, std::vector<std::size_t>* generations = nullptr) {
    return replay::geneticSearch(kSizes, budget, seed, [&](const std::vector<uint64_t>& batch) {
        if (generations) generations->push_back(batch.size());
        std::vector<double> figures;
        for (const uint64_t index : batch) figures.push_back(figureOf(index));
        return figures;
    });
}

std::vector<uint64_t> indexes(const std::vector<GeneticPass>& passes) {
    std::vector<uint64_t> out;
    for (const GeneticPass& pass : passes) out.push_back(pass.index);
    return out;
}

TEST(GeneticSearch, ASeedRunsTheSamePassesInTheSameOrderAndOthersOthers) {
    EXPECT_EQ(indexes(runSearch(300, 5)), indexes(runSearch(300, 5)));
    EXPECT_NE(indexes(runSearch(300, 5)), indexes(runSearch(300, 6)));
}

TEST(GeneticSearch, RunsItsBudgetInGenerationsAndNoCombinationTwice) {
    std::vector<std::size_t> generations;
    const std::vector<GeneticPass> passes = runSearch(450, 1, &generations);
    ASSERT_EQ(passes.size(), 450u);
    const std::vector<uint64_t> run = indexes(passes);
    EXPECT_EQ(std::set<uint64_t>(run.begin(), run.end()).size(), 450u);
    EXPECT_EQ(generations.size(), 23u);  // 22 of 20 passes, then the 10 left
    EXPECT_EQ(generations.back(), 10u);
    // A budget beyond the grid runs the grid once.
    const std::vector<GeneticPass> whole = replay::geneticSearch({3, 4}, 100, 1, [](const std::vector<uint64_t>& b) {
        return std::vector<double>(b.size(), 1.0);
    });
    std::vector<uint64_t> all = indexes(whole);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// With a budget of 5% of the grid, the best pass found ranks among the
// grid's best few, for every seed tried.
TEST(GeneticSearch, FindsAPassAmongTheBestOfTheGrid) {
    std::vector<double> grid;
    for (uint64_t index = 0; index < 9000; ++index) {
        if (!std::isnan(figureOf(index))) grid.push_back(figureOf(index));
    }
    std::sort(grid.rbegin(), grid.rend());
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        double best = -INFINITY;
        for (const GeneticPass& pass : runSearch(450, seed)) {
            if (!std::isnan(pass.figure)) best = std::max(best, pass.figure);
        }
        EXPECT_GE(best, grid[4]) << "seed " << seed;
    }
}

}  // namespace
