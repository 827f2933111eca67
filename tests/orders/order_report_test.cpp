/*
 * Tests what is derived from a book for display and change detection. The first part saves a stats
 * record and checks which cells count when it is compared with the current one. The second
 * compares the text listing of a book byte for byte, including cut and empty buffers. The third
 * covers risk/reward figures, both as text appended to a buffer and as numbers in a caller's
 * array; there the array and its count must be kept between calls, because each call reports
 * whether anything differs from what they hold.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using ordertest::cellOffset;
using ordertest::kStatsBytes;
using ordertest::OrderBook;
using ordertest::TextOut;

// ---- Snapshots

struct CellChange {
    const char* what;
    std::size_t offset;
    // Selects an eight-byte double or a four-byte integer write. An integer leaves the upper half
    // of the cell as it was.
    bool isDouble;
    // True for spare cells, which the save copies but the comparison skips.
    bool stillEqual;
};

TEST(InfoArray, SavedRecordEqualsUntilAComparedFieldChanges) {
    const CellChange changes[] = {
        {"CountAll", cellOffset(TL_STATS_COUNT_ALL), false, false},
        {"buy Count", cellOffset(TL_STATS_BUY + TL_STATS_SIDE_COUNT), false, false},
        {"buy IndexFirst", cellOffset(TL_STATS_BUY + TL_STATS_SIDE_INDEX_FIRST), false, false},
        {"buy Extra1", cellOffset(TL_STATS_BUY + TL_STATS_SIDE_EXTRA1), false, false},
        {"sell Extra2", cellOffset(TL_STATS_SELL + TL_STATS_SIDE_EXTRA2), false, false},
        {"sell IndexStop", cellOffset(TL_STATS_SELL + TL_STATS_SIDE_INDEX_STOP), false, false},
        {"buy ExtraValue", cellOffset(TL_STATS_BUY + TL_STATS_SIDE_EXTRA_VALUE), true, false},
        {"sell Lots", cellOffset(TL_STATS_SELL_LOTS), true, false},
        {"buy LotsStart", cellOffset(TL_STATS_BUY_LOTS_START), true, false},
        {"spare after CountAll", cellOffset(TL_STATS_COUNT_ALL + 1), false, true},
        {"spare in the buy block", cellOffset(TL_STATS_BUY + TL_STATS_SIDE_EXTRA_VALUE - 1), true, true},
        {"spare after buy totals", cellOffset(TL_STATS_BUY_LOTS_START + 2), true, true},
        {"spare at the end", cellOffset(TL_STATS_CELLS - 1), true, true},
    };
    for (const CellChange& change : changes) {
        // Each change is made once in the current record and once in the saved one, as the
        // comparison must notice it from either side.
        for (bool inSaved : {false, true}) {
            std::vector<unsigned char> current(2 * kStatsBytes), saved(2 * kStatsBytes, 0xEE);
            // Set 0 gets a byte pattern, so saving the wrong set would not match the record of set
            // 1.
            for (std::size_t i = 0; i < current.size(); ++i) current[i] = static_cast<unsigned char>(i * 7);
            // Only set 1 is cleared and initialised; the pattern in set 0 stays.
            std::memset(current.data() + kStatsBytes, 0, kStatsBytes);
            initArrays(1, current.data());
            infoArraySave(1, current.data(), saved.data());
            // The copy covers the whole record, spare cells included.
            EXPECT_EQ(std::memcmp(saved.data() + kStatsBytes, current.data() + kStatsBytes, kStatsBytes), 0);
            // Set 0 of the destination keeps its filling, so the save writes only the set it was
            // asked for.
            EXPECT_TRUE(std::all_of(saved.begin(), saved.begin() + kStatsBytes, [](unsigned char b) { return b == 0xEE; }));
            // An assertion, because a changed cell proves nothing unless the records were equal
            // before.
            ASSERT_EQ(isInfoArrayEqual(1, current.data(), saved.data()), 1);

            unsigned char* cell = (inSaved ? saved.data() : current.data()) + kStatsBytes + change.offset;
            if (change.isDouble) {
                const double value = 0.25;
                std::memcpy(cell, &value, sizeof value);
            } else {
                const int32_t value = 3;
                std::memcpy(cell, &value, sizeof value);
            }
            EXPECT_EQ(isInfoArrayEqual(1, current.data(), saved.data()), change.stillEqual ? 1 : 0)
                << change.what << (inSaved ? " in the saved record" : " in the current record");
        }
    }
}

TEST(InfoArray, DoublesCompareNumerically) {
    std::vector<unsigned char> first(kStatsBytes), second(kStatsBytes);
    initArrays(0, first.data());
    initArrays(0, second.data());
    setOrdersLots(0, first.data(), 0, -0.0);
    // -0.0 and 0.0 differ in their sign bit but compare equal as numbers, so a bytewise comparison
    // would give the wrong answer here.
    EXPECT_EQ(isInfoArrayEqual(0, first.data(), second.data()), 1);
    setOrdersLotsStart(0, first.data(), 1, std::numeric_limits<double>::quiet_NaN());
    infoArraySave(0, first.data(), second.data());
    // A NaN is unequal to itself, so even a record just saved counts as changed while it holds
    // one.
    EXPECT_EQ(isInfoArrayEqual(0, first.data(), second.data()), 0);
}

// ---- Listing

struct Listed {
    // A lotsStart of 0.0 makes the stored start lots equal to the lots, since insertion keeps the
    // larger of the two.
    int32_t cmd;
    int32_t tck;
    double lots;
    double open;
    double sl;
    double tp;
    int32_t magic;
    double lotsStart;
};

// BUY 101, SELL 102 (cover level 2, symbol element without text), BUYLIMIT
// 103, SELLLIMIT 104.
OrderBook listedBook() {
    OrderBook book;
    const Listed orders[] = {
        {0, 101, 0.1, 1.1, 1.09, 1.12, 11, 0.2},
        {1, 102, 0.3, 1.2, 1.21, 1.18, 12, 0.0},
        {2, 103, 0.05, 1.05, 0.0, 0.0, 13, 0.0},
        {3, 104, 0.2, 1.25, 0.0, 0.0, 14, 0.0},
    };
    for (const Listed& o : orders)
        book.add({.cmd = o.cmd, .tck = o.tck, .lots = o.lots, .open = o.open, .sl = o.sl, .tp = o.tp, .magic = o.magic,
                  .lotsStart = o.lotsStart});
    // Set after the insertions, because a new order starts with cover index -1.
    setOrderCoverIdx(0, book.table.data(), 1, 2);
    // A null text must print as an empty name, not be read.
    book.symbols[1].text = nullptr;
    return book;
}

std::string listing(OrderBook& book, int32_t cmd, int32_t summaryOnly, const MqlString* symbols, std::size_t cells = 256) {
    // The buffer starts without a terminator, so the listing has to start its own text and not
    // append.
    TextOut out(cells);
    _printArrays(0, book.stats.data(), symbols, book.table.data(), cmd, 0, out.data(), out.size(), summaryOnly);
    return out.text();
}

TEST(PrintArrays, ListsAllOrdersByteForByte) {
    OrderBook book = listedBook();
    // The total is 0.1 + 0.3 + 0.05 + 0.2 = 0.65. Command names are padded to nine characters, so
    // SELLLIMIT touches the ticket. Order 102 has no name but keeps the space before it, and the
    // lots in brackets are the start lots.
    EXPECT_EQ(listing(book, -1, 0, book.symbols.data()),
              " **ALL**  c=4/0.65 | #101@1.10000, #102@1.20000, #103@1.05000, #104@1.25000\n"
              " 0. BUY      #101 S0@1.10000 | sl=1.09000 | tp=1.12000 | lots=0.10 (0.20) | magic=11 | tpIndex=-1\n"
              " 1. SELL     #102 @1.20000 | sl=1.21000 | tp=1.18000 | lots=0.30 (0.30) | magic=12 | tpIndex=2\n"
              " 2. BUYLIMIT #103 S2@1.05000 | sl=0.00000 | tp=0.00000 | lots=0.05 (0.05) | magic=13 | tpIndex=-1\n"
              " 3. SELLLIMIT#104 S3@1.25000 | sl=0.00000 | tp=0.00000 | lots=0.20 (0.20) | magic=14 | tpIndex=-1\n");
}

TEST(PrintArrays, ASideListsItsMarketAndPendingOrdersWithTheSideTotals) {
    OrderBook book = listedBook();
    // The line numbers are slots in the whole set, so they read 1 and 3, not 0 and 1.
    EXPECT_EQ(listing(book, 1, 0, book.symbols.data()),
              "SELL      c= 2/0.50 | #102@1.20000, #104@1.25000\n"
              " 1. SELL     #102 @1.20000 | sl=1.21000 | tp=1.18000 | lots=0.30 (0.30) | magic=12 | tpIndex=2\n"
              " 3. SELLLIMIT#104 S3@1.25000 | sl=0.00000 | tp=0.00000 | lots=0.20 (0.20) | magic=14 | tpIndex=-1\n");
    // Without a symbol array the space before the name goes as well, so the price follows the
    // ticket directly.
    EXPECT_EQ(listing(book, 0, 0, nullptr),
              "BUY       c= 2/0.15 | #101@1.10000, #103@1.05000\n"
              " 0. BUY      #101@1.10000 | sl=1.09000 | tp=1.12000 | lots=0.10 (0.20) | magic=11 | tpIndex=-1\n"
              " 2. BUYLIMIT #103@1.05000 | sl=0.00000 | tp=0.00000 | lots=0.05 (0.05) | magic=13 | tpIndex=-1\n");
}

TEST(PrintArrays, SummaryOnlyIsOneLine) {
    OrderBook book = listedBook();
    struct Case {
        int32_t cmd;
        const char* text;
    };
    // A pending command changes only the heading: command 2 prints BUYLIMIT but still covers the
    // whole buy side, market order 101 included.
    const Case cases[] = {
        {2, "BUYLIMIT  c= 2/0.15 | #101@1.10000, #103@1.05000"},
        {-1, " **ALL**  c=4/0.65 | #101@1.10000, #102@1.20000, #103@1.05000, #104@1.25000"},
        // An invalid command matches no order and shows the sell side's figures.
        {7, " INVALID  c= 2/0.50 | "},
        {-2, " INVALID  c= 2/0.50 | "},
    };
    for (const Case& c : cases) EXPECT_EQ(listing(book, c.cmd, 1, book.symbols.data()), c.text) << c.cmd;
    // The full listing ends its first line with a newline even when no order follows; the summary
    // has none.
    EXPECT_EQ(listing(book, 7, 0, book.symbols.data()), " INVALID  c= 2/0.50 | \n");
    OrderBook empty;
    EXPECT_EQ(listing(empty, -1, 0, empty.symbols.data()), " **ALL**  c=0/0.00 | \n");
}

TEST(PrintArrays, ReplacesTheBufferTextAndCutsAtItsEnd) {
    OrderBook book = listedBook();
    TextOut out(4);
    const char old[] = "old text";
    std::memcpy(out.data(), old, sizeof old);
    _printArrays(0, book.stats.data(), book.symbols.data(), book.table.data(), 2, 0, out.data(), out.size(), 1);
    // Four elements hold 16 bytes, which leaves 15 characters and the terminator, so the text
    // stops right after the slash.
    EXPECT_EQ(out.text(), "BUYLIMIT  c= 2/");
}

TEST(PrintArrays, WritesNothingIntoABufferOfNoElements) {
    OrderBook book = listedBook();
    int32_t untouched[2] = {0x41414141, 0};
    _printArrays(0, book.stats.data(), book.symbols.data(), book.table.data(), -1, 0, untouched, 0, 0);
    EXPECT_EQ(untouched[0], 0x41414141);
    // A null buffer is accepted together with a size of 0.
    _printArrays(0, book.stats.data(), book.symbols.data(), book.table.data(), -1, 0, nullptr, 0, 0);
}

// ---- Risk/reward

struct Market {
    // The figures that a risk/reward ratio depends on. Pending commands may appear too, to show
    // that they are left out.
    int32_t cmd;
    double lots;
    double open;
    double sl;
    double tp;
};

OrderBook bookOf(const std::vector<Market>& orders) {
    OrderBook book;
    // Tickets rise with the position in the list, so entry i lands in slot i.
    int32_t tck = 1;
    for (const Market& o : orders)
        book.add({.cmd = o.cmd, .tck = tck++, .lots = o.lots, .open = o.open, .sl = o.sl, .tp = o.tp});
    return book;
}

std::string summary(OrderBook& book, int32_t cmd) {
    TextOut out(128);
    // getOrderInfo appends to existing text, and a new TextOut has no terminator, so the buffer
    // must be emptied first.
    resetIntBuffer(out.data());
    getOrderInfo(0, book.stats.data(), book.table.data(), out.data(), out.size(), cmd);
    return out.text();
}

struct Params {
    // Room for four pairs of lots and ratio plus one pair of totals. The -9.0 shows which entries
    // were never written.
    std::vector<double> values = std::vector<double>(10, -9.0);
    // Holds the number of pairs from the last call; the next one compares against it, so a test
    // keeps one Params object across calls.
    std::vector<int32_t> count = std::vector<int32_t>(1, 0);

    int32_t update(OrderBook& book, int32_t cmd) {
        return getOrderInfoParams(0, book.stats.data(), book.table.data(), cmd, values.data(), count.data());
    }
};

TEST(RiskReward, RatioOfOneOrder) {
    struct Case {
        const char* what;
        Market order;
        double ratio;
        const char* text;
    };
    // The ratio is reward over risk: for the buy (110 - 100) / (100 - 95) = 2. A stop at 101 makes
    // the risk -1 and the ratio -10. A missing stop or target gives 0, and a target of 0.004
    // counts as missing. Zero risk gives infinity, unless the reward is zero too.
    const Case cases[] = {
        {"buy", {0, 0.5, 100, 95, 110}, 2.0, "\nBUY       orders: Risk/Reward=0.50*1:2.00"},
        {"sell", {1, 0.5, 100, 105, 90}, 2.0, "\nSELL      orders: Risk/Reward=0.50*1:2.00"},
        {"buy with its stop above the open", {0, 0.5, 100, 101, 110}, -10.0, "\nBUY       orders: Risk/Reward=0.50*1:-10.00"},
        {"no stop-loss", {0, 0.5, 100, 0, 110}, 0.0, "\nBUY       orders: Risk/Reward=0.50*1:0.00"},
        {"no take-profit", {0, 0.5, 100, 95, 0.004}, 0.0, "\nBUY       orders: Risk/Reward=0.50*1:0.00"},
        {"stop at the open (no risk)", {0, 0.5, 100, 100, 110}, HUGE_VAL, "\nBUY       orders: Risk/Reward=0.50*1:inf"},
        {"stop and target at the open", {0, 0.5, 100, 100, 100}, 0.0, "\nBUY       orders: Risk/Reward=0.50*1:0.00"},
    };
    for (const Case& c : cases) {
        OrderBook book = bookOf({c.order});
        EXPECT_EQ(summary(book, c.order.cmd), c.text) << c.what;
        Params params;
        EXPECT_EQ(params.update(book, c.order.cmd), 1) << c.what;
        EXPECT_EQ(params.count[0], 1);
        EXPECT_EQ(params.values[0], 0.5);
        EXPECT_EQ(params.values[1], c.ratio) << c.what;
        // A single order has no totals pair, so the entry after its own pair stays unwritten.
        EXPECT_EQ(params.values[2], -9.0) << c.what;
    }
}

// Buys with ratios 2, 1, 3, 4, 0 and 2; lots 1, 1, 1, 1, 2, 2; a buy limit
// and a sell between them.
std::vector<Market> sixBuys() {
    // The buys are in slots 0, 2, 4, 5, 6 and 7. The sixth entry of the first four buys ends the
    // part that other tests keep.
    return {{0, 1, 100, 95, 110}, {2, 5, 100, 95, 200}, {0, 1, 100, 95, 105}, {1, 3, 100, 105, 90},
            {0, 1, 100, 95, 115}, {0, 1, 100, 95, 120}, {0, 2, 100, 0, 120},  {0, 2, 100, 95, 110}};
}

TEST(RiskReward, SummaryShowsFourOrdersAndWeighsThemAll) {
    OrderBook book = bookOf(sixBuys());
    // Four orders are shown, but the weighting uses all six: (2 + 1 + 3 + 4 + 2*0 + 2*2) / 8 =
    // 1.75. The five lots of the buy limit are left out.
    EXPECT_EQ(summary(book, 0),
              "\nBUY       orders: Risk/Reward=1.00*1:2.00, 1.00*1:1.00, 1.00*1:3.00, 1.00*1:4.00 ..."
              "  (Weighted: 8.00*1:1.75)");
    // Every order of the sell side is taken: here the one sell.
    EXPECT_EQ(summary(book, 5), "\nSELLSTOP  orders: Risk/Reward=3.00*1:2.00");
    // Both sides together add the sell with 3 lots and ratio 2: (14 + 6) / 11 = 1.82.
    EXPECT_EQ(summary(book, -1),
              "\n **ALL**  orders: Risk/Reward=1.00*1:2.00, 1.00*1:1.00, 3.00*1:2.00, 1.00*1:3.00 ..."
              "  (Weighted: 11.00*1:1.82)");
}

TEST(RiskReward, SummaryOfExactlyFourAndOfTwo) {
    std::vector<Market> orders = sixBuys();
    // Keeps slots 0 to 5, that is four buys, the buy limit and the sell.
    orders.resize(6);  // four buys
    OrderBook four = bookOf(orders);
    // The dots come as soon as four orders are shown, even when there is no fifth. The weighted
    // ratio is (2 + 1 + 3 + 4) / 4 = 2.5.
    EXPECT_EQ(summary(four, 0),
              "\nBUY       orders: Risk/Reward=1.00*1:2.00, 1.00*1:1.00, 1.00*1:3.00, 1.00*1:4.00 ..."
              "  (Weighted: 4.00*1:2.50)");
    OrderBook two = bookOf({{0, 0.5, 100, 95, 110}, {0, 1.5, 100, 95, 105}});
    // Command 4 picks the heading, while the figures are those of the market buys: (0.5*2 + 1.5*1)
    // / 2 = 1.25.
    EXPECT_EQ(summary(two, 4), "\nBUYSTOP   orders: Risk/Reward=0.50*1:2.00, 1.50*1:1.00  (Weighted: 2.00*1:1.25)");
}

TEST(RiskReward, ZeroTotalLotsWeighToZero) {
    OrderBook book = bookOf({{1, 0.0, 100, 105, 90}, {1, 0.0, 100, 105, 95}});
    // Weighting divides by the total lots, so a total of 0 must give 0.00 and not a NaN.
    EXPECT_EQ(summary(book, 1), "\nSELL      orders: Risk/Reward=0.00*1:2.00, 0.00*1:1.00  (Weighted: 0.00*1:0.00)");
    Params params;
    EXPECT_EQ(params.update(book, 1), 1);
    // After two pairs, entries 4 and 5 hold the total lots and the weighted ratio.
    EXPECT_EQ(params.values[4], 0.0);
    EXPECT_EQ(params.values[5], 0.0);
}

TEST(RiskReward, SummaryIsAppendedAndNothingComesWithoutMarketOrders) {
    OrderBook book = bookOf({{0, 0.5, 100, 95, 110}, {3, 1, 100, 105, 90}});
    TextOut out(32);
    const char before[] = "head";
    // sizeof includes the terminator, which marks where the appended text begins.
    std::memcpy(out.data(), before, sizeof before);
    getOrderInfo(0, book.stats.data(), book.table.data(), out.data(), out.size(), 0);
    EXPECT_EQ(out.text(), "head\nBUY       orders: Risk/Reward=0.50*1:2.00");

    // The sell side holds only a pending order: no byte is written, not even
    // into a buffer without a terminator.
    TextOut full(2, 0x41414141);
    getOrderInfo(0, book.stats.data(), book.table.data(), full.data(), full.size(), 1);
    // Command 9 is invalid and leaves the buffer alone as well.
    getOrderInfo(0, book.stats.data(), book.table.data(), full.data(), full.size(), 9);
    EXPECT_EQ(full.cells, std::vector<int32_t>(2, 0x41414141));

    int32_t untouched[1] = {0x41414141};
    getOrderInfo(0, book.stats.data(), book.table.data(), untouched, 0, 0);
    getOrderInfo(0, book.stats.data(), book.table.data(), nullptr, 0, 0);
    EXPECT_EQ(untouched[0], 0x41414141);
}

TEST(RiskRewardParams, FirstFourOrdersThenTheTotals) {
    OrderBook book = bookOf(sixBuys());
    Params params;
    EXPECT_EQ(params.update(book, 0), 1);
    // The count stops at four, although six buys go into the totals.
    EXPECT_EQ(params.count[0], 4);
    // Four pairs of lots and ratio, then the totals 8 and 1.75 of all six buys.
    EXPECT_EQ(params.values, (std::vector<double>{1, 2, 1, 1, 1, 3, 1, 4, 8, 1.75}));
    // An unchanged book reports no change, the totals entry included.
    EXPECT_EQ(params.update(book, 0), 0);
    EXPECT_EQ(params.update(book, 0), 0);
}

TEST(RiskRewardParams, TwoOrdersKeepTheirTotalsEntryAcrossCalls) {
    OrderBook book = bookOf({{0, 0.5, 100, 95, 110}, {0, 1.5, 100, 95, 105}});
    Params params;
    EXPECT_EQ(params.update(book, 0), 1);
    EXPECT_EQ(params.count[0], 2);
    // The totals follow the last pair directly, at entries 4 and 5 here and not at the fixed end
    // of the array. The last four entries are not written.
    EXPECT_EQ(params.values, (std::vector<double>{0.5, 2, 1.5, 1, 2, 1.25, -9, -9, -9, -9}));
    EXPECT_EQ(params.update(book, 0), 0);

    // A change that rounds to the same figures is no change and stores nothing.
    setOrderLots(0, book.table.data(), 1, 1.501);
    // 1.501 lots round to 1.50, the total 2.001 to 2.00 and the weighted 1.2499 to 1.25, so the
    // figures match at two decimals and the old values stay.
    EXPECT_EQ(params.update(book, 0), 0);
    EXPECT_EQ(params.values[2], 1.5);
    EXPECT_EQ(params.values[4], 2.0);

    // Moving a take-profit changes the order's ratio and the weighted ratio.
    setOrderTP(0, book.table.data(), 1, 110);
    EXPECT_EQ(params.update(book, 0), 1);
    // The second order now earns (110 - 100) / (100 - 95) = 2, like the first, so the weighted
    // ratio becomes 2 too.
    EXPECT_EQ(params.values[3], 2.0);
    // The weighted ratio comes from a sum and a division, so a tiny rounding difference is
    // allowed.
    EXPECT_NEAR(params.values[5], 2.0, 1e-12);
    EXPECT_EQ(params.update(book, 0), 0);
}

TEST(RiskRewardParams, ACountChangeIsAChange) {
    OrderBook book = bookOf({{1, 0.5, 100, 105, 90}, {1, 1.0, 100, 105, 95}});
    Params params;
    ASSERT_EQ(params.update(book, 1), 1);
    ASSERT_EQ(book.removeAt(1), 1);
    // The first pair is the same as before, so the smaller count alone makes this a change.
    EXPECT_EQ(params.update(book, 1), 1);
    EXPECT_EQ(params.count[0], 1);
    EXPECT_EQ(params.values[0], 0.5);
    EXPECT_EQ(params.values[1], 2.0);
    ASSERT_EQ(book.removeAt(0), 1);
    // Going from one order to none is reported once; the next call finds the count already at 0.
    EXPECT_EQ(params.update(book, 1), 1);
    EXPECT_EQ(params.count[0], 0);
    EXPECT_EQ(params.update(book, 1), 0);
}

TEST(RiskRewardParams, PendingOrdersAndOtherSidesAreNotEntered) {
    // A buy limit, a sell and a buy stop: the buy side has orders, but none of them is a market
    // order.
    OrderBook book = bookOf({{2, 0.5, 100, 95, 110}, {1, 0.5, 100, 105, 90}, {4, 1, 1, 0.5, 2}});
    Params params;
    // The count starts at 0 and stays there, so there is no change and no entry is written.
    EXPECT_EQ(params.update(book, 0), 0);
    EXPECT_EQ(params.count[0], 0);
    EXPECT_EQ(params.values, std::vector<double>(10, -9.0));
}

}  // namespace
