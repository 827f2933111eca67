/*
 * Checks the accessors of single order fields by the bytes they touch. A setter runs on storage
 * filled with one constant byte, and the span of bytes that changed must be the cell the field
 * owns; the getter must then return the same value. Two tables pair the accessors with their cell
 * offsets, so one loop per value type covers them. The other tests check slot and set addressing,
 * the untouched stats record, reads by field number and the symbol text lookup.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "orders/order_table.h"
#include "tradelib.h"

namespace {

using ordertest::cellOffset;
using ordertest::kSlotBytes;
using ordertest::kTableBytes;

// A written byte equal to the fill would go unnoticed, so the integer test value avoids it:
// -123456789 is stored as EB 32 A4 F8.
constexpr unsigned char kFill = 0xA5;

// Two whole sets, every byte filled, so that a write shows exactly where it went.
struct TwoSets {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(2 * kTableBytes, kFill);

    // The bytes that differ from the fill, as [first, last] offsets.
    std::pair<std::size_t, std::size_t> changedRange() const {
        // With no changed byte the result is {size, 0}, a range whose first lies above its last
        // and which no expected cell matches.
        std::size_t first = bytes.size(), last = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != kFill) {
                if (first == bytes.size()) first = i;
                last = i;
            }
        }
        return {first, last};
    }
};

struct IntField {
    const char* name;
    // Taking the type from one accessor lets the table compile only while the integer accessors
    // share a signature.
    decltype(&getOrderTck) get;
    decltype(&setOrderTck) set;
    std::size_t offset;
};
struct DoubleField {
    const char* name;
    decltype(&getOrderLots) get;
    decltype(&setOrderLots) set;
    std::size_t offset;
};

const IntField kIntFields[] = {
    {"Tck", getOrderTck, setOrderTck, cellOffset(TL_ORDER_TCK)},
    {"TckStart", getOrderTckStart, setOrderTckStart, cellOffset(TL_ORDER_TCK_START)},
    {"Cmd", getOrderCmd, setOrderCmd, cellOffset(TL_ORDER_CMD)},
    {"Magic", getOrderMagic, setOrderMagic, cellOffset(TL_ORDER_MAGIC)},
    {"CoverIdx", getOrderCoverIdx, setOrderCoverIdx, cellOffset(TL_ORDER_COVER_IDX)},
    {"OpenTime", getOrderOpenTime, setOrderOpenTime, cellOffset(TL_ORDER_OPEN_TIME)},
    {"CloseTime", getOrderCloseTime, setOrderCloseTime, cellOffset(TL_ORDER_CLOSE_TIME)},
    {"ExpTime", getOrderExpTime, setOrderExpTime, cellOffset(TL_ORDER_EXP_TIME)},
};
const DoubleField kDoubleFields[] = {
    {"Lots", getOrderLots, setOrderLots, cellOffset(TL_ORDER_LOTS)},
    {"LotsStart", getOrderLotsStart, setOrderLotsStart, cellOffset(TL_ORDER_LOTS_START)},
    {"Open", getOrderOpen, setOrderOpen, cellOffset(TL_ORDER_OPEN)},
    {"Close", getOrderClose, setOrderClose, cellOffset(TL_ORDER_CLOSE)},
    {"SL", getOrderSL, setOrderSL, cellOffset(TL_ORDER_SL)},
    {"TP", getOrderTP, setOrderTP, cellOffset(TL_ORDER_TP)},
    {"Swap", getOrderSwap, setOrderSwap, cellOffset(TL_ORDER_SWAP)},
};

// Set 1, slot 3.
constexpr std::size_t kSet1Slot3 = kTableBytes + 3 * kSlotBytes;

TEST(OrderFields, IntegerSetterWritesOnlyTheFirstFourBytesOfItsCell) {
    for (const IntField& field : kIntFields) {
        TwoSets storage;
        field.set(1, storage.bytes.data(), 3, -123456789);
        // An end at offset + 3 means the upper half of the eight-byte cell still holds the fill.
        EXPECT_EQ(storage.changedRange(), std::make_pair(kSet1Slot3 + field.offset, kSet1Slot3 + field.offset + 3))
            << field.name;
        int32_t stored;
        // Reading the raw bytes checks the setter without the getter, so an error common to both
        // cannot cancel out.
        std::memcpy(&stored, storage.bytes.data() + kSet1Slot3 + field.offset, sizeof stored);
        EXPECT_EQ(stored, -123456789) << field.name;
        EXPECT_EQ(field.get(1, storage.bytes.data(), 3), -123456789) << field.name;
    }
}

TEST(OrderFields, DoubleSetterFillsItsCell) {
    for (const DoubleField& field : kDoubleFields) {
        TwoSets storage;
        field.set(1, storage.bytes.data(), 3, 1.23456);
        EXPECT_EQ(storage.changedRange(), std::make_pair(kSet1Slot3 + field.offset, kSet1Slot3 + field.offset + 7))
            << field.name;
        EXPECT_EQ(field.get(1, storage.bytes.data(), 3), 1.23456) << field.name;
    }
}

TEST(OrderFields, SlotsAndSetsLieAtTheirByteOffsets) {
    TwoSets storage;
    setOrderTck(1, storage.bytes.data(), 0, 7);
    EXPECT_EQ(storage.changedRange().first, kTableBytes);
    TwoSets last;
    // Slot TL_ORDER_MAX lies one past the highest position an order can take, but still inside set
    // 0.
    setOrderTck(0, last.bytes.data(), TL_ORDER_MAX, 7);
    EXPECT_EQ(last.changedRange().first, TL_ORDER_MAX * kSlotBytes);
}

TEST(OrderFields, SettersChangeNoCounter) {
    ordertest::OrderBook book;
    ASSERT_EQ(book.add({.cmd = 0, .tck = 5, .lots = 0.5}), 1);
    const std::vector<unsigned char> stats = book.stats;
    setOrderTck(0, book.table.data(), 0, 99);
    setOrderLots(0, book.table.data(), 0, 3.0);
    setOrderCmd(0, book.table.data(), 0, 1);
    EXPECT_EQ(book.stats, stats);
    // The total still holds the 0.5 lots that add() counted, although the slot now says 3.0.
    EXPECT_EQ(getOrdersLots(0, book.stats.data(), 0), 0.5);
}

TEST(OrderFields, IntFieldByNumberReadsIntegerFieldsOnly) {
    TwoSets storage;
    const tradelib::ConstOrderTable set1(storage.bytes.data(), 1);
    setOrderCmd(1, storage.bytes.data(), 3, 4);
    setOrderExpTime(1, storage.bytes.data(), 3, -5);
    setOrderOpen(1, storage.bytes.data(), 3, 1.5);
    EXPECT_EQ(set1.slot(3).intField(TL_ORDER_CMD), 4);
    EXPECT_EQ(set1.slot(3).intField(TL_ORDER_EXP_TIME), -5);
    // Double cells, the spare cell and numbers outside the slot must give 0. The untouched cells
    // still hold the fill, so actually reading one would not give 0.
    for (int32_t number : {TL_ORDER_LOTS, TL_ORDER_OPEN, TL_ORDER_SWAP, TL_ORDER_SPARE, TL_ORDER_SLOT_CELLS, -1}) {
        EXPECT_EQ(set1.slot(3).intField(number), 0) << number;
    }
}

TEST(OrderSymbol, ReadsTheElementPointerIgnoringTheSet) {
    char a[] = "EURUSD", b[] = "GBPUSD", c[] = "USDJPY";
    const MqlString symbols[3] = {{6, a}, {6, b}, {6, c}};
    // Both sides are char pointers, so this compares addresses: the result must be the element's
    // own text, not a copy.
    EXPECT_EQ(getOrderSymbol(0, symbols, 2), c);
    EXPECT_EQ(getOrderSymbol(3, symbols, 2), c);
    EXPECT_EQ(getOrderSymbol(0, symbols, 0), a);
    EXPECT_EQ(getOrderSymbol(0, nullptr, 2), nullptr);
}

}  // namespace
