#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "replay/outputs/report_detail.h"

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

// The greedy walk done plainly: all orders sorted at once, each level's bars
// held as flags.
std::vector<std::vector<BarRange>> plainRanges(const replay::BarPyramid& pyramid, std::vector<replay::OrderSpan> orders,
                                               const replay::DetailBudget& budget, std::size_t whole) {
    std::stable_sort(orders.begin(), orders.end(), [](const replay::OrderSpan& a, const replay::OrderSpan& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.order < b.order;
    });
    std::vector<std::vector<BarRange>> ranges(whole);
    for (std::size_t level = 0; level < whole; ++level) {
        const std::size_t size = pyramid.size(level);
        std::vector<bool> held(size, false);
        std::size_t left = budget.windowBars;
        for (const replay::OrderSpan& order : orders) {
            const std::size_t o = pyramid.indexOf(level, order.openBar), c = pyramid.indexOf(level, order.closeBar);
            std::vector<BarRange> windows;
            const auto window = [&](std::size_t from, std::size_t to, std::size_t before, std::size_t after) {
                windows.push_back(BarRange{from - std::min(from, before), std::min(size - 1, to + after)});
            };
            if (c - o <= budget.longest) {
                window(o, c, budget.margin, budget.margin);
            } else {
                window(o, o, budget.margin, budget.longest / 2);
                window(c, c, budget.longest / 2, budget.margin);
            }
            std::size_t added = 0;
            for (const BarRange& w : windows) {
                for (std::size_t bar = w.first; bar <= w.last; ++bar) added += held[bar] ? 0 : 1;
            }
            if (added > left) continue;
            for (const BarRange& w : windows) {
                for (std::size_t bar = w.first; bar <= w.last; ++bar) held[bar] = true;
            }
            left -= added;
        }
        for (std::size_t bar = 0; bar < size; ++bar) {
            if (!held[bar]) continue;
            if (ranges[level].empty() || ranges[level].back().last + 1 < bar) ranges[level].push_back(BarRange{bar, bar});
            ranges[level].back().last = bar;
        }
    }
    return ranges;
}

// More orders than one batch holds, many of equal weight, listed out of
// order: every finer level carries what the plain walk carries.
TEST(ReportDetail, OrdersTakenInBatchesMatchThePlainWalk) {
    const std::vector<replay::Bar> bars = minuteBars(200000);
    const replay::BarPyramid pyramid(bars);
    const replay::DetailBudget budget{5000, 60000, 10, 100};
    std::vector<replay::OrderSpan> orders;
    uint32_t state = 12345;
    const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int64_t i = 0; i < 80000; ++i) {
        const std::size_t open = next() % 199000;
        const std::size_t close = open + next() % (next() % 8 == 0 ? 1000 : 60);
        orders.push_back(replay::OrderSpan{open, close, static_cast<double>(next() % 50), (i * 7919) % 80000});
    }
    const auto ranges = replay::detailRanges(pyramid, orders, budget);
    std::size_t whole = 0;
    while (whole < pyramid.levels() && !(ranges[whole].size() == 1 && ranges[whole][0].first == 0 &&
                                         ranges[whole][0].last + 1 == pyramid.size(whole))) {
        ++whole;
    }
    ASSERT_GE(whole, 3u);
    const auto plain = plainRanges(pyramid, orders, budget, whole);
    for (std::size_t level = 0; level < whole; ++level) {
        ASSERT_EQ(ranges[level].size(), plain[level].size()) << level;
        for (std::size_t i = 0; i < plain[level].size(); ++i) EXPECT_TRUE(ranges[level][i] == plain[level][i]) << level;
    }
}

}  // namespace