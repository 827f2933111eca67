/*
 * Saves and loads last-signal pairs through the filter cache and compares whole arrays after the
 * steps, so that a write to a wrong slot shows. A save copies the pair of the command's side into
 * the slot chosen by side and flag, and a load copies that slot back into the pair. The calls
 * within a test build on the state left by earlier ones.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tradelib.h"

namespace {


struct CacheList {
    // Four pairs in the order buy with the flag on, buy off, sell on, sell off. The distinct
    // values identify the slot: a sell with flag 0 uses elements 6 and 7, here 40 and 41.
    int32_t cells[TL_TREND_CACHE_INTS] = {10, 11, 20, 21, 30, 31, 40, 41};
    std::vector<int32_t> all() const { return std::vector<int32_t>(cells, cells + TL_TREND_CACHE_INTS); }
};

TEST(TrendLineFilterCache, SavesThePairOfTheDirectionUnderTheFlag) {
    CacheList list;
    const int32_t lastTrend[TL_LAST_TREND_INTS] = {1, 0, 3, 13};
    _TR_saveFilterCacheTrendlineLst(list.cells, TL_OP_SELL, 0, lastTrend);
    EXPECT_EQ(list.all(), (std::vector<int32_t>{10, 11, 20, 21, 30, 31, 3, 13}));
    _TR_saveFilterCacheTrendlineLst(list.cells, TL_OP_SELL, -5, lastTrend);  // any non-zero flag is on
    EXPECT_EQ(list.all(), (std::vector<int32_t>{10, 11, 20, 21, 3, 13, 3, 13}));
    _TR_saveFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 0, lastTrend);
    EXPECT_EQ(list.all(), (std::vector<int32_t>{10, 11, 1, 0, 3, 13, 3, 13}));
    // Without a lastTrend array: none.
    _TR_saveFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 7, nullptr);
    // A null source stores -1, -1, so the slot does not keep a stale pair.
    EXPECT_EQ(list.all(), (std::vector<int32_t>{-1, -1, 1, 0, 3, 13, 3, 13}));
}

TEST(TrendLineFilterCache, LoadsTheSlotOfTheFlagIntoTheDirectionsPair) {
    CacheList list;
    int32_t lastTrend[TL_LAST_TREND_INTS] = {5, 5, 6, 6};
    _TR_loadFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 1, lastTrend);
    EXPECT_EQ(std::vector<int32_t>(lastTrend, lastTrend + TL_LAST_TREND_INTS), (std::vector<int32_t>{10, 11, 6, 6}));
    _TR_loadFilterCacheTrendlineLst(list.cells, TL_OP_SELL, 0, lastTrend);
    EXPECT_EQ(std::vector<int32_t>(lastTrend, lastTrend + TL_LAST_TREND_INTS), (std::vector<int32_t>{10, 11, 40, 41}));
    _TR_loadFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 0, nullptr);  // nowhere to write
    EXPECT_EQ(list.all(), CacheList().all());

    // A save followed by a load restores the pair; the other flag its own.
    const int32_t saved[TL_LAST_TREND_INTS] = {2, 14, 0, 0};
    _TR_saveFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 1, saved);
    _TR_loadFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 1, lastTrend);
    EXPECT_EQ(std::vector<int32_t>(lastTrend, lastTrend + TL_LAST_TREND_INTS), (std::vector<int32_t>{2, 14, 40, 41}));
    _TR_loadFilterCacheTrendlineLst(list.cells, TL_OP_BUY, 0, lastTrend);
    // The save above went to elements 0 and 1, so the slot for flag 0 still holds 20 and 21.
    EXPECT_EQ(std::vector<int32_t>(lastTrend, lastTrend + TL_LAST_TREND_INTS), (std::vector<int32_t>{20, 21, 40, 41}));
}

TEST(TrendLineFilterCache, CommandsWithoutADirectionChangeNothing) {
    // TL_OP_BUYSTOP has a side, but only the market commands own slots, so it is ignored like -1
    // and 6.
    for (int32_t cmd : {TL_OP_BUYSTOP, -1, 6}) {
        CacheList list;
        int32_t lastTrend[TL_LAST_TREND_INTS] = {1, 2, 3, 4};
        _TR_saveFilterCacheTrendlineLst(list.cells, cmd, 1, lastTrend);
        _TR_saveFilterCacheTrendlineLst(list.cells, cmd, 0, nullptr);
        _TR_loadFilterCacheTrendlineLst(list.cells, cmd, 1, lastTrend);
        EXPECT_EQ(list.all(), CacheList().all()) << cmd;
        EXPECT_EQ(std::vector<int32_t>(lastTrend, lastTrend + TL_LAST_TREND_INTS), (std::vector<int32_t>{1, 2, 3, 4})) << cmd;
    }
}

}  // namespace
