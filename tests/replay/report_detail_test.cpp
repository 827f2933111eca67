#include <gtest/gtest.h>

#include "replay/report_detail.h"

namespace {

using replay::BarRange;

// M1 bars without gaps from 2001.01.01.
std::vector<replay::Bar> minuteBars(std::size_t count) {
    std::vector<replay::Bar> bars;
    for (std::size_t i = 0; i < count; ++i) {
        bars.push_back(replay::Bar{978307200 + static_cast<int64_t>(i) * 60, 1.0, 1.1, 0.9, 1.0, 1});
    }
    return bars;
}

bool operator==(const BarRange& a, const BarRange& b) { return a.first == b.first && a.last == b.last; }

TEST(ReportDetail, AShortHistoryIsCarriedWholeAtEveryLevel) {
    const std::vector<replay::Bar> bars = minuteBars(5000);
    const replay::BarPyramid pyramid(bars);
    const auto ranges = replay::detailRanges(pyramid, {{100, 200, 1.0}}, replay::DetailBudget{});
    ASSERT_EQ(ranges.size(), pyramid.levels());
    for (std::size_t level = 0; level < pyramid.levels(); ++level) {
        ASSERT_EQ(ranges[level].size(), 1u) << level;
        EXPECT_TRUE(ranges[level][0] == (BarRange{0, pyramid.size(level) - 1})) << level;
    }
}

// 200,000 M1 bars: H1 and coarser fit the budget for whole levels; M30 and
// finer carry windows around the orders, the heaviest first.
TEST(ReportDetail, FinerLevelsCarryWindowsAroundTheHeaviestOrdersThatFit) {
    const std::vector<replay::Bar> bars = minuteBars(200000);
    const replay::BarPyramid pyramid(bars);
    ASSERT_EQ(pyramid.level(4).name, "H1");
    const replay::DetailBudget budget{5000, 260, 10, 100};
    const std::vector<replay::OrderSpan> orders = {
        {100000, 100080, 1.0},  // light, and too long for what is left at M1
        {1000, 1050, 10.0},     // the heaviest
        {50000, 60000, 5.0},    // longer than a window: one at each end
        {1055, 1070, 8.0},      // its window meets the heaviest one's
    };
    const auto ranges = replay::detailRanges(pyramid, orders, budget);
    for (std::size_t level = 4; level < pyramid.levels(); ++level) {
        ASSERT_EQ(ranges[level].size(), 1u) << level;
        EXPECT_TRUE(ranges[level][0] == (BarRange{0, pyramid.size(level) - 1})) << level;
    }
    const std::vector<BarRange> m1 = {{990, 1080}, {49990, 50050}, {59950, 60010}};
    ASSERT_EQ(ranges[0].size(), m1.size());
    for (std::size_t i = 0; i < m1.size(); ++i) EXPECT_TRUE(ranges[0][i] == m1[i]) << i;
    // At M5 the windows are fewer bars, and the light order fits too.
    const std::vector<BarRange> m5 = {{190, 224}, {9990, 10050}, {11950, 12010}, {19990, 20026}};
    ASSERT_EQ(ranges[1].size(), m5.size());
    for (std::size_t i = 0; i < m5.size(); ++i) EXPECT_TRUE(ranges[1][i] == m5[i]) << i;
    for (std::size_t level = 0; level < 4; ++level) {
        std::size_t carried = 0;
        for (const BarRange& range : ranges[level]) carried += range.last - range.first + 1;
        EXPECT_LE(carried, budget.windowBars) << level;
    }
}

}  // namespace
