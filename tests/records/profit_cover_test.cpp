#include <cstdint>

#include <gtest/gtest.h>

#include "market/market_rows.h"
#include "tradelib.h"

namespace {

using markettest::MarketRows;
using markettest::sameBits;

constexpr int32_t kSymbol = MarketRows::kSymbol;

// The profit-cover table of three symbols; symbol 1 holds the plan
//   level 0: 10 points, SL 5, TP 40, close 30 %
//   level 1: 20 points, SL 12, TP 50, close 20 %
//   level 2: 30 points, SL 22, TP 60, close 50 %
// and every other integer, the other symbols' rows included, is -9.
struct PlanTable {
    int32_t cells[3 * TL_COVER_ROW];
    PlanTable() {
        for (int32_t& cell : cells) cell = -9;
        const int32_t levels[3][TL_COVER_LEVEL] = {{10, 5, 40, 30}, {20, 12, 50, 20}, {30, 22, 60, 50}};
        for (int level = 0; level < 3; ++level) {
            for (int field = 0; field < TL_COVER_LEVEL; ++field) at(level, field) = levels[level][field];
        }
    }
    int32_t& at(int level, int field) { return cells[kSymbol * TL_COVER_ROW + level * TL_COVER_LEVEL + field]; }
};
static_assert(TL_COVER_DISTANCE == 0 && TL_COVER_SL_SIZE == 1 && TL_COVER_TP_SIZE == 2 && TL_COVER_CLOSE_PERCENT == 3,
              "the plan above lists the fields in this order");

TEST(ProfitCover, AccessorsReadTheLevelsFields) {
    PlanTable table;
    table.at(TL_COVER_LEVELS - 1, TL_COVER_TP_SIZE) = 77;  // last level's take-profit size
    EXPECT_EQ(getProfitCoverDistance(kSymbol, table.cells, 2), 30);
    EXPECT_EQ(getProfitCoverSLsize(kSymbol, table.cells, 1), 12);
    EXPECT_EQ(getProfitCoverTPsize(kSymbol, table.cells, 0), 40);
    EXPECT_EQ(getProfitCoverClosePercent(kSymbol, table.cells, 2), 50);
    EXPECT_EQ(getProfitCoverTPsize(kSymbol, table.cells, TL_COVER_LEVELS - 1), 77);
    EXPECT_EQ(getProfitCoverDistance(0, table.cells, 0), -9);
}

// Bid 1.3025, Ask 1.2975 (crossed on purpose, so that a buy and a sell opened
// at 1.3000 both stand 25 points in profit at the closing price).
TEST(ProfitCover, FindsTheHighestLevelReached) {
    const MarketRows rows({1.2975, 1.3025, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    const PlanTable table;
    struct Case {
        int32_t cmd, levelCount, currentLevel;
        double price;  // 0.0: the profit at the closing price
        int32_t expected;
    };
    const Case cases[] = {
        {0, 3, -1, 1.3025, 1}, {0, 3, -1, 1.3020, 1},  // exactly 20 points reaches level 1
        {0, 3, -1, 1.3005, -1}, {0, 3, -1, 1.3040, 2}, {0, 3, -1, 0.0, 1},
        {1, 3, -1, 1.2975, 1},  {1, 3, -1, 1.3040, -1}, {1, 3, -1, 0.0, 1},    {2, 3, -1, 1.3040, 2},
        {5, 3, -1, 1.2960, 2},
        // The scan starts after the current level.
        {0, 3, 0, 1.3025, 1},   {0, 3, 1, 1.3025, 1},   {0, 3, 1, 1.3005, 1},  {0, 2, -1, 1.3040, 1},
        // Nothing left to test: levelCount - 1.
        {0, 3, 2, 1.3005, 2},   {0, 3, 5, 1.3005, 2},   {0, 0, -1, 1.3040, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getProfitCoverIndex(kSymbol, c.cmd, rows.data(), table.cells, c.levelCount, c.currentLevel, 1.3000, c.price),
                  c.expected)
            << "cmd " << c.cmd << ", current " << c.currentLevel << ", price " << c.price;
    }
}

// Without a side every comparison would be even, and every level would count
// as reached: no new level is reported instead.
TEST(ProfitCover, ACommandWithoutASideReachesNoLevel) {
    const MarketRows rows({1.2975, 1.3025, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    const PlanTable table;
    for (int32_t cmd : {-1, 6, 100}) {
        EXPECT_EQ(getProfitCoverIndex(kSymbol, cmd, rows.data(), table.cells, 3, -1, 1.3000, 0.0), -1) << cmd;
        EXPECT_EQ(getProfitCoverIndex(kSymbol, cmd, rows.data(), table.cells, 3, 1, 1.3000, 1.3040), 1) << cmd;
    }
}

TEST(ProfitCover, LotsToCloseReachTheClosedShare) {
    struct Case {
        double percent, lotsStart, lotsNow, expected;
    };
    const Case cases[] = {
        {50, 1.0, 1.0, 0.5}, {50, 1.0, 0.6, 0.1}, {50, 1.0, 0.4, 0.0}, {150, 1.0, 0.3, 0.3}, {-5, 1.0, 1.0, 0.0},
        {100, 2.0, 2.0, 2.0}, {100, 2.0, 0.7, 0.7}, {0, 1.0, 1.0, 0.0}, {33.3, 1.0, 1.0, 0.33}, {12.5, 0.5, 0.5, 0.06},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(getLotsToClose(c.percent, c.lotsStart, c.lotsNow), c.expected))
            << c.percent << "% of " << c.lotsStart << " with " << c.lotsNow << " open";
    }
}

TEST(ProfitCover, CloseLotsAddUpThePercentsUpToTheLevel) {
    const PlanTable table;  // 30, 20, 50 percent
    EXPECT_TRUE(sameBits(getProfitCoverCloseLots(kSymbol, table.cells, 0, 1.0, 1.0), 0.3));
    EXPECT_TRUE(sameBits(getProfitCoverCloseLots(kSymbol, table.cells, 1, 1.0, 1.0), 0.5));
    EXPECT_TRUE(sameBits(getProfitCoverCloseLots(kSymbol, table.cells, 1, 1.0, 0.7), 0.2));
    EXPECT_TRUE(sameBits(getProfitCoverCloseLots(kSymbol, table.cells, 2, 2.0, 1.0), 1.0));
    EXPECT_TRUE(sameBits(getProfitCoverCloseLots(kSymbol, table.cells, -1, 1.0, 1.0), 0.0));
}

}  // namespace
