/*
 * Checks the filter flags, the filter result records, the filter cache and the indicator buffers
 * through their public functions. The flag tests feed in outcomes and follow the state from call
 * to call. The result and cache tests surround the storage with guard elements, write through a
 * setter and then check the neighbours too, so that a write to a wrong place shows. Both stores
 * follow the same scheme: command 0 or 1 picks the direction, zero or nonzero picks the off or on
 * entry, and any other command tested must neither write nor read an entry.
 */
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tradelib.h"

namespace {

// Only commands 0 and 1 have entries in the results and the cache. The list holds values just
// above them, negative ones and a larger one, and both stores are tested with it.
constexpr int32_t kNoEntry[] = {2, 3, 4, 5, -1, 9, -2};

// ---- Filter flags

TEST(FilterFlags, ActiveByTypeFlagAndOutcome) {
    struct Case {
        int32_t value, filterType, flag, expected;
    };
    // With a nonzero flag, types 1 and -1 are active for value 0 and not for 3, while types 2 and
    // -2 are active for 5. With flag 0 only the negative types can be active, and they are for 5
    // but not for 0 or -1. Types 0 and 3 are inactive in each case listed.
    const Case cases[] = {
        {0, 1, 1, 1},  {3, 1, 1, 0},  {0, -1, 1, 1}, {3, -1, 1, 0}, {5, 2, 1, 1},   {5, -2, 7, 1},
        {0, 0, 1, 0},  {0, 3, 1, 0},  {0, -1, 0, 0}, {5, -1, 0, 1}, {5, -2, 0, 1},  {-1, -2, 0, 0},
        {5, 2, 0, 0},  {5, 1, 0, 0},  {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFilterActive(c.value, c.filterType, c.flag), c.expected)
            << c.value << ", type " << c.filterType << ", flag " << c.flag;
    }
}

TEST(FilterFlags, FlagOnKeepsTheSmallestOutcome) {
    // -1 is the state before any outcome. The first outcome 3 leaves 1 in it, not 3, so with the
    // flag on a positive outcome counts just as 1.
    int32_t state = -1;
    EXPECT_EQ(updateFiltered(&state, 3, 1), 1);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(updateFiltered(&state, 5, 1), 1);
    EXPECT_EQ(state, 1);
    // Once an outcome of 0 has arrived, the state stays 0, and the later 4 cannot bring it back.
    EXPECT_EQ(updateFiltered(&state, 0, 1), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(updateFiltered(&state, 4, 1), 0);
    EXPECT_EQ(state, 0);
    state = -1;
    // Flag 7 counts as on. A negative outcome leaves the state at -1, and the result is 0 because
    // only a positive state passes.
    EXPECT_EQ(updateFiltered(&state, -1, 7), 0);
    EXPECT_EQ(state, -1);
}

TEST(FilterFlags, FlagOffKeepsTheLargestOutcome) {
    int32_t state = 0;
    // With the flag off the result is 1 only while the state is exactly 0. The outcome 2 raises
    // the state to 2, and the next 0 cannot lower it again.
    EXPECT_EQ(updateFiltered(&state, 0, 0), 1);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(updateFiltered(&state, 2, 0), 0);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(updateFiltered(&state, 0, 0), 0);
    EXPECT_EQ(state, 2);
    state = -1;
    // The larger of -1 and -3 is -1, which is not 0, so the result is 0.
    EXPECT_EQ(updateFiltered(&state, -3, 0), 0);
    EXPECT_EQ(state, -1);
}

// ---- Filter results

// The record pair between two guard cells, every byte 0xA5 to begin with.
struct RecordPair {
    static constexpr unsigned char kFill = 0xA5;
    static constexpr int kCell = TL_CELL_BYTES;
    // The two extra cells are the guards, one before and one after the records. The alignment
    // suits the doubles that the cells can hold.
    alignas(8) unsigned char bytes[(TL_FILTER_RESULT_CELLS + 2) * kCell];
    RecordPair() { std::memset(bytes, kFill, sizeof bytes); }
    void* records() { return bytes + kCell; }
    // Counts from the first record cell, behind the front guard, so the TL_FILTER_RESULT constants
    // can be used as they are.
    unsigned char* cell(int index) { return bytes + kCell + index * kCell; }
    void putInt(int index, int32_t value) { std::memcpy(cell(index), &value, sizeof value); }
    void putDouble(int index, double value) { std::memcpy(cell(index), &value, sizeof value); }
};

int32_t firstFourBytes(const unsigned char* cell) {
    int32_t value;
    std::memcpy(&value, cell, sizeof value);
    return value;
}

// First cell of each direction's record; a field constant is added to get the cell within the
// pair.
constexpr int kBuy = TL_FILTER_RESULT_BUY, kSell = TL_FILTER_RESULT_SELL;

TEST(FilterResults, TimesAndValuesLiveInTheirCellsFirstFourBytes) {
    struct Case {
        int32_t cmd, flag, timeCell, valueCell;
    };
    const Case cases[] = {
        {0, 1, kBuy + TL_FILTER_RESULT_TIME_ON, kBuy + TL_FILTER_RESULT_VALUE_ON},
        {0, 7, kBuy + TL_FILTER_RESULT_TIME_ON, kBuy + TL_FILTER_RESULT_VALUE_ON},
        {0, 0, kBuy + TL_FILTER_RESULT_TIME_OFF, kBuy + TL_FILTER_RESULT_VALUE_OFF},
        {1, 1, kSell + TL_FILTER_RESULT_TIME_ON, kSell + TL_FILTER_RESULT_VALUE_ON},
        {1, -3, kSell + TL_FILTER_RESULT_TIME_ON, kSell + TL_FILTER_RESULT_VALUE_ON},
        {1, 0, kSell + TL_FILTER_RESULT_TIME_OFF, kSell + TL_FILTER_RESULT_VALUE_OFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cmd " << c.cmd << ", flag " << c.flag);
        RecordPair pair;
        // The four bytes of this value all differ, so a shifted or swapped byte would change what
        // is read back.
        setFilterResultTime(pair.records(), c.cmd, c.flag, 0x11223344);
        setFilterResultValue(pair.records(), c.cmd, c.flag, -5);
        EXPECT_EQ(getFilterResultTime(pair.records(), c.cmd, c.flag), 0x11223344);
        EXPECT_EQ(getFilterResultValue(pair.records(), c.cmd, c.flag), -5);
        EXPECT_EQ(firstFourBytes(pair.cell(c.timeCell)), 0x11223344);
        EXPECT_EQ(firstFourBytes(pair.cell(c.valueCell)), -5);
        for (int i = 0; i < static_cast<int>(sizeof pair.bytes); ++i) {
            const int offset = i - RecordPair::kCell;
            const int cell = offset / RecordPair::kCell;
            // The test for a negative offset must come first. Division truncates toward zero, so
            // with 8-byte cells the front guard's offset -7 would give cell 0 and remainder -7,
            // and would pass for a written byte of that cell.
            const bool written = offset >= 0 && offset % RecordPair::kCell < static_cast<int>(sizeof(int32_t)) &&
                                 (cell == c.timeCell || cell == c.valueCell);
            if (!written) {
                EXPECT_EQ(pair.bytes[i], RecordPair::kFill) << "byte " << i;
            }
        }
    }
}

TEST(FilterResults, StartCellsPerDirection) {
    // The cells are filled directly, each with a different value, so a getter that mixes up two
    // fields or the two directions returns a wrong number.
    RecordPair pair;
    pair.putInt(kBuy + TL_FILTER_RESULT_START_TYPE, 42);
    pair.putDouble(kBuy + TL_FILTER_RESULT_START_OPEN, 1.1);
    pair.putDouble(kBuy + TL_FILTER_RESULT_START_SL, 1.2);
    pair.putDouble(kBuy + TL_FILTER_RESULT_START_TP, 1.3);
    pair.putDouble(kBuy + TL_FILTER_RESULT_START_TP2, 1.4);
    pair.putInt(kSell + TL_FILTER_RESULT_START_TYPE, -3);
    pair.putDouble(kSell + TL_FILTER_RESULT_START_OPEN, 2.1);
    pair.putDouble(kSell + TL_FILTER_RESULT_START_SL, 2.2);
    pair.putDouble(kSell + TL_FILTER_RESULT_START_TP, 2.3);
    pair.putDouble(kSell + TL_FILTER_RESULT_START_TP2, 2.4);
    EXPECT_EQ(getFilterResultStartType(pair.records(), 0), 42);
    EXPECT_EQ(getFilterResultStartOpen(pair.records(), 0), 1.1);
    EXPECT_EQ(getFilterResultStartSL(pair.records(), 0), 1.2);
    EXPECT_EQ(getFilterResultStartTP(pair.records(), 0), 1.3);
    EXPECT_EQ(getFilterResultStartTP2(pair.records(), 0), 1.4);
    EXPECT_EQ(getFilterResultStartType(pair.records(), 1), -3);
    EXPECT_EQ(getFilterResultStartOpen(pair.records(), 1), 2.1);
    EXPECT_EQ(getFilterResultStartSL(pair.records(), 1), 2.2);
    EXPECT_EQ(getFilterResultStartTP(pair.records(), 1), 2.3);
    EXPECT_EQ(getFilterResultStartTP2(pair.records(), 1), 2.4);
}

TEST(FilterResults, TimeChangedOncePerTimeFlagAndDirection) {
    RecordPair pair;
    void* records = pair.records();
    // The call both compares and stores: the first one finds a different time, saves 1000 and
    // returns 1, so repeating it returns 0.
    EXPECT_EQ(isFilterResultTimeChanged(records, 0, 1, 1000), 1);
    EXPECT_EQ(isFilterResultTimeChanged(records, 0, 1, 1000), 0);
    EXPECT_EQ(getFilterResultTime(records, 0, 1), 1000);
    EXPECT_EQ(isFilterResultTimeChanged(records, 0, 0, 1000), 1);
    EXPECT_EQ(isFilterResultTimeChanged(records, 1, 1, 1000), 1);
    EXPECT_EQ(isFilterResultTimeChanged(records, 1, 0, 1000), 1);
    // Flag 5 shares the on entry that flag 1 has already set to 1000, hence no change.
    EXPECT_EQ(isFilterResultTimeChanged(records, 1, 5, 1000), 0);
    EXPECT_EQ(isFilterResultTimeChanged(records, 0, 1, 1060), 1);
    // Setting the on entry to 1060 must leave the off entry at 1000.
    EXPECT_EQ(getFilterResultTime(records, 0, 0), 1000);
    // The byte just behind the four-byte time still holds the fill, so the rest of the cell was
    // not written.
    EXPECT_EQ(pair.cell(kBuy + TL_FILTER_RESULT_TIME_ON)[sizeof(int32_t)], RecordPair::kFill);
}

TEST(FilterResults, ACommandWithoutAnEntryTouchesNothing) {
    RecordPair pair;
    // Every cell gets its own nonzero number, so a getter that read some cell instead of returning
    // its default would be noticed.
    for (int cell = 0; cell < TL_FILTER_RESULT_CELLS; ++cell) pair.putInt(cell, 1000 + cell);
    unsigned char before[sizeof pair.bytes];
    std::memcpy(before, pair.bytes, sizeof before);
    for (int32_t cmd : kNoEntry) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(isFilterResultTimeChanged(pair.records(), cmd, 1, 77), 0);
        setFilterResultTime(pair.records(), cmd, 0, 77);
        setFilterResultValue(pair.records(), cmd, 1, 77);
        // Defaults for a command without an entry: 0 for the time, -1 for the value and the start
        // type, 0.0 for the start prices.
        EXPECT_EQ(getFilterResultTime(pair.records(), cmd, 1), 0);
        EXPECT_EQ(getFilterResultValue(pair.records(), cmd, 0), -1);
        EXPECT_EQ(getFilterResultStartType(pair.records(), cmd), -1);
        EXPECT_EQ(getFilterResultStartOpen(pair.records(), cmd), 0.0);
        EXPECT_EQ(getFilterResultStartSL(pair.records(), cmd), 0.0);
        EXPECT_EQ(getFilterResultStartTP(pair.records(), cmd), 0.0);
        EXPECT_EQ(getFilterResultStartTP2(pair.records(), cmd), 0.0);
        EXPECT_EQ(std::memcmp(before, pair.bytes, sizeof before), 0);
    }
}

// ---- Filter cache

// The cache between two guard elements.
struct Cache {
    static constexpr int kElements = TL_FILTER_CACHE_INTS + 2;
    int32_t elements[kElements];
    Cache() {
        // Each element starts with a different negative number, so neither the times nor the
        // values written by the tests can be mistaken for an untouched element.
        for (int i = 0; i < kElements; ++i) elements[i] = -100 - i;
    }
    // Skips the front guard: element 0 of the cache is elements[1].
    int32_t* cache() { return elements + 1; }
};

TEST(FilterCache, TimesAndValuesPerDirectionAndFlag) {
    struct Case {
        int32_t cmd, flag, timeElement, valueElement;
    };
    const Case cases[] = {
        {0, 1, TL_FILTER_CACHE_BUY_TIME_ON, TL_FILTER_CACHE_BUY_VALUE_ON},
        {0, 9, TL_FILTER_CACHE_BUY_TIME_ON, TL_FILTER_CACHE_BUY_VALUE_ON},
        {0, 0, TL_FILTER_CACHE_BUY_TIME_OFF, TL_FILTER_CACHE_BUY_VALUE_OFF},
        {1, 1, TL_FILTER_CACHE_SELL_TIME_ON, TL_FILTER_CACHE_SELL_VALUE_ON},
        {1, -1, TL_FILTER_CACHE_SELL_TIME_ON, TL_FILTER_CACHE_SELL_VALUE_ON},
        {1, 0, TL_FILTER_CACHE_SELL_TIME_OFF, TL_FILTER_CACHE_SELL_VALUE_OFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cmd " << c.cmd << ", flag " << c.flag);
        Cache cache;
        setFilterCacheTime(cache.cache(), c.cmd, c.flag, 5000);
        setFilterCacheValue(cache.cache(), c.cmd, c.flag, 3);
        EXPECT_EQ(getFilterCacheTime(cache.cache(), c.cmd, c.flag), 5000);
        EXPECT_EQ(getFilterCacheValue(cache.cache(), c.cmd, c.flag), 3);
        for (int i = 0; i < Cache::kElements; ++i) {
            const int element = i - 1;
            // Only the two selected elements may change. An untouched element 0 sits at i = 1 and
            // must still be -101, and both guards are compared in the same way.
            const int32_t expected = element == c.timeElement ? 5000 : element == c.valueElement ? 3 : -100 - i;
            EXPECT_EQ(cache.elements[i], expected) << "element " << element;
        }
    }
}

TEST(FilterCache, TimeChangedOncePerTimeFlagAndDirection) {
    Cache cache;
    // The initial contents are negative, so the first 7200 always counts as a change. The other
    // flag and the other direction have entries of their own and report it once more.
    EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), 1, 0, 7200), 1);
    EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), 1, 0, 7200), 0);
    EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), 1, 1, 7200), 1);
    EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), 0, 0, 7200), 1);
    EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), 0, 0, 7260), 1);
    EXPECT_EQ(getFilterCacheTime(cache.cache(), 1, 0), 7200);
}

TEST(FilterCache, ACommandWithoutAnEntryTouchesNothing) {
    Cache cache;
    // The constructor fills in the same numbers each time, so a second cache serves as the
    // snapshot to compare with.
    const Cache before;
    for (int32_t cmd : kNoEntry) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(isFilterCacheTimeChanged(cache.cache(), cmd, 1, 77), 0);
        setFilterCacheTime(cache.cache(), cmd, 0, 77);
        setFilterCacheValue(cache.cache(), cmd, 1, 77);
        EXPECT_EQ(getFilterCacheTime(cache.cache(), cmd, 1), 0);
        EXPECT_EQ(getFilterCacheValue(cache.cache(), cmd, 0), -1);
        EXPECT_EQ(std::memcmp(before.elements, cache.elements, sizeof cache.elements), 0);
    }
}

// ---- Indicator buffers

constexpr int kRow = TL_IND_VALUES;

TEST(IndicatorBuffers, RowsOfTheirValues) {
    double buffers[3 * kRow] = {};
    // A value sits at row * kRow + element, so row 2 with the last element is 2 * kRow + kRow - 1,
    // the last double of the array.
    setInd(buffers, 2, kRow - 1, 4.5);
    setInd(buffers, 1, 0, -1.5);
    EXPECT_EQ(buffers[3 * kRow - 1], 4.5);
    EXPECT_EQ(buffers[kRow], -1.5);
    EXPECT_EQ(getInd(buffers, 2, kRow - 1), 4.5);
    EXPECT_EQ(getInd(buffers, 1, 0), -1.5);
}

TEST(IndicatorBuffers, ShiftMakesRoomInElementOne) {
    double buffers[3 * kRow];
    // Each double holds its own position, so the value found after the shift tells where it came
    // from.
    for (int i = 0; i < 3 * kRow; ++i) buffers[i] = i;
    indShift(buffers, 1);
    EXPECT_EQ(getInd(buffers, 1, 0), kRow);
    EXPECT_EQ(getInd(buffers, 1, 1), kRow + 1.0);
    // Elements 1 and up move one place on and the last one drops out, while element 0 stays.
    // Element 1 keeps its old number, which element 2 now holds as well. Copying from the front
    // would instead spread element 1 over the rest of the row.
    for (int e = 2; e < kRow; ++e) EXPECT_EQ(getInd(buffers, 1, e), kRow + e - 1.0) << e;
    // The rows before and after the shifted one must be unchanged.
    for (int i = 0; i < kRow; ++i) EXPECT_EQ(buffers[i], i) << i;
    for (int i = 2 * kRow; i < 3 * kRow; ++i) EXPECT_EQ(buffers[i], i) << i;
}

}  // namespace
