/*
 * Tests the two ways of finding an order's slot: the per-side indexes kept in the stats record,
 * and the search by ticket. For the indexes, orders are written straight into the slots with a
 * count, updateArrayIndexes scans them, and the four results of a side are compared at once. The
 * search is first compared with std::lower_bound on plain vectors, then exercised through the
 * ticket functions on a real book, including an empty and a full set.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "orders/order_index.h"
#include "tradelib.h"

namespace {

// Commands 0, 2 and 4 belong to the buy side, 1, 3 and 5 to the sell side. Open times are unsigned
// here so that values from 0x80000000 up can be written plainly.
struct Placed {
    int32_t cmd;
    uint32_t openTime;
};

// Writes the orders into slots 0, 1, ... and sets CountAll, as a caller
// restoring its book would.
void place(ordertest::OrderBook& book, const std::vector<Placed>& orders) {
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const auto slot = static_cast<int32_t>(i);
        setOrderTck(0, book.table.data(), slot, 100 + slot);
        setOrderCmd(0, book.table.data(), slot, orders[i].cmd);
        setOrderOpenTime(0, book.table.data(), slot, static_cast<int32_t>(orders[i].openTime));
    }
    // The per-side counts and lot totals are not set, so the expected indexes rest on the slots
    // and CountAll alone.
    setOrdersCountAll(0, book.stats.data(), static_cast<int32_t>(orders.size()));
}

// The four slot indexes of one side; -1 stands for no such order.
struct Indexes {
    int32_t first, last, limit, stop;
    bool operator==(const Indexes&) const = default;
};
// GoogleTest uses this operator to print both values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Indexes& i) {
    return out << "{first " << i.first << ", last " << i.last << ", limit " << i.limit << ", stop " << i.stop << "}";
}

Indexes indexesOf(const ordertest::OrderBook& book, int32_t cmd) {
    const void* stats = book.stats.data();
    return {getOrdersIndexFirst(0, stats, cmd), getOrdersIndexLast(0, stats, cmd), getOrdersIndexLimit(0, stats, cmd),
            getOrdersIndexStop(0, stats, cmd)};
}

// One update computes both sides, so a test calls this for one side and then reads the other with
// indexesOf().
Indexes updated(ordertest::OrderBook& book, int32_t cmd) {
    updateArrayIndexes(0, book.stats.data(), book.table.data(), 0);
    return indexesOf(book, cmd);
}

TEST(UpdateIndexes, EqualOpenTimesGoToTheHighestSlot) {
    ordertest::OrderBook book;
    place(book, {{1, 50}, {1, 40}, {2, 10}, {0, 500}, {1, 40}, {3, 1}, {5, 1}, {0, 500}});
    // Both buys opened at 500, so slot 7 is earliest and latest at once. Among the sells, slots 1
    // and 4 tie at 40 and slot 4 wins, while slot 0 with 50 is the latest. The pending orders'
    // earlier times play no part.
    EXPECT_EQ(updated(book, 0), (Indexes{7, 7, 2, -1}));
    EXPECT_EQ(indexesOf(book, 1), (Indexes{4, 0, 5, 6}));
}

TEST(UpdateIndexes, OpenTimesCompareUnsigned) {
    struct Case {
        std::vector<Placed> orders;
        Indexes buy;
    };
    const Case cases[] = {
        // 0 can be the earliest but never the latest (the latest starts at 0).
        {{{0, 0}}, {0, -1, -1, -1}},
        // 0xFFFFFFFF can be the latest but never the earliest.
        {{{0, 0xFFFFFFFFu}}, {-1, 0, -1, -1}},
        // 0x80000000 lies after 0x7FFFFFFF.
        {{{0, 0x80000000u}, {0, 0x7FFFFFFFu}}, {1, 0, -1, -1}},
        {{{0, 0}, {0, 0xFFFFFFFFu}, {0, 7}}, {0, 1, -1, -1}},
    };
    // Read as signed, 0x80000000 would be negative and come before 0x7FFFFFFF, which would swap
    // first and last in the third case.
    for (const Case& c : cases) {
        ordertest::OrderBook book;
        place(book, c.orders);
        EXPECT_EQ(updated(book, 0), c.buy) << c.orders.size() << " orders, first time " << c.orders[0].openTime;
    }
}

TEST(UpdateIndexes, PendingIndexesAreTheLowestSlotOfTheirCommand) {
    ordertest::OrderBook book;
    place(book, {{0, 5}, {4, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {2, 0}, {5, 0}});
    // Buy limits sit in slots 2 and 6 and buy stops in 1 and 4, so the lower of each pair is kept,
    // the reverse of the tie rule for market orders. Command 2 selects the buy side.
    EXPECT_EQ(updated(book, 2), (Indexes{0, 0, 2, 1}));
    EXPECT_EQ(indexesOf(book, 1), (Indexes{-1, -1, 3, 5}));
}

TEST(UpdateIndexes, StartsFromNoneAndReadsOnlyCountedOrdersWithKnownCommands) {
    ordertest::OrderBook book;
    place(book, {{1, 10}, {7, 20}, {-1, 30}, {0, 40}});
    setOrdersCountAll(0, book.stats.data(), 3);  // the buy in slot 3 is not counted
    for (int32_t cmd : {0, 1}) {
        // Stale values that the update has to reset, since no counted order replaces the buy ones.
        setOrdersIndexFirst(0, book.stats.data(), cmd, 9);
        setOrdersIndexLimit(0, book.stats.data(), cmd, 9);
    }
    EXPECT_EQ(updated(book, 0), (Indexes{-1, -1, -1, -1}));
    EXPECT_EQ(indexesOf(book, 1), (Indexes{0, 0, -1, -1}));
}

TEST(UpdateIndexes, EmptyOrNegativeCountLeavesEveryIndexNone) {
    for (int32_t count : {0, -5, INT32_MIN}) {
        ordertest::OrderBook book;
        place(book, {{0, 10}});
        setOrdersCountAll(0, book.stats.data(), count);
        // Slot 0 holds a real buy and the index a stale 3; neither may survive a count of zero or
        // less.
        setOrdersIndexLast(0, book.stats.data(), 0, 3);
        EXPECT_EQ(updated(book, 0), (Indexes{-1, -1, -1, -1})) << count;
    }
}

// The search against the plain definition of its results, for every window
// size the bisection and the linear finish can meet.
TEST(SortedSearch, AgreesWithTheFirstGreaterOrEqualSlot) {
    for (int32_t n = 0; n <= 40; ++n) {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < n; ++i) values.push_back(-200 + 10 * i);
        // at() throws on a slot outside the vector, so a probe beyond the window fails the test
        // even if the final result would be right.
        const auto valueAt = [&](int32_t slot) { return values.at(static_cast<std::size_t>(slot)); };
        // Keys run from below the first value to above the last in steps of 5, so present and
        // absent keys alternate.
        for (int32_t key = -215; key <= -200 + 10 * n + 5; key += 5) {
            const auto at = std::lower_bound(values.begin(), values.end(), key);
            const auto slot = static_cast<int32_t>(at - values.begin());
            const bool present = at != values.end() && *at == key;
            // With n = 3 the values are -200, -190, -180: key -185 gives slot 2 and key -175 gives
            // 3, one past the end. The exact search gives -1 for both.
            EXPECT_EQ(tradelib::sortedSearch(valueAt, n - 1, key, false), slot) << "n " << n << " key " << key;
            EXPECT_EQ(tradelib::sortedSearch(valueAt, n - 1, key, true), present ? slot : -1)
                << "n " << n << " key " << key;
        }
    }
}

TEST(IndexOfTck, FindsTicketsAndInsertionPositions) {
    ordertest::OrderBook book;
    for (int32_t tck : {20, 30, 10}) ASSERT_EQ(book.add({.tck = tck}), 1);
    ASSERT_EQ(book.tck(0), 10);
    struct Case {
        int32_t tck;
        int32_t exact;
        int32_t insertion;
    };
    // The tickets end up as 10, 20, 30. Ticket 25 is absent, so the exact search gives -1, and its
    // place is slot 2, before 30.
    const Case cases[] = {{20, 1, 1}, {25, -1, 2}, {5, -1, 0}, {40, -1, 3}, {10, 0, 0}, {30, 2, 2}};
    const void* stats = book.stats.data();
    const void* table = book.table.data();
    for (const Case& c : cases) {
        EXPECT_EQ(indexOfTck(0, stats, table, c.tck, 0, 1), c.exact) << c.tck;
        EXPECT_EQ(indexOfTck(0, stats, table, c.tck, 0, 0), c.insertion) << c.tck;
        EXPECT_EQ(insertIndexOfTck(0, stats, table, c.tck, 1), c.insertion) << c.tck;
        // With 0 as the last argument the result is 0 whatever the ticket, without a search.
        EXPECT_EQ(insertIndexOfTck(0, stats, table, c.tck, 0), 0) << c.tck;
    }
}

TEST(IndexOfTck, EmptySetHasNoTicketAndInsertsAtZero) {
    ordertest::OrderBook book;
    EXPECT_EQ(indexOfTck(0, book.stats.data(), book.table.data(), 7, 0, 1), -1);
    EXPECT_EQ(indexOfTck(0, book.stats.data(), book.table.data(), 7, 0, 0), 0);
    setOrdersCountAll(0, book.stats.data(), INT32_MIN);
    EXPECT_EQ(indexOfTck(0, book.stats.data(), book.table.data(), 7, 0, 0), 0);
}

TEST(IndexOfTck, FullSetIsSearchedInsideItsSlots) {
    ordertest::OrderBook book;
    // Even tickets from 0 to 1998, so ticket t sits in slot t / 2 and odd tickets are absent: 777
    // belongs before 778, in slot 389.
    for (int32_t slot = 0; slot < 1000; ++slot) setOrderTck(0, book.table.data(), slot, 2 * slot);
    setOrdersCountAll(0, book.stats.data(), 1000);
    const void* stats = book.stats.data();
    const void* table = book.table.data();
    EXPECT_EQ(indexOfTck(0, stats, table, 1998, 0, 1), 999);
    EXPECT_EQ(indexOfTck(0, stats, table, 2000, 0, 0), 1000);
    EXPECT_EQ(indexOfTck(0, stats, table, 777, 0, 0), 389);
    EXPECT_EQ(indexOfTck(0, stats, table, 776, 0, 1), 388);
}

}  // namespace
