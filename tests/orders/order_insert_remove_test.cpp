/*
 * Tests insertion and removal of orders across the three arrays that must stay in step: the slot
 * table, the stats record and the symbol array. Most tests build a book through the fixture, edit
 * it once or twice, and then compare slots, counts, lot totals and symbol elements with values
 * worked out by hand. Symbol elements are only rotated, so the same text pointers must be present
 * before and after. The refusal tests take an image of all three arrays first and require it to be
 * unchanged after a call that returns 0.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using ordertest::BookImage;
using ordertest::kSlotBytes;
using ordertest::OrderBook;

bool allZero(const unsigned char* bytes, std::size_t length) {
    return std::all_of(bytes, bytes + length, [](unsigned char b) { return b == 0; });
}

// The text pointers of the whole symbol array, sorted: the same set before
// and after an operation means every descriptor is still there exactly once.
std::vector<const char*> descriptors(const OrderBook& book) {
    // The addresses are compared, not the characters, so two elements pointing at the same text
    // would show up as a duplicate and a missing entry.
    std::vector<const char*> texts;
    for (const MqlString& element : book.symbols) texts.push_back(element.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(InsertOrder, IntoAnEmptySetFillsSlotZeroAndCountsTheSide) {
    OrderBook book;
    // Nearly every argument has a value of its own, so two fields swapped on the way into the slot
    // would be noticed. The negative open time must come back unchanged as well.
    ASSERT_EQ(book.insertAt(0, {.cmd = 1, .tck = 42, .lots = 0.5, .open = 1.2345, .close = 1.2, .sl = 1.3, .tp = 1.1,
                                .swap = -0.7, .openTime = -2, .magic = 777, .tckStart = 41, .lotsStart = 0.3}),
              1);
    const void* t = book.table.data();
    EXPECT_EQ(getOrderTck(0, t, 0), 42);
    EXPECT_EQ(getOrderTckStart(0, t, 0), 41);
    EXPECT_EQ(getOrderCmd(0, t, 0), 1);
    EXPECT_EQ(getOrderMagic(0, t, 0), 777);
    // The cover index is not an argument of the insertion; a new order starts with -1, and its
    // close and expiry times start at 0.
    EXPECT_EQ(getOrderCoverIdx(0, t, 0), -1);
    EXPECT_EQ(getOrderLots(0, t, 0), 0.5);
    // The start lots passed in were 0.3, below the 0.5 lots, so the larger value is stored and
    // counted.
    EXPECT_EQ(getOrderLotsStart(0, t, 0), 0.5);
    EXPECT_EQ(getOrderOpen(0, t, 0), 1.2345);
    EXPECT_EQ(getOrderClose(0, t, 0), 1.2);
    EXPECT_EQ(getOrderSL(0, t, 0), 1.3);
    EXPECT_EQ(getOrderTP(0, t, 0), 1.1);
    EXPECT_EQ(getOrderSwap(0, t, 0), -0.7);
    EXPECT_EQ(getOrderOpenTime(0, t, 0), -2);
    EXPECT_EQ(getOrderCloseTime(0, t, 0), 0);
    EXPECT_EQ(getOrderExpTime(0, t, 0), 0);
    // The upper halves of the integer cells and the spare cell are zero.
    for (std::size_t cell : {TL_ORDER_TCK, TL_ORDER_TCK_START, TL_ORDER_CMD, TL_ORDER_MAGIC, TL_ORDER_COVER_IDX,
                             TL_ORDER_OPEN_TIME, TL_ORDER_CLOSE_TIME, TL_ORDER_EXP_TIME}) {
        // An integer takes the first four bytes of its eight-byte cell, so + 4 is where the upper
        // half begins.
        EXPECT_TRUE(allZero(book.slotBytes(0) + ordertest::cellOffset(cell) + 4, 4)) << "cell " << cell;
    }
    EXPECT_TRUE(allZero(book.slotBytes(0) + ordertest::cellOffset(TL_ORDER_SPARE), TL_CELL_BYTES));
    // A ticket of 0 marks the slot after the last order.
    EXPECT_EQ(book.tck(1), 0);

    const void* s = book.stats.data();
    EXPECT_EQ(getOrdersCountAll(0, s), 1);
    EXPECT_EQ(getOrdersCount(0, s, 1), 1);
    EXPECT_EQ(getOrdersLots(0, s, 1), 0.5);
    EXPECT_EQ(getOrdersLotsStart(0, s, 1), 0.5);
    // The sell must leave the figures of the buy side at zero.
    EXPECT_EQ(getOrdersCount(0, s, 0), 0);
    EXPECT_EQ(getOrdersLots(0, s, 0), 0.0);
}

TEST(InsertOrder, StartLotsAreTheLargerOfLotsAndLotsStart) {
    struct Case {
        double lots, lotsStart, stored;
    };
    for (const Case& c : {Case{0.5, 0.3, 0.5}, Case{0.3, 0.5, 0.5}, Case{0.4, 0.4, 0.4}, Case{0.2, 0.0, 0.2}}) {
        OrderBook book;
        // Command 4 is a pending order of the buy side, which is why the totals are read from side
        // 0.
        ASSERT_EQ(book.insertAt(0, {.cmd = 4, .lots = c.lots, .lotsStart = c.lotsStart}), 1);
        EXPECT_EQ(getOrderLotsStart(0, book.table.data(), 0), c.stored) << c.lots << "/" << c.lotsStart;
        // The total takes the stored start lots, not the argument: for lots 0.3 and start 0.5 it
        // is 0.5, while the lots total below stays at 0.3.
        EXPECT_EQ(getOrdersLotsStart(0, book.stats.data(), 0), c.stored) << c.lots << "/" << c.lotsStart;
        EXPECT_EQ(getOrdersLots(0, book.stats.data(), 0), c.lots);
    }
}

TEST(InsertOrder, MovesTheTailUpAndRotatesTheSymbolFromPastTheEnd) {
    OrderBook book;
    // The tickets arrive in rising order, so add() appends each one and no slot moves yet.
    for (int32_t tck : {10, 30, 40}) ASSERT_EQ(book.add({.tck = tck}), 1);
    // Each insertion took the element past the old last order: S0, S1, S2 in insertion order.
    ASSERT_EQ(book.symbolAt(0), "S0");
    const auto before = descriptors(book);
    // Taken before the insertion, to compare with slot 2 after the move.
    const std::vector<unsigned char> slot1(book.slotBytes(1), book.slotBytes(1) + kSlotBytes);

    ASSERT_EQ(book.insertAt(1, {.cmd = 3, .tck = 20}), 1);
    // The fifth value is the terminator, which moved up from slot 3 to slot 4 with the new end.
    EXPECT_EQ((std::vector<int32_t>{book.tck(0), book.tck(1), book.tck(2), book.tck(3), book.tck(4)}),
              (std::vector<int32_t>{10, 20, 30, 40, 0}));
    // The old slot 1 moved whole.
    EXPECT_EQ(std::vector<unsigned char>(book.slotBytes(2), book.slotBytes(2) + kSlotBytes), slot1);
    // Element 3, past the old last order, now sits at the new order's position.
    EXPECT_EQ((std::vector<std::string>{book.symbolAt(0), book.symbolAt(1), book.symbolAt(2), book.symbolAt(3),
                                        book.symbolAt(4)}),
              (std::vector<std::string>{"S0", "S3", "S1", "S2", "S4"}));
    // The rotation changes the order of the elements but loses or doubles none, so each text
    // pointer is still there.
    EXPECT_EQ(descriptors(book), before);
    // Command 3 is counted on side 1, next to the three buys on side 0.
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 1), 1);
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 0), 3);
    EXPECT_EQ(book.count(), 4);
}

TEST(InsertOrder, TerminatesTheSlotAfterTheLastOrder) {
    OrderBook book;
    ASSERT_EQ(book.add({.tck = 1}), 1);
    ASSERT_EQ(book.add({.tck = 2}), 1);
    // A stale ticket two slots after the end, with other content around it.
    setOrderTck(0, book.table.data(), 3, 99);
    setOrderMagic(0, book.table.data(), 3, 5);
    ASSERT_EQ(book.add({.tck = 3}), 1);
    // Only the ticket is cleared in the slot after the end; the magic number beside it stays, so
    // that slot must not be taken for an empty one.
    EXPECT_EQ(book.tck(3), 0);
    EXPECT_EQ(getOrderMagic(0, book.table.data(), 3), 5);
}

TEST(InsertOrder, FillsASetUpToItsLastUsableSlotAndLeavesSlot1000Alone) {
    static_assert(TL_ORDER_MAX == 1000, "the test names the slots of a full set");
    OrderBook book;
    // Positions are given directly, so each order is appended without a ticket search.
    for (int32_t i = 0; i < 999; ++i) ASSERT_EQ(book.insertAt(i, {.tck = i + 1}), 1);
    // The filling goes in just before the last insertion. With 1000 orders there is no room for a
    // terminator below slot 1000, and any write there would change these bytes.
    std::memset(book.table.data() + 1000 * kSlotBytes, 0x5C, kSlotBytes);
    const std::vector<unsigned char> slot1000(book.slotBytes(1000), book.slotBytes(1000) + kSlotBytes);

    ASSERT_EQ(book.insertAt(0, {.tck = 0, .lots = 1.0}), 1);  // the 1000th order, at the front
    EXPECT_EQ(book.count(), 1000);
    // The order with ticket 999 was in slot 998 and moved up by one.
    EXPECT_EQ(book.tck(999), 999);
    EXPECT_EQ(std::vector<unsigned char>(book.slotBytes(1000), book.slotBytes(1000) + kSlotBytes), slot1000);
    // Element 999 was the one past the old last order, so it goes to the front, and element 1000
    // is not involved.
    EXPECT_EQ(book.symbolAt(0), "S999");
    EXPECT_EQ(book.symbolAt(1000), "S1000");

    const BookImage full(book);
    // Position 1000 equals the count, which is a valid place to append in a set that is not full.
    // Here the full set is the reason for the refusal, as it is at position 0 below.
    EXPECT_EQ(book.insertAt(1000, {.tck = 5000}), 0);
    EXPECT_EQ(book.insertAt(0, {.tck = -1}), 0);
    EXPECT_TRUE(BookImage(book) == full);
}

TEST(InsertOrder, WithoutASymbolArrayWorksOnTheOtherTwo) {
    OrderBook book;
    ASSERT_EQ(book.insertAt(0, {.tck = 5}, nullptr), 1);
    // With a symbol array, this insertion at the front would have brought S1 to position 0.
    ASSERT_EQ(book.insertAt(0, {.tck = 4}, nullptr), 1);
    EXPECT_EQ(book.tck(0), 4);
    EXPECT_EQ(book.count(), 2);
    EXPECT_EQ(book.symbolAt(0), "S0");
    // Called directly because the fixture's removeAt() passes its own symbol array.
    EXPECT_EQ(removeOrderAt(0, book.stats.data(), nullptr, book.table.data(), 0), 1);
    EXPECT_EQ(book.tck(0), 5);
    EXPECT_EQ(book.symbolAt(0), "S0");
}

TEST(InsertOrder, PendingOrderIsCountedButIndexesWaitForTheUpdate) {
    OrderBook book;
    ASSERT_EQ(book.add({.cmd = 2, .tck = 8, .lots = 0.2}), 1);
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 0), 1);
    EXPECT_EQ(getOrdersLots(0, book.stats.data(), 0), 0.2);
    // Insertion keeps the counts and lot totals current but leaves the indexes alone, so they hold
    // their starting -1 until updateArrayIndexes scans the slots.
    EXPECT_EQ(getOrdersIndexLimit(0, book.stats.data(), 2), -1);
    updateArrayIndexes(0, book.stats.data(), book.table.data(), 0);
    EXPECT_EQ(getOrdersIndexLimit(0, book.stats.data(), 2), 0);
}

TEST(RemoveOrder, SlotZeroOfThreeMovesTheRestDown) {
    OrderBook book;
    // The lots are sums of powers of two, so the totals come out exact and can be compared with
    // ==.
    ASSERT_EQ(book.add({.cmd = 0, .tck = 1, .lots = 0.25, .lotsStart = 0.5}), 1);
    ASSERT_EQ(book.add({.cmd = 1, .tck = 2, .lots = 0.375}), 1);
    ASSERT_EQ(book.add({.cmd = 0, .tck = 3, .lots = 0.75}), 1);
    const std::vector<unsigned char> slot2(book.slotBytes(2), book.slotBytes(2) + kSlotBytes);
    const auto before = descriptors(book);

    ASSERT_EQ(book.removeAt(0), 1);
    EXPECT_EQ(book.count(), 2);
    EXPECT_EQ(book.tck(0), 2);
    EXPECT_EQ(std::vector<unsigned char>(book.slotBytes(1), book.slotBytes(1) + kSlotBytes), slot2);
    // Removal clears the whole freed slot, unlike insertion, which clears only the ticket after
    // the end.
    EXPECT_TRUE(allZero(book.slotBytes(2), kSlotBytes));
    // The removed order's element goes to the old last position, and the ones between move down by
    // one.
    EXPECT_EQ(book.symbolAt(2), "S0");
    EXPECT_EQ(book.symbolAt(0), "S1");
    EXPECT_EQ(descriptors(book), before);
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 0), 1);
    // The buy lots were 0.25 + 0.75 and lose 0.25. The start lots were 0.5 + 0.75 and lose 0.5, so
    // both totals end at 0.75.
    EXPECT_EQ(getOrdersLots(0, book.stats.data(), 0), 0.75);
    EXPECT_EQ(getOrdersLotsStart(0, book.stats.data(), 0), 0.75);
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 1), 1);
}

TEST(RemoveOrder, TakesOffTheCurrentLotsOfTheOrdersSide) {
    OrderBook book;
    // Commands 5 and 3 are both on the sell side, so its totals are 0.75 for lots and for start
    // lots.
    ASSERT_EQ(book.add({.cmd = 5, .tck = 1, .lots = 0.5}), 1);
    ASSERT_EQ(book.add({.cmd = 3, .tck = 2, .lots = 0.25}), 1);
    setOrderLots(0, book.table.data(), 0, 0.125);  // lowered without telling the totals
    ASSERT_EQ(book.removeAt(0), 1);
    // The slot's current 0.125 is subtracted, not the 0.5 counted at insertion: 0.75 - 0.125 =
    // 0.625. The start lots were not edited, so that total drops by the full 0.5 to 0.25.
    EXPECT_EQ(getOrdersLots(0, book.stats.data(), 1), 0.625);
    EXPECT_EQ(getOrdersLotsStart(0, book.stats.data(), 1), 0.25);
    EXPECT_EQ(getOrdersCount(0, book.stats.data(), 1), 1);
}

TEST(RemoveOrder, TheLastOfAFullSet) {
    OrderBook book;
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(book.insertAt(i, {.tck = i}), 1);
    // Nothing lies above slot 999, so no slot or symbol moves; the slot is only cleared.
    ASSERT_EQ(book.removeAt(999), 1);
    EXPECT_EQ(book.count(), 999);
    EXPECT_TRUE(allZero(book.slotBytes(999), kSlotBytes));
    EXPECT_EQ(book.symbolAt(999), "S999");
    ASSERT_EQ(book.removeAt(0), 1);
    EXPECT_EQ(book.tck(0), 1);
    // With 999 orders left, the last position is 998, and that is where the removed element goes.
    EXPECT_EQ(book.symbolAt(998), "S0");
    EXPECT_TRUE(allZero(book.slotBytes(998), kSlotBytes));
}

// Every refusal returns 0 and leaves the table, the record and the symbol
// array as they were.
TEST(OrderEditRefusals, BadSetPositionOrCommandChangesNothing) {
    OrderBook book;
    ASSERT_EQ(book.add({.tck = 1}), 1);
    ASSERT_EQ(book.add({.tck = 2}), 1);
    const BookImage before(book);
    struct Case {
        const char* what;
        int32_t set;
        int32_t pos;
        int32_t cmd;
    };
    // With two orders, positions 0 to 2 are valid for an insertion, since 2 appends; 3 would leave
    // a gap.
    const Case insertions[] = {
        {"set 1", 1, 0, 0},          {"set -1", -1, 0, 0},          {"position past the end", 0, 3, 0},
        {"negative position", 0, -1, 0}, {"command -1", 0, 0, -1},  {"command 6", 0, 0, 6},
        {"command 1000", 0, 2, 1000},
    };
    for (const Case& c : insertions) {
        EXPECT_EQ(insertOrderAt(c.set, book.stats.data(), book.symbols.data(), book.table.data(), c.pos, 0, c.cmd, 9,
                                0.1, 1.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0.0),
                  0)
            << "insertion, " << c.what;
        EXPECT_TRUE(BookImage(book) == before) << "insertion, " << c.what;
    }
    // A removal needs an existing order, so position 2, valid for an insertion, is refused here.
    // The command is not used.
    const Case removals[] = {{"set 1", 1, 0, 0}, {"set -1", -1, 0, 0}, {"position at the count", 0, 2, 0},
                             {"negative position", 0, -1, 0}};
    for (const Case& c : removals) {
        EXPECT_EQ(removeOrderAt(c.set, book.stats.data(), book.symbols.data(), book.table.data(), c.pos), 0)
            << "removal, " << c.what;
        EXPECT_TRUE(BookImage(book) == before) << "removal, " << c.what;
    }
}

TEST(OrderEditRefusals, ACountOutsideTheSetChangesNothing) {
    // The smallest and largest integers are included because adding or subtracting 1 before the
    // range check would overflow.
    for (int32_t count : {-1, TL_ORDER_MAX + 1, INT32_MIN, INT32_MAX}) {
        OrderBook book;
        setOrdersCountAll(0, book.stats.data(), count);
        const BookImage before(book);
        // The default arguments and position 0 are acceptable in themselves, so the stored count
        // is what causes the refusal.
        EXPECT_EQ(book.insertAt(0, {}), 0) << count;
        EXPECT_EQ(book.removeAt(0), 0) << count;
        EXPECT_TRUE(BookImage(book) == before) << count;
    }
    OrderBook empty;
    const BookImage before(empty);
    // A count of 0 lies within the set, but position 0 then holds no order to remove.
    EXPECT_EQ(empty.removeAt(0), 0);
    EXPECT_TRUE(BookImage(empty) == before);
}

}  // namespace
