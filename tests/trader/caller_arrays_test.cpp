// The trader stays inside the arrays its caller declares, whatever they hold.
// Every array is exactly its declared size, next to a page that faults, so
// that a read outside it stops the test on every target. A cell out of its
// range refuses the call with a line naming it, and nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "trader/guarded_array.h"
#include "tradelib.h"

namespace {

using tradertest::Guard;
using tradertest::GuardedArray;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kTicket = 1001;
constexpr int32_t kTextInts = 256;

// One symbol row of the market array as an Expert Advisor fills it: a
// four-digit quote 200 points above the booked buy's open price, so that the
// first level of the default profit-cover plan is reached.
void fillMarketRow(double* row) {
    row[TL_MARKET_ASK] = 1.09380;
    row[TL_MARKET_BID] = 1.09370;
    row[TL_MARKET_POINT] = 0.0001;
    row[TL_MARKET_DIGITS] = 4;
    row[TL_MARKET_STOPLEVEL] = 0;
    row[TL_MARKET_MINLOT] = 0.01;
    row[TL_MARKET_MAXLOT] = 100;
    row[TL_MARKET_LOTSTEP] = 0.01;
    row[TL_MARKET_UNUSED] = kNaN;
}

struct TraderCaller {
    explicit TraderCaller(int32_t symbolIndex = 0, Guard guard = Guard::After)
        : symbolIndex(symbolIndex), markets(static_cast<std::size_t>(symbolIndex + 1) * TL_MARKET_ROW, guard) {
        _TR_init_common();
        // The other symbols' rows hold what the trader must not read.
        markets.fill(kNaN);
        fillMarketRow(markets.data() + static_cast<std::ptrdiff_t>(symbolIndex) * TL_MARKET_ROW);
        trSettingsDefaults(settings.data(), TL_TS_DOUBLES);
        trMemoryReset(memory.data(), TL_TRADER_MEMORY_INTS);
        initArrays(0, stats.data());
        insertOrderAt(0, stats.data(), symbols.data(), orders.data(), 0, 0, TL_OP_BUY, kTicket, 0.25, 1.07370, 0.0, 0.0,
                      0.0, 0.0, 1568000000, 0, kTicket, 0.25);
        updateArrayIndexes(0, stats.data(), orders.data(), 0);
    }

    int32_t tick() {
        return trTick(nullptr, 0, 1, symbolIndex, markets.data(), strings.data(), table.data(), count, set, stats.data(),
                      orders.data(), settings.data(), memory.data(), actions.data(), TL_ACT_ROWS, info.data(),
                      kTextInts, debug.data(), kTextInts);
    }

    // A modify of the booked buy, as the trader writes one, reported done.
    int32_t reportModify() {
        double* row = actions.data();
        std::fill(row, row + TL_ACT_CELLS, 0.0);
        row[TL_ACT_KIND] = TL_ACTION_MODIFY;
        row[TL_ACT_CMD] = TL_OP_BUY;
        row[TL_ACT_TICKET] = kTicket;
        row[TL_ACT_LOTS] = 0.25;
        row[TL_ACT_SL] = 1.0747;
        row[TL_ACT_RECORD] = -1;
        row[TL_ACT_TREND_KIND] = -1;
        row[TL_ACT_REASON] = TL_REASON_PROFIT_COVER;
        row[TL_ACT_COVER_LEVEL] = 0;
        return trReport(set, stats.data(), symbols.data(), orders.data(), strings.data(), table.data(), settings.data(),
                        memory.data(), actions.data(), TL_ACT_ROWS, 0, 1, 0, 0.0, 0.0, 1568000000, 0, textOut.data(),
                        static_cast<int32_t>(textOut.size()), info.data(), kTextInts);
    }

    int32_t forget() { return trForget(set, stats.data(), symbols.data(), orders.data(), kTicket); }

    std::string infoText() { return intBufferToString(info.data()); }
    std::string debugText() { return intBufferToString(debug.data()); }

    std::vector<unsigned char> bookBytes() const {
        std::vector<unsigned char> bytes(reinterpret_cast<const unsigned char*>(stats.data()),
                                         reinterpret_cast<const unsigned char*>(stats.data() + stats.size()));
        const auto* slots = reinterpret_cast<const unsigned char*>(orders.data());
        bytes.insert(bytes.end(), slots, slots + orders.size() * sizeof(double));
        return bytes;
    }

    double* market() { return markets.data() + static_cast<std::ptrdiff_t>(symbolIndex) * TL_MARKET_ROW; }

    int32_t symbolIndex;
    int32_t count = 0;
    int32_t set = 0;
    GuardedArray<double> markets;
    GuardedArray<double> table{TL_TR_TABLE_DOUBLES};
    GuardedArray<MqlString> strings{TL_TR_STRING_ELEMENTS};
    GuardedArray<double> stats{TL_STATS_CELLS};
    GuardedArray<double> orders{TL_ORDER_SET_CELLS};
    GuardedArray<MqlString> symbols{TL_ORDER_SET_SLOTS};
    GuardedArray<double> settings{TL_TS_DOUBLES};
    GuardedArray<int32_t> memory{TL_TRADER_MEMORY_INTS};
    GuardedArray<double> actions{static_cast<std::size_t>(TL_ACT_ROWS) * TL_ACT_CELLS};
    GuardedArray<int32_t> info{kTextInts};
    GuardedArray<int32_t> debug{kTextInts};
    GuardedArray<int32_t> textOut{64};
};

// A raw 32-bit value into the first 4 bytes of a cell, as the book keeps it.
void setIntCell(double* cells, std::ptrdiff_t cell, int32_t value) { std::memcpy(cells + cell, &value, sizeof value); }
void setSlotInt(TraderCaller& c, int32_t slot, int32_t field, int32_t value) {
    setIntCell(c.orders.data(), static_cast<std::ptrdiff_t>(slot) * TL_ORDER_SLOT_CELLS + field, value);
}
void setSlotDouble(TraderCaller& c, int32_t slot, int32_t field, double value) {
    c.orders[static_cast<std::size_t>(slot) * TL_ORDER_SLOT_CELLS + static_cast<std::size_t>(field)] = value;
}

TEST(TraderCallerArrays, ThePlanIsTheTradersOwnWhateverRowTheSymbolHas) {
    // Level 0 of the default plan: the stop loss to 10 points of profit.
    std::vector<double> first;
    for (const int32_t symbolIndex : {0, 1, 2, 7}) {
        SCOPED_TRACE(symbolIndex);
        TraderCaller c(symbolIndex);
        ASSERT_EQ(c.tick(), 1) << c.debugText();
        const double* row = c.actions.data();
        EXPECT_EQ(row[TL_ACT_KIND], TL_ACTION_MODIFY);
        EXPECT_EQ(row[TL_ACT_TICKET], kTicket);
        EXPECT_DOUBLE_EQ(row[TL_ACT_SL], 1.0747);
        EXPECT_EQ(row[TL_ACT_TP], 0.0);
        EXPECT_EQ(row[TL_ACT_REASON], TL_REASON_PROFIT_COVER);
        EXPECT_EQ(row[TL_ACT_COVER_LEVEL], 0);
        const std::vector<double> cells(row, row + TL_ACT_CELLS);
        if (first.empty()) first = cells;
        EXPECT_EQ(std::memcmp(cells.data(), first.data(), sizeof(double) * TL_ACT_CELLS), 0);
        EXPECT_EQ(c.infoText(),
                  "modify BUY #1001: stop loss 1.07470, take profit 0.00000 (profit cover, level 0)\n");
    }
}

TEST(TraderCallerArrays, ALevelBeyondAShortenedPlanCountsAsReached) {
    for (const int32_t level : {0, 2, TL_COVER_LEVELS - 1}) {
        SCOPED_TRACE(level);
        TraderCaller c;
        c.settings[TL_TS_COVER_LEVELS] = 1;
        setSlotInt(c, 0, TL_ORDER_COVER_IDX, level);
        EXPECT_EQ(c.tick(), 0) << c.debugText();
    }
}

// One cell or argument out of range: what to change, and the refusal's line
// after "<call>: ".
struct Refusal {
    const char* what;
    std::function<void(TraderCaller&)> change;
    std::string line;
    bool book;  // the book is at fault, so trReport and trForget refuse as well
};

std::vector<Refusal> refusals() {
    const auto market = [](int32_t cell, double value) {
        return [cell, value](TraderCaller& c) { c.market()[cell] = value; };
    };
    const auto slotInt = [](int32_t field, int32_t value) {
        return [field, value](TraderCaller& c) { setSlotInt(c, 0, field, value); };
    };
    const auto slotDouble = [](int32_t field, double value) {
        return [field, value](TraderCaller& c) { setSlotDouble(c, 0, field, value); };
    };
    const auto memory = [](int32_t index, int32_t value) {
        return [index, value](TraderCaller& c) { c.memory[static_cast<std::size_t>(index)] = value; };
    };
    const std::string digits = "a whole number from 0 to 15 is needed";
    const std::string above0 = "a number above 0 is needed";
    const std::string cover = "a profit-cover level from -1 (none) to 10 is needed";
    const std::string countAll = "a count from 0 to 1000 is needed";
    return {
        {"Digits NaN", market(TL_MARKET_DIGITS, kNaN), "market row 0 TL_MARKET_DIGITS is nan: " + digits, false},
        {"Digits infinite", market(TL_MARKET_DIGITS, -kInf), "market row 0 TL_MARKET_DIGITS is -inf: " + digits, false},
        {"Digits 16", market(TL_MARKET_DIGITS, 16), "market row 0 TL_MARKET_DIGITS is 16: " + digits, false},
        {"Digits 4.5", market(TL_MARKET_DIGITS, 4.5), "market row 0 TL_MARKET_DIGITS is 4.5: " + digits, false},
        {"Digits -1", market(TL_MARKET_DIGITS, -1), "market row 0 TL_MARKET_DIGITS is -1: " + digits, false},
        {"Ask 0", market(TL_MARKET_ASK, 0), "market row 0 TL_MARKET_ASK is 0: " + above0, false},
        {"Bid NaN", market(TL_MARKET_BID, kNaN), "market row 0 TL_MARKET_BID is nan: " + above0, false},
        {"Point negative", market(TL_MARKET_POINT, -0.0001), "market row 0 TL_MARKET_POINT is -0.0001: " + above0, false},
        {"Point infinite", market(TL_MARKET_POINT, kInf), "market row 0 TL_MARKET_POINT is inf: " + above0, false},
        {"minimum lot 0", market(TL_MARKET_MINLOT, 0), "market row 0 TL_MARKET_MINLOT is 0: " + above0, false},
        {"lot step NaN", market(TL_MARKET_LOTSTEP, kNaN), "market row 0 TL_MARKET_LOTSTEP is nan: " + above0, false},
        {"maximum lot below the minimum", market(TL_MARKET_MAXLOT, 0.001),
         "market row 0 TL_MARKET_MAXLOT is 0.001: 0 (no cap) or a number of at least the minimum lot "
         "(TL_MARKET_MINLOT) is needed",
         false},
        {"maximum lot infinite", market(TL_MARKET_MAXLOT, kInf),
         "market row 0 TL_MARKET_MAXLOT is inf: 0 (no cap) or a number of at least the minimum lot "
         "(TL_MARKET_MINLOT) is needed",
         false},
        {"stop level beyond an int", market(TL_MARKET_STOPLEVEL, 3e9),
         "market row 0 TL_MARKET_STOPLEVEL is 3000000000: a whole number of points from 0 to 1000000 is needed", false},
        {"symbol index -1", [](TraderCaller& c) { c.symbolIndex = -1; }, "symbolIndex is -1: 0 or more is needed",
         false},
        {"symbol index INT_MIN", [](TraderCaller& c) { c.symbolIndex = INT_MIN; },
         "symbolIndex is -2147483648: 0 or more is needed", false},
        {"CountAll 5000", [](TraderCaller& c) { setOrdersCountAll(0, c.stats.data(), 5000); },
         "book TL_STATS_COUNT_ALL is 5000: " + countAll, true},
        {"CountAll INT_MAX", [](TraderCaller& c) { setOrdersCountAll(0, c.stats.data(), INT_MAX); },
         "book TL_STATS_COUNT_ALL is 2147483647: " + countAll, true},
        {"CountAll -1", [](TraderCaller& c) { setOrdersCountAll(0, c.stats.data(), -1); },
         "book TL_STATS_COUNT_ALL is -1: " + countAll, true},
        {"a side's count that is not the slots'", [](TraderCaller& c) { setOrdersCount(0, c.stats.data(), TL_OP_BUY, 0); },
         "book TL_STATS_BUY + TL_STATS_SIDE_COUNT is 0: the side's orders among the slots, 1, are needed", true},
        {"a side's count below 0", [](TraderCaller& c) { setOrdersCount(0, c.stats.data(), TL_OP_SELL, -1); },
         "book TL_STATS_SELL + TL_STATS_SIDE_COUNT is -1: the side's orders among the slots, 0, are needed", true},
        {"cover level -6", slotInt(TL_ORDER_COVER_IDX, -6), "book slot 0 TL_ORDER_COVER_IDX is -6: " + cover, true},
        {"cover level -7", slotInt(TL_ORDER_COVER_IDX, -7), "book slot 0 TL_ORDER_COVER_IDX is -7: " + cover, true},
        {"cover level INT_MIN", slotInt(TL_ORDER_COVER_IDX, INT_MIN),
         "book slot 0 TL_ORDER_COVER_IDX is -2147483648: " + cover, true},
        {"cover level 11", slotInt(TL_ORDER_COVER_IDX, 11), "book slot 0 TL_ORDER_COVER_IDX is 11: " + cover, true},
        {"a command of no order", slotInt(TL_ORDER_CMD, 6),
         "book slot 0 TL_ORDER_CMD is 6: an order command from 0 to 5 is needed", true},
        {"ticket 0", slotInt(TL_ORDER_TCK, 0), "book slot 0 TL_ORDER_TCK is 0: a ticket above 0 is needed", true},
        {"lots NaN", slotDouble(TL_ORDER_LOTS, kNaN), "book slot 0 TL_ORDER_LOTS is nan: " + above0, true},
        {"starting lots 0", slotDouble(TL_ORDER_LOTS_START, 0), "book slot 0 TL_ORDER_LOTS_START is 0: " + above0, true},
        {"open price infinite", slotDouble(TL_ORDER_OPEN, kInf), "book slot 0 TL_ORDER_OPEN is inf: " + above0, true},
        {"stop loss negative", slotDouble(TL_ORDER_SL, -1),
         "book slot 0 TL_ORDER_SL is -1: a price of 0 (none) or above is needed", true},
        {"take profit NaN", slotDouble(TL_ORDER_TP, kNaN),
         "book slot 0 TL_ORDER_TP is nan: a price of 0 (none) or above is needed", true},
        {"set 1", [](TraderCaller& c) { c.set = 1; }, "set is 1: the trader keeps its book in set 0", true},
        {"set -1", [](TraderCaller& c) { c.set = -1; }, "set is -1: the trader keeps its book in set 0", true},
        {"501 lines", [](TraderCaller& c) { c.count = 501; },
         "count is 501: a number of lines from 0 to 500 is needed", false},
        {"-1 lines", [](TraderCaller& c) { c.count = -1; }, "count is -1: a number of lines from 0 to 500 is needed",
         false},
        {"a cached signal's record beyond the table", memory(TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON, 500),
         "memory TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_RECORD is 500: a trend-line record from "
         "-1 (none) to 499 is needed",
         false},
        {"a cached close signal of an entry kind",
         memory(TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_KIND, TL_TR_SELL_START),
         "memory TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_KIND is 1: -1 (none) or a command "
         "kind of the signal's side and flag is needed",
         false},
        {"a last signal of no kind", memory(TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL + TL_LAST_TREND_KIND, 18),
         "memory TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL + TL_LAST_TREND_KIND is 18: a command kind from -1 (none) "
         "to 17 is needed",
         false},
    };
}

TEST(TraderCallerArrays, ACellOutOfRangeRefusesTheCallNamingIt) {
    for (const Refusal& refusal : refusals()) {
        SCOPED_TRACE(refusal.what);
        TraderCaller c;
        refusal.change(c);
        const std::vector<unsigned char> book = c.bookBytes();
        c.actions.fill(-7.5);
        EXPECT_EQ(c.tick(), -1);
        EXPECT_EQ(c.debugText(), "trTick: " + refusal.line + "\n");
        EXPECT_EQ(c.infoText(), "");
        EXPECT_EQ(c.actions[0], -7.5);
        if (!refusal.book) continue;
        EXPECT_EQ(c.reportModify(), TL_REPORT_REFUSED);
        EXPECT_EQ(c.infoText(), "trReport: " + refusal.line + "\n");
        EXPECT_EQ(c.forget(), 0);
        EXPECT_EQ(c.bookBytes(), book);
    }
}

TEST(TraderCallerArrays, AMaximumLotOf0IsNoCap) {
    TraderCaller c;
    c.market()[TL_MARKET_MAXLOT] = 0;
    EXPECT_EQ(c.tick(), 1) << c.debugText();
}

TEST(TraderCallerArrays, TicketsMustAscendForAnOrderToBeFound) {
    TraderCaller c;
    insertOrderAt(0, c.stats.data(), c.symbols.data(), c.orders.data(), 1, 0, TL_OP_SELL, 1002, 0.1, 1.09, 0.0, 0.0,
                  0.0, 0.0, 1568000000, 0, 1002, 0.1);
    ASSERT_EQ(c.tick(), 1) << c.debugText();
    setSlotInt(c, 1, TL_ORDER_TCK, kTicket);
    EXPECT_EQ(c.tick(), -1);
    EXPECT_EQ(c.debugText(),
              "trTick: book slot 1 TL_ORDER_TCK is 1001: a ticket above 0 and above the slot before's is needed\n");
    EXPECT_EQ(c.forget(), 0);
}

TEST(TraderCallerArrays, BarsAndLinesNeedTheirArrays) {
    TraderCaller c;
    c.count = 1;
    EXPECT_EQ(trTick(nullptr, 0, 1, 0, c.markets.data(), c.strings.data(), nullptr, 1, 0, c.stats.data(),
                     c.orders.data(), c.settings.data(), c.memory.data(), c.actions.data(), TL_ACT_ROWS, c.info.data(),
                     kTextInts, c.debug.data(), kTextInts),
              -1);
    EXPECT_EQ(c.debugText(), "trTick: count is 1: lines need the trend-line table\n");
    EXPECT_EQ(trTick(nullptr, 3, 1, 0, c.markets.data(), c.strings.data(), c.table.data(), 0, 0, c.stats.data(),
                     c.orders.data(), c.settings.data(), c.memory.data(), c.actions.data(), TL_ACT_ROWS, c.info.data(),
                     kTextInts, c.debug.data(), kTextInts),
              -1);
    EXPECT_EQ(c.debugText(), "trTick: barCount is 3: bars need the rate array\n");
}

TEST(TraderCallerArrays, ArraysThatStartAtAGuardAreNotReadBefore) {
    TraderCaller c(0, Guard::Before);
    EXPECT_EQ(c.tick(), 1) << c.debugText();
    c.symbolIndex = -1;
    EXPECT_EQ(c.tick(), -1);
}

}  // namespace

namespace {

TEST(TraderCallerArrays, ALevelAtOrBelowZeroIsNone) {
    // A sell 20 points in profit on a cheap two-digit symbol reaches a level
    // whose take profit, 200 points below the open price, lies below 0.
    TraderCaller c;
    double* m = c.market();
    m[TL_MARKET_ASK] = 1.30, m[TL_MARKET_BID] = 1.29, m[TL_MARKET_POINT] = 0.01, m[TL_MARKET_DIGITS] = 2;
    ASSERT_EQ(c.forget(), 1);
    insertOrderAt(0, c.stats.data(), c.symbols.data(), c.orders.data(), 0, 0, TL_OP_SELL, kTicket, 0.1, 1.50, 0.0, 0.0,
                  1.2, 0.0, 1568000000, 0, kTicket, 0.1);
    c.settings[TL_TS_COVER_LEVELS] = 1;
    const double level[TL_COVER_LEVEL] = {20, 0, 200, 0};
    std::copy(std::begin(level), std::end(level), c.settings.data() + TL_TS_COVER);
    EXPECT_EQ(c.tick(), 0) << c.infoText();
    // With a take profit above 0 the level moves it.
    c.settings[TL_TS_COVER + TL_COVER_TP_SIZE] = 100;
    ASSERT_EQ(c.tick(), 1) << c.debugText();
    EXPECT_DOUBLE_EQ(c.actions[TL_ACT_TP], 0.5);
}

TEST(TraderCallerArrays, AReportedRowWithoutLotsOrPriceIsNoTradersRow) {
    for (const int32_t cell : {TL_ACT_LOTS, TL_ACT_PRICE}) {
        SCOPED_TRACE(cell);
        TraderCaller c;
        double* row = c.actions.data();
        std::fill(row, row + TL_ACT_CELLS, 0.0);
        row[TL_ACT_KIND] = TL_ACTION_OPEN;
        row[TL_ACT_LOTS] = 0.1;
        row[TL_ACT_PRICE] = 1.0938;
        row[TL_ACT_RECORD] = row[TL_ACT_TREND_KIND] = row[TL_ACT_COVER_LEVEL] = -1;
        row[TL_ACT_REASON] = TL_REASON_START;
        row[cell] = 0.0;
        const std::vector<unsigned char> book = c.bookBytes();
        EXPECT_EQ(trReport(0, c.stats.data(), c.symbols.data(), c.orders.data(), c.strings.data(), c.table.data(),
                           c.settings.data(), c.memory.data(), row, 1, 0, 1, 2002, 0.0, 0.0, 1568000000, 0,
                           c.textOut.data(), 64, c.info.data(), kTextInts),
                  TL_REPORT_REFUSED);
        EXPECT_EQ(c.infoText(), "trReport: the row holds no action of the trader\n");
        EXPECT_EQ(c.bookBytes(), book);
    }
}

TEST(TraderCallerArrays, ANullStringArrayHoldsEmptyTexts) {
    TraderCaller c;
    setTRProperties(c.table.data(), 0, TL_TR_TYPE_HLINE, 0.0, 1.09, 0.0, 1.09);
    for (int32_t shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) setTRPrice(c.table.data(), 0, shift, 1.09);
    const char description[] = "buySL 5";
    const MqlString strings[TL_TR_STRING_ELEMENTS] = {{0, nullptr}, {7, const_cast<char*>(description)}};
    int32_t debug[64];
    int32_t text[64];
    ASSERT_EQ(_TR_parseParams(strings, c.table.data(), debug, 64, 10, 0, text, 64, TL_TR_ALL_KINDS, 0), 1);
    resetIntBuffer(c.info.data());
    _TR_getTrendLineInfoRaw(0, c.markets.data(), nullptr, c.table.data(), 1, c.info.data(), kTextInts);
    EXPECT_EQ(c.infoText(), "1.09000:  buySL(50)\n");
}

}  // namespace
