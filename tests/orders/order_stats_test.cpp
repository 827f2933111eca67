/*
 * Checks where the order statistics functions store each number and which side a command selects.
 * Every test but one fills two adjacent records with a known byte, writes through a setter or an
 * initializer, and compares the offsets that changed with those expected from the layout
 * constants. This catches a value in the wrong cell as well as a stray write into the neighbouring
 * record. Where a test also reads back through a getter, it shows that both agree on the cell. The
 * adder test works on the fixture's book instead and compares sums, not offsets.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using ordertest::cellOffset;
using ordertest::kStatsBytes;

// No value that is checked through changed offsets contains this byte: 4321, 12, 0, -1 and the
// double 1.25 all differ from it in every byte. A new test value has to keep to that, or a written
// byte would look untouched.
constexpr unsigned char kFill = 0xA5;

// Two set records, every byte filled.
struct TwoRecords {
    // The parentheses select the count-and-value constructor; braces would make a vector of two
    // elements.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(2 * kStatsBytes, kFill);

    int32_t intAt(std::size_t offset) const {
        int32_t value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    double doubleAt(std::size_t offset) const {
        double value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    // Offsets come out in ascending order and count from the start of the first record, so a byte
    // of record 1 appears as kStatsBytes plus its offset in the record.
    std::vector<std::size_t> changedOffsets() const {
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != kFill) changed.push_back(i);
        return changed;
    }
};

// Lists the offsets a write of the given length should touch: span(8, 4) gives 8, 9, 10, 11. The
// ascending order matches changedOffsets(), so the two vectors compare directly.
std::vector<std::size_t> span(std::size_t offset, std::size_t length) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < length; ++i) offsets.push_back(offset + i);
    return offsets;
}

// One row per integer field kept for both sides. The pointer types are taken from the Count pair,
// so a function only fits in the table if it has the same signature.
struct IntCounter {
    const char* name;
    decltype(&getOrdersCount) get;
    decltype(&setOrdersCount) set;
    std::size_t buyOffset;
    std::size_t sellOffset;
};

// A side field's cell in the buy and in the sell block.
constexpr std::size_t buyCell(int field) { return cellOffset(TL_STATS_BUY + field); }
constexpr std::size_t sellCell(int field) { return cellOffset(TL_STATS_SELL + field); }

const IntCounter kIntCounters[] = {
    {"Count", getOrdersCount, setOrdersCount, buyCell(TL_STATS_SIDE_COUNT), sellCell(TL_STATS_SIDE_COUNT)},
    {"IndexFirst", getOrdersIndexFirst, setOrdersIndexFirst, buyCell(TL_STATS_SIDE_INDEX_FIRST),
     sellCell(TL_STATS_SIDE_INDEX_FIRST)},
    {"IndexLast", getOrdersIndexLast, setOrdersIndexLast, buyCell(TL_STATS_SIDE_INDEX_LAST),
     sellCell(TL_STATS_SIDE_INDEX_LAST)},
    {"IndexLimit", getOrdersIndexLimit, setOrdersIndexLimit, buyCell(TL_STATS_SIDE_INDEX_LIMIT),
     sellCell(TL_STATS_SIDE_INDEX_LIMIT)},
    {"IndexStop", getOrdersIndexStop, setOrdersIndexStop, buyCell(TL_STATS_SIDE_INDEX_STOP),
     sellCell(TL_STATS_SIDE_INDEX_STOP)},
};

// The flag tells which block the test expects for the command, independently of the functions
// under test.
struct SideCase {
    int32_t cmd;
    bool buy;
};
// The buy side for 0, 2 and 4; the sell side for everything else.
const SideCase kSides[] = {{0, true}, {2, true}, {4, true}, {1, false}, {3, false},
                           {5, false}, {-1, false}, {6, false}, {9, false}, {-7, false}};

TEST(OrderStats, SideCountersAndIndexesLieInTheCommandsSideBlock) {
    for (const IntCounter& counter : kIntCounters) {
        for (const SideCase& side : kSides) {
            TwoRecords records;
            counter.set(1, records.bytes.data(), side.cmd, 4321);
            // The setter was given index 1, so the cell must lie one whole record further on. A
            // setter that ignored the index would change bytes of the first record and fail here.
            const std::size_t offset = kStatsBytes + (side.buy ? counter.buyOffset : counter.sellOffset);
            EXPECT_EQ(records.changedOffsets(), span(offset, 4)) << counter.name << " cmd " << side.cmd;
            EXPECT_EQ(counter.get(1, records.bytes.data(), side.cmd), 4321) << counter.name << " cmd " << side.cmd;
        }
    }
}

TEST(OrderStats, LotTotalsLieAfterTheSideBlocks) {
    for (const SideCase& side : kSides) {
        TwoRecords records;
        setOrdersLots(0, records.bytes.data(), side.cmd, 1.25);
        EXPECT_EQ(records.changedOffsets(),
                  span(cellOffset(side.buy ? TL_STATS_BUY_LOTS : TL_STATS_SELL_LOTS), sizeof(double)))
            << side.cmd;
        // A fresh pair is needed, because the bytes written by setOrdersLots would otherwise show
        // up among the changed offsets of the start lots.
        TwoRecords start;
        setOrdersLotsStart(0, start.bytes.data(), side.cmd, 1.25);
        EXPECT_EQ(start.changedOffsets(),
                  span(cellOffset(side.buy ? TL_STATS_BUY_LOTS_START : TL_STATS_SELL_LOTS_START), sizeof(double)))
            << side.cmd;
        EXPECT_EQ(getOrdersLotsStart(0, start.bytes.data(), side.cmd), 1.25);
    }
}

TEST(OrderStats, CountAllIsTheFirstCellOfTheRecord) {
    TwoRecords records;
    setOrdersCountAll(1, records.bytes.data(), 12);
    EXPECT_EQ(records.changedOffsets(), span(kStatsBytes + cellOffset(TL_STATS_COUNT_ALL), sizeof(int32_t)));
    // A negative amount subtracts: 12 + (-2) = 10.
    addOrdersCountAll(1, records.bytes.data(), -2);
    EXPECT_EQ(getOrdersCountAll(1, records.bytes.data()), 10);
}

TEST(OrderStats, AddersAddToTheSelectedSide) {
    ordertest::OrderBook book;
    void* stats = book.stats.data();
    // Commands 2 and 0 share the buy counter, so 3 + 1 must give 4, while -1 lands on the sell
    // side with 5. The totals also rely on the book's counters starting at 0.
    addOrdersCount(0, stats, 2, 3);
    addOrdersCount(0, stats, 0, 1);
    addOrdersCount(0, stats, -1, 5);
    EXPECT_EQ(getOrdersCount(0, stats, 0), 4);
    EXPECT_EQ(getOrdersCount(0, stats, 1), 5);
    // Quarters and halves are exact in binary, so the sum 0.75 can be compared with EXPECT_EQ
    // without a tolerance.
    addOrdersLots(0, stats, 4, 0.25);
    addOrdersLots(0, stats, 4, 0.5);
    addOrdersLotsStart(0, stats, 3, 2.0);
    EXPECT_EQ(getOrdersLots(0, stats, 0), 0.75);
    EXPECT_EQ(getOrdersLots(0, stats, 1), 0.0);
    EXPECT_EQ(getOrdersLotsStart(0, stats, 5), 2.0);
    // A caller's counter at the end of the range wraps instead of overflowing.
    setOrdersCount(0, stats, 0, INT32_MAX);
    // Signed overflow is undefined in C++, so the addition needs a defined wrap to get from
    // 2147483647 to -2147483648.
    addOrdersCount(0, stats, 0, 1);
    EXPECT_EQ(getOrdersCount(0, stats, 0), INT32_MIN);
}

TEST(OrderStats, InitArraysResetsCountersAndIndexesAndKeepsTheCallersCells) {
    TwoRecords records;
    // Record 1 is initialized, so record 0 serves as a guard: any change in it would add offsets
    // below kStatsBytes.
    initArrays(1, records.bytes.data());
    for (int32_t cmd : {0, 1}) {
        EXPECT_EQ(getOrdersCount(1, records.bytes.data(), cmd), 0);
        EXPECT_EQ(getOrdersLots(1, records.bytes.data(), cmd), 0.0);
        EXPECT_EQ(getOrdersLotsStart(1, records.bytes.data(), cmd), 0.0);
        EXPECT_EQ(getOrdersIndexFirst(1, records.bytes.data(), cmd), -1);
        EXPECT_EQ(getOrdersIndexLast(1, records.bytes.data(), cmd), -1);
        EXPECT_EQ(getOrdersIndexLimit(1, records.bytes.data(), cmd), -1);
        EXPECT_EQ(getOrdersIndexStop(1, records.bytes.data(), cmd), -1);
    }
    EXPECT_EQ(getOrdersCountAll(1, records.bytes.data()), 0);

    // Written: CountAll, 4 + 4 side integers (first 4 bytes each), 4 lot totals.
    std::vector<std::size_t> written = span(kStatsBytes + cellOffset(TL_STATS_COUNT_ALL), sizeof(int32_t));
    // Five integer fields in each of the two blocks make 40 bytes; with 4 for CountAll and 32 for
    // the four lot totals, 76 offsets are expected.
    for (int block : {TL_STATS_BUY, TL_STATS_SELL})
        for (int field : {TL_STATS_SIDE_COUNT, TL_STATS_SIDE_INDEX_FIRST, TL_STATS_SIDE_INDEX_LAST,
                          TL_STATS_SIDE_INDEX_LIMIT, TL_STATS_SIDE_INDEX_STOP}) {
            const auto cell = span(kStatsBytes + cellOffset(block + field), sizeof(int32_t));
            written.insert(written.end(), cell.begin(), cell.end());
        }
    for (int total : {TL_STATS_BUY_LOTS, TL_STATS_BUY_LOTS_START, TL_STATS_SELL_LOTS, TL_STATS_SELL_LOTS_START}) {
        const auto cell = span(kStatsBytes + cellOffset(total), sizeof(double));
        written.insert(written.end(), cell.begin(), cell.end());
    }
    // The offsets were gathered by kind of field, not by position, while changedOffsets() reports
    // them by position.
    std::sort(written.begin(), written.end());
    // 0.0 writes zero bytes, -1 writes 0xFF: every listed byte differs from the fill.
    EXPECT_EQ(records.changedOffsets(), written);
}

TEST(OrderStats, InitArrayIndexesTouchesOnlyTheIndexes) {
    TwoRecords records;
    initArrayIndexes(0, records.bytes.data());
    std::vector<std::size_t> written;
    for (int block : {TL_STATS_BUY, TL_STATS_SELL})
        for (int field : {TL_STATS_SIDE_INDEX_FIRST, TL_STATS_SIDE_INDEX_LAST, TL_STATS_SIDE_INDEX_LIMIT,
                          TL_STATS_SIDE_INDEX_STOP}) {
            const auto cell = span(cellOffset(block + field), sizeof(int32_t));
            written.insert(written.end(), cell.begin(), cell.end());
        }
    // This list is not sorted first, so the comparison also depends on the loops above visiting
    // the cells in layout order: buy block before sell block, and the index fields by rising
    // offset.
    EXPECT_EQ(records.changedOffsets(), written);
    EXPECT_EQ(getOrdersIndexStop(0, records.bytes.data(), 5), -1);
}

}  // namespace
