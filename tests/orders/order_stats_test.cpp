#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using ordertest::kStatsBytes;

constexpr unsigned char kFill = 0xA5;

// Two set records, every byte filled.
struct TwoRecords {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(2 * kStatsBytes, kFill);

    int32_t intAt(std::size_t offset) const {
        int32_t value;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
    double doubleAt(std::size_t offset) const {
        double value;
        std::memcpy(&value, bytes.data() + offset, 8);
        return value;
    }
    std::vector<std::size_t> changedOffsets() const {
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] != kFill) changed.push_back(i);
        return changed;
    }
};

std::vector<std::size_t> span(std::size_t offset, std::size_t length) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < length; ++i) offsets.push_back(offset + i);
    return offsets;
}

struct IntCounter {
    const char* name;
    decltype(&getOrdersCount) get;
    decltype(&setOrdersCount) set;
    std::size_t buyOffset;
    std::size_t sellOffset;
};

const IntCounter kIntCounters[] = {
    {"Count", getOrdersCount, setOrdersCount, 16, 96},
    {"IndexFirst", getOrdersIndexFirst, setOrdersIndexFirst, 24, 104},
    {"IndexLast", getOrdersIndexLast, setOrdersIndexLast, 32, 112},
    {"IndexLimit", getOrdersIndexLimit, setOrdersIndexLimit, 56, 136},
    {"IndexStop", getOrdersIndexStop, setOrdersIndexStop, 64, 144},
};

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
        EXPECT_EQ(records.changedOffsets(), span(side.buy ? 176 : 216, 8)) << side.cmd;
        TwoRecords start;
        setOrdersLotsStart(0, start.bytes.data(), side.cmd, 1.25);
        EXPECT_EQ(start.changedOffsets(), span(side.buy ? 184 : 224, 8)) << side.cmd;
        EXPECT_EQ(getOrdersLotsStart(0, start.bytes.data(), side.cmd), 1.25);
    }
}

TEST(OrderStats, CountAllIsTheFirstCellOfTheRecord) {
    TwoRecords records;
    setOrdersCountAll(1, records.bytes.data(), 12);
    EXPECT_EQ(records.changedOffsets(), span(kStatsBytes, 4));
    addOrdersCountAll(1, records.bytes.data(), -2);
    EXPECT_EQ(getOrdersCountAll(1, records.bytes.data()), 10);
}

TEST(OrderStats, AddersAddToTheSelectedSide) {
    ordertest::OrderBook book;
    void* stats = book.stats.data();
    addOrdersCount(0, stats, 2, 3);
    addOrdersCount(0, stats, 0, 1);
    addOrdersCount(0, stats, -1, 5);
    EXPECT_EQ(getOrdersCount(0, stats, 0), 4);
    EXPECT_EQ(getOrdersCount(0, stats, 1), 5);
    addOrdersLots(0, stats, 4, 0.25);
    addOrdersLots(0, stats, 4, 0.5);
    addOrdersLotsStart(0, stats, 3, 2.0);
    EXPECT_EQ(getOrdersLots(0, stats, 0), 0.75);
    EXPECT_EQ(getOrdersLots(0, stats, 1), 0.0);
    EXPECT_EQ(getOrdersLotsStart(0, stats, 5), 2.0);
    // A caller's counter at the end of the range wraps instead of overflowing.
    setOrdersCount(0, stats, 0, INT32_MAX);
    addOrdersCount(0, stats, 0, 1);
    EXPECT_EQ(getOrdersCount(0, stats, 0), INT32_MIN);
}

TEST(OrderStats, InitArraysResetsCountersAndIndexesAndKeepsTheCallersCells) {
    TwoRecords records;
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
    std::vector<std::size_t> written = span(kStatsBytes, 4);
    for (std::size_t block : {16, 96})
        for (std::size_t field : {0, 8, 16, 40, 48}) {
            const auto cell = span(kStatsBytes + block + field, 4);
            written.insert(written.end(), cell.begin(), cell.end());
        }
    for (std::size_t total : {176, 184, 216, 224}) {
        const auto cell = span(kStatsBytes + total, 8);
        written.insert(written.end(), cell.begin(), cell.end());
    }
    std::sort(written.begin(), written.end());
    // 0.0 writes zero bytes, -1 writes 0xFF: every listed byte differs from the fill.
    EXPECT_EQ(records.changedOffsets(), written);
}

TEST(OrderStats, InitArrayIndexesTouchesOnlyTheIndexes) {
    TwoRecords records;
    initArrayIndexes(0, records.bytes.data());
    std::vector<std::size_t> written;
    for (std::size_t block : {16, 96})
        for (std::size_t field : {8, 16, 40, 48}) {
            const auto cell = span(block + field, 4);
            written.insert(written.end(), cell.begin(), cell.end());
        }
    EXPECT_EQ(records.changedOffsets(), written);
    EXPECT_EQ(getOrdersIndexStop(0, records.bytes.data(), 5), -1);
}

}  // namespace
