// The named constants of the caller array layouts against the library: an
// Expert Advisor that addresses its arrays with them reaches exactly the cells
// that the library's functions read and write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tradelib.h"

namespace {

// Widths and counts that follow from one another.
static_assert(TL_ORDER_SLOT_CELLS * TL_CELL_BYTES == TL_ORDER_SLOT_BYTES);
// The order set is checked twice, once in cells and once in bytes, since a caller may size its
// array in doubles while the library addresses the same memory.
static_assert(TL_ORDER_SET_SLOTS * TL_ORDER_SLOT_CELLS == TL_ORDER_SET_CELLS);
static_assert(TL_ORDER_SET_CELLS * TL_CELL_BYTES == TL_ORDER_SET_BYTES);
// The limit on orders lies below the number of slots, so a full set still leaves at least one slot
// beyond its last order.
static_assert(TL_ORDER_MAX < TL_ORDER_SET_SLOTS);
static_assert(TL_STATS_CELLS * TL_CELL_BYTES == TL_STATS_BYTES);
// The entry count is one above the largest number of orders because a totals entry follows the
// last order; without it a full set would write its totals past the array.
static_assert(TL_RR_ENTRIES * TL_RR_ENTRY == TL_RR_PARAMS && TL_RR_MAX_ORDERS + 1 == TL_RR_ENTRIES);
static_assert(TL_COVER_LEVELS * TL_COVER_LEVEL == TL_COVER_ROW);
static_assert(2 * TL_FILTER_RESULT_RECORD == TL_FILTER_RESULT_CELLS);
static_assert(TL_TR_RECORDS * TL_TR_RECORD == TL_TR_TABLE_DOUBLES);
// A trend-line record keeps two doubles per command kind, so the prices can start only after twice
// the number of kinds. A new kind moves the prices and everything that addresses them.
static_assert(TL_TR_PARAMS + 2 * TL_TR_KINDS == TL_TR_PRICES);
// The price shifts are the last fields of a record, and the next record begins directly after
// them.
static_assert(TL_TR_PRICES + TL_TR_PRICE_SHIFTS == TL_TR_RECORD);
static_assert(TL_TR_RECORDS * TL_TR_STRING_COLUMNS == TL_TR_STRING_ELEMENTS);
static_assert(TL_TR_INFO_ROWS * TL_TR_INFO_ROW == TL_TR_INFO_CELLS);
// The volume is the last field of a bar and takes eight bytes, so the record has no padding at its
// end.
static_assert(TL_BAR_VOLUME + 8 == TL_BAR_BYTES);

// Some cells of a double array hold a 32-bit integer in their first four bytes. Copying the bytes
// reads it without converting the double and without breaking the aliasing rules; reading the cell
// as a number would give an unrelated value.
int32_t intCell(const double* cells, int index) {
    int32_t value;
    std::memcpy(&value, cells + index, sizeof value);
    return value;
}

// Counterpart of intCell. It overwrites the first four bytes only, and the other four keep what
// they held.
void setIntCell(double* cells, int index, int32_t value) { std::memcpy(cells + index, &value, sizeof value); }

// ---- Order commands and command kinds

TEST(CallerLayouts, OrderCommandsAreTheTerminalCodes) {
    struct Case {
        int32_t cmd;
        const char* name;
    };
    // The names are padded with blanks to nine characters, and the comparison covers the blanks
    // too, so text columns built from them stay aligned.
    const Case cases[] = {{TL_OP_BUY, "BUY      "},       {TL_OP_SELL, "SELL     "},    {TL_OP_BUYLIMIT, "BUYLIMIT "},
                          {TL_OP_SELLLIMIT, "SELLLIMIT"}, {TL_OP_BUYSTOP, "BUYSTOP  "}, {TL_OP_SELLSTOP, "SELLSTOP "},
                          {TL_OP_ALL, " **ALL** "}};
    for (const Case& c : cases) EXPECT_STREQ(getCmdStr(c.cmd), c.name) << c.cmd;
}

TEST(CallerLayouts, CommandKindsNameTheirCommands) {
    struct Case {
        int32_t kind;
        const char* name;
    };
    // The final case passes the number of kinds itself as a kind, which is no command, and expects
    // the fallback text instead of a name.
    const Case cases[] = {
        {TL_TR_BUY_START, "buyStart"},
        {TL_TR_SELL_START, "sellStart"},
        {TL_TR_BUY_ADD, "buyAdd"},
        {TL_TR_SELL_ADD, "sellAdd"},
        {TL_TR_BUY_CLOSE_SL, "buyCloseSL"},
        {TL_TR_SELL_CLOSE_SL, "sellCloseSL"},
        {TL_TR_BUY_SL, "buySL"},
        {TL_TR_SELL_SL, "sellSL"},
        {TL_TR_BUY_TP, "buyTP"},
        {TL_TR_SELL_TP, "sellTP"},
        {TL_TR_BUY_PROFIT_SL, "buyProfitSL"},
        {TL_TR_SELL_PROFIT_SL, "sellProfitSL"},
        {TL_TR_BUY_REVERSAL, "buyReversal"},
        {TL_TR_SELL_REVERSAL, "sellReversal"},
        {TL_TR_BUY_STOP, "buyStop"},
        {TL_TR_SELL_STOP, "sellStop"},
        {TL_TR_BUY_LIMIT, "buyLimit"},
        {TL_TR_SELL_LIMIT, "sellLimit"},
        {TL_TR_KINDS, "??"},
    };
    for (const Case& c : cases) EXPECT_STREQ(getTRCmdStr(c.kind), c.name) << c.kind;
}

// ---- Market info and text buffers

TEST(CallerLayouts, MarketInfoFields) {
    constexpr int symbol = 1;
    // Three rows are filled with -7 and only the middle one gets real values, so a getter that
    // picks the wrong row or field returns a number that matches none of the expectations.
    std::vector<double> markets(3 * TL_MARKET_ROW, -7.0);
    double* row = markets.data() + symbol * TL_MARKET_ROW;
    row[TL_MARKET_ASK] = 1.2002;
    row[TL_MARKET_BID] = 1.2000;
    row[TL_MARKET_POINT] = 0.0001;
    row[TL_MARKET_DIGITS] = 4;
    row[TL_MARKET_STOPLEVEL] = 12;
    row[TL_MARKET_MINLOT] = 0.1;
    row[TL_MARKET_MAXLOT] = 5;
    row[TL_MARKET_LOTSTEP] = 0.2;

    // Exact comparison is right here: the getters should hand back the stored double unchanged.
    EXPECT_EQ(getMarketAsk(symbol, markets.data()), 1.2002);
    EXPECT_EQ(getMarketBid(symbol, markets.data()), 1.2000);
    EXPECT_EQ(getMarketPoint(symbol, markets.data()), 0.0001);
    EXPECT_EQ(getMarketPrec(symbol, markets.data()), 4);
    EXPECT_EQ(getMarketStop(symbol, markets.data()), 12.0);
    EXPECT_EQ(adjustLots(symbol, markets.data(), 0.05, 0), 0.0);  // below the minimum
    // The grid runs 0.1, 0.3, 0.5, and 0.45 goes down to 0.3 although 0.5 is nearer. The result
    // must be the double 0.3 itself; a plain 0.1 + 0.2 differs from it in the last bit.
    EXPECT_EQ(adjustLots(symbol, markets.data(), 0.45, 0), 0.3);  // on the grid of 0.2 from 0.1
    // The maximum is returned as it stands even though it is off the grid, whose neighbouring
    // points are 4.9 and 5.1.
    EXPECT_EQ(adjustLots(symbol, markets.data(), 9.0, 0), 5.0);   // the maximum
}

TEST(CallerLayouts, ATextBufferHoldsFourCharactersAnIntLessTheTerminator) {
    int32_t buffer[2] = {};
    // Two integers give 2 * 4 = 8 bytes, one of them for the terminator, so the ten characters are
    // cut to seven and the returned end position is 7. The start position comes from
    // resetIntBuffer, called within the argument list.
    const int32_t end = printToIntBuffer(buffer, 2, resetIntBuffer(buffer), "abcdefghij", -1);
    EXPECT_EQ(end, 2 * TL_TEXT_CHARS_PER_INT - 1);
    EXPECT_STREQ(intBufferToString(buffer), "abcdefg");
}

// ---- Order book

struct Book {
    // One order set as an Expert Advisor would allocate it, in vectors that are never resized, so
    // pointers into them stay valid for the life of the book.
    std::vector<double> table = std::vector<double>(TL_ORDER_SET_CELLS, 0.0);
    std::vector<double> stats = std::vector<double>(TL_STATS_CELLS, 0.0);
    std::vector<MqlString> symbols = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});
    // The members are already zeroed when the constructor body runs, so initArrays works on memory
    // of the full size.
    Book() { initArrays(0, stats.data()); }
    // Inserts into set 0 and derives the arguments the tests do not vary: the close price is the
    // open price plus 0.5 and the start ticket is the ticket less one. Fields that might be
    // confused thus get different values. The result is 1 on success and 0 when the order is
    // refused.
    int32_t insert(int32_t pos, int32_t cmd, int32_t tck, double lots, double open, double sl, double tp,
                   int32_t openTime, double lotsStart) {
        return insertOrderAt(0, stats.data(), symbols.data(), table.data(), pos, 0, cmd, tck, lots, open, open + 0.5,
                             sl, tp, -1.25, openTime, 77, tck - 1, lotsStart);
    }
    const double* slot(int index) const { return table.data() + index * TL_ORDER_SLOT_CELLS; }
};

TEST(CallerLayouts, OrderSlotFields) {
    Book book;
    // A different order goes into slot 0 first, so that a wrong slot width would show up as one
    // order's values appearing in the other.
    ASSERT_EQ(book.insert(0, TL_OP_SELL, 10, 0.1, 1.5, 0, 0, 100, 0), 1);
    ASSERT_EQ(book.insert(1, TL_OP_BUYLIMIT, 20, 0.3, 1.25, 1.2, 1.4, 200, 0.5), 1);
    // The insertion takes neither a close time nor an expiry time, so both are set afterwards
    // through their own functions.
    setOrderCloseTime(0, book.table.data(), 1, 300);
    setOrderExpTime(0, book.table.data(), 1, 400);

    const double* slot = book.slot(1);
    struct IntCase {
        int field;
        int32_t expected;
    };
    // The start ticket is 20 - 1 = 19. The cover index is -1 although the table began with zeros
    // and no argument carries that value: the insertion writes it itself.
    const IntCase ints[] = {{TL_ORDER_TCK, 20},         {TL_ORDER_TCK_START, 19}, {TL_ORDER_CMD, TL_OP_BUYLIMIT},
                            {TL_ORDER_MAGIC, 77},       {TL_ORDER_COVER_IDX, -1}, {TL_ORDER_OPEN_TIME, 200},
                            {TL_ORDER_CLOSE_TIME, 300}, {TL_ORDER_EXP_TIME, 400}};
    for (const IntCase& c : ints) EXPECT_EQ(intCell(slot, c.field), c.expected) << "field " << c.field;
    struct DoubleCase {
        int field;
        double expected;
    };
    // The close price follows from the helper, 1.25 + 0.5 = 1.75. The other values are read back
    // exactly as they were passed.
    const DoubleCase doubles[] = {{TL_ORDER_LOTS, 0.3},   {TL_ORDER_LOTS_START, 0.5}, {TL_ORDER_OPEN, 1.25},
                                  {TL_ORDER_CLOSE, 1.75}, {TL_ORDER_SL, 1.2},         {TL_ORDER_TP, 1.4},
                                  {TL_ORDER_SWAP, -1.25}};
    for (const DoubleCase& c : doubles) EXPECT_EQ(slot[c.field], c.expected) << "field " << c.field;
    // Writing slot 1 and its two times must leave the ticket of slot 0 alone.
    EXPECT_EQ(intCell(book.slot(0), TL_ORDER_TCK), 10);
    // The spare cell keeps the zero the table was created with, so no field written above reaches
    // into it.
    EXPECT_EQ(intCell(slot, TL_ORDER_SPARE), 0);
}

TEST(CallerLayouts, ASetHoldsAtMostTheLargestNumberOfOrders) {
    Book book;
    // The count is set directly instead of inserting that many orders, which leaves room for
    // exactly one more.
    setOrdersCountAll(0, book.stats.data(), TL_ORDER_MAX - 1);
    EXPECT_EQ(book.insert(TL_ORDER_MAX - 1, TL_OP_BUY, 5, 0.1, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(intCell(book.slot(TL_ORDER_MAX - 1), TL_ORDER_TCK), 5);
    // The slot at this position exists in memory, because the set has more slots than the limit,
    // so the refusal comes from the limit on orders and not from the end of the array.
    EXPECT_EQ(book.insert(TL_ORDER_MAX, TL_OP_BUY, 6, 0.1, 1, 0, 0, 0, 0), 0);
}

TEST(CallerLayouts, SetRecordFields) {
    Book book;
    // Two market buys are followed by a sell limit and a sell stop. Two of the four have start
    // lots of zero, which lets the sums below show how a missing value is counted.
    ASSERT_EQ(book.insert(0, TL_OP_BUY, 10, 0.1, 1.5, 0, 0, 100, 0.4), 1);
    ASSERT_EQ(book.insert(1, TL_OP_BUY, 11, 0.2, 1.5, 0, 0, 200, 0), 1);
    ASSERT_EQ(book.insert(2, TL_OP_SELLLIMIT, 12, 0.7, 1.5, 0, 0, 300, 0), 1);
    ASSERT_EQ(book.insert(3, TL_OP_SELLSTOP, 13, 0.5, 1.5, 0, 0, 400, 0.9), 1);
    // The index cells are compared only after this call has gone over the four orders.
    updateArrayIndexes(0, book.stats.data(), book.table.data(), 0);

    const double* stats = book.stats.data();
    struct IntCase {
        int cell;
        int32_t expected;
    };
    // Pending orders count towards their side, so the sell side has two orders. It has no market
    // order, hence -1 for its first index, while its limit and stop orders are found at 2 and 3.
    // An index without an order is -1, because 0 is a valid position.
    const IntCase ints[] = {
        {TL_STATS_COUNT_ALL, 4},
        {TL_STATS_BUY + TL_STATS_SIDE_COUNT, 2},
        {TL_STATS_SELL + TL_STATS_SIDE_COUNT, 2},
        {TL_STATS_BUY + TL_STATS_SIDE_INDEX_FIRST, 0},
        {TL_STATS_BUY + TL_STATS_SIDE_INDEX_LAST, 1},
        {TL_STATS_SELL + TL_STATS_SIDE_INDEX_FIRST, -1},
        {TL_STATS_SELL + TL_STATS_SIDE_INDEX_LIMIT, 2},
        {TL_STATS_SELL + TL_STATS_SIDE_INDEX_STOP, 3},
        {TL_STATS_BUY + TL_STATS_SIDE_INDEX_STOP, -1},
    };
    for (const IntCase& c : ints) EXPECT_EQ(intCell(stats, c.cell), c.expected) << "cell " << c.cell;
    // Tolerant comparison is needed for the lot totals, since sums such as 0.1 + 0.2 are not
    // exactly the double 0.3.
    EXPECT_DOUBLE_EQ(stats[TL_STATS_BUY_LOTS], 0.3);
    // An order with start lots of zero counts with its current lots: 0.4 + 0.2 = 0.6 for the buys,
    // and 0.7 + 0.9 = 1.6 for the sells.
    EXPECT_DOUBLE_EQ(stats[TL_STATS_BUY_LOTS_START], 0.6);
    EXPECT_DOUBLE_EQ(stats[TL_STATS_SELL_LOTS], 1.2);
    EXPECT_DOUBLE_EQ(stats[TL_STATS_SELL_LOTS_START], 1.6);

    // The caller's fields are compared by isInfoArrayEqual; the spare cells are not.
    std::vector<double> saved(TL_STATS_CELLS);
    infoArraySave(0, stats, saved.data());
    const int callers[] = {TL_STATS_BUY + TL_STATS_SIDE_EXTRA1, TL_STATS_SELL + TL_STATS_SIDE_EXTRA2,
                           TL_STATS_BUY + TL_STATS_SIDE_EXTRA_VALUE, TL_STATS_SELL + TL_STATS_SIDE_EXTRA_VALUE};
    for (int cell : callers) {
        // A fresh copy for every cell makes that one cell the only difference, so one field the
        // comparison ignores cannot hide behind another.
        std::vector<double> changed = saved;
        setIntCell(changed.data(), cell, 99);
        EXPECT_EQ(isInfoArrayEqual(0, saved.data(), changed.data()), 0) << "cell " << cell;
    }
    std::vector<double> spare = saved;
    spare[1] = 42;
    spare[TL_STATS_BUY + 7] = 42;
    EXPECT_EQ(isInfoArrayEqual(0, saved.data(), spare.data()), 1);
}

TEST(CallerLayouts, RiskRewardEntries) {
    Book book;
    // The ratio is the distance to the take profit over the distance to the stop loss: (110 - 100)
    // / (100 - 95) = 2.
    ASSERT_EQ(book.insert(0, TL_OP_BUY, 10, 0.1, 100, 95, 110, 100, 0), 1);  // ratio 2
    ASSERT_EQ(book.insert(1, TL_OP_BUY, 11, 0.3, 100, 0, 110, 200, 0), 1);   // no stop loss: ratio 0
    std::vector<double> params(TL_RR_PARAMS, -1.0);
    int32_t entries = 0;
    EXPECT_EQ(getOrderInfoParams(0, book.stats.data(), book.table.data(), TL_OP_BUY, params.data(), &entries), 1);
    // The reported number covers the orders alone. The totals sit at the index equal to this
    // number, so a caller finds them at entry 2.
    EXPECT_EQ(entries, 2);
    EXPECT_DOUBLE_EQ(params[0 * TL_RR_ENTRY + TL_RR_LOTS], 0.1);
    EXPECT_DOUBLE_EQ(params[0 * TL_RR_ENTRY + TL_RR_RATIO], 2.0);
    EXPECT_DOUBLE_EQ(params[1 * TL_RR_ENTRY + TL_RR_LOTS], 0.3);
    EXPECT_DOUBLE_EQ(params[1 * TL_RR_ENTRY + TL_RR_RATIO], 0.0);
    EXPECT_DOUBLE_EQ(params[2 * TL_RR_ENTRY + TL_RR_LOTS], 0.4);  // the totals follow the last order
    // The total ratio is weighted by lots: (0.1 * 2 + 0.3 * 0) / 0.4 = 0.5. An order without a
    // stop loss therefore pulls it down instead of being left out.
    EXPECT_DOUBLE_EQ(params[2 * TL_RR_ENTRY + TL_RR_RATIO], 0.5);
    // Entries behind the totals keep the caller's old content, here -1, so a caller must go by the
    // reported number and not by the array size.
    EXPECT_EQ(params[(TL_RR_ENTRIES - 1) * TL_RR_ENTRY + TL_RR_LOTS], -1.0);
}

// ---- Calendar, profit cover, filter records, indicator buffers

TEST(CallerLayouts, CalendarFields) {
    // Filling with -1 exposes a field that the conversion leaves unwritten, which zeros would hide
    // for the weekday and the daylight saving flag.
    std::vector<int32_t> calendar(TL_TM_FIELDS, -1);
    timeToTM(86400 * 31 + 3661, calendar.data());  // 1970-02-01 01:01:01, a Sunday
    EXPECT_EQ(calendar[TL_TM_SEC], 1);
    EXPECT_EQ(calendar[TL_TM_MIN], 1);
    EXPECT_EQ(calendar[TL_TM_HOUR], 1);
    EXPECT_EQ(calendar[TL_TM_MDAY], 1);
    // Months count from 1 here, unlike the C library's tm, while the year counts from 1900 and the
    // day of the year from 0: 1 February is day 31.
    EXPECT_EQ(calendar[TL_TM_MON], 2);
    EXPECT_EQ(calendar[TL_TM_YEAR], 70);
    EXPECT_EQ(calendar[TL_TM_WDAY], 0);
    EXPECT_EQ(calendar[TL_TM_YDAY], 31);
    EXPECT_EQ(calendar[TL_TM_ISDST], 0);
}

TEST(CallerLayouts, ProfitCoverLevelFields) {
    std::vector<int32_t> cover(2 * TL_COVER_ROW, -1);
    // Level 2 of row 1 is addressed by hand. The -1 around it reveals a getter that uses a wrong
    // row or level width.
    int32_t* level = cover.data() + 1 * TL_COVER_ROW + 2 * TL_COVER_LEVEL;
    level[TL_COVER_DISTANCE] = 30;
    level[TL_COVER_SL_SIZE] = 10;
    level[TL_COVER_TP_SIZE] = 50;
    level[TL_COVER_CLOSE_PERCENT] = 25;
    EXPECT_EQ(getProfitCoverDistance(1, cover.data(), 2), 30);
    EXPECT_EQ(getProfitCoverSLsize(1, cover.data(), 2), 10);
    EXPECT_EQ(getProfitCoverTPsize(1, cover.data(), 2), 50);
    EXPECT_EQ(getProfitCoverClosePercent(1, cover.data(), 2), 25);
    EXPECT_EQ(getProfitCoverDistance(1, cover.data(), TL_COVER_LEVELS - 1), -1);  // the row's last level
}

TEST(CallerLayouts, FilterResultCells) {
    std::vector<double> records(TL_FILTER_RESULT_CELLS, 0.0);
    struct Case {
        int32_t cmd, flag;
        int timeCell, valueCell;
    };
    const Case cases[] = {
        {TL_OP_BUY, 1, TL_FILTER_RESULT_BUY + TL_FILTER_RESULT_TIME_ON,
         TL_FILTER_RESULT_BUY + TL_FILTER_RESULT_VALUE_ON},
        {TL_OP_BUY, 0, TL_FILTER_RESULT_BUY + TL_FILTER_RESULT_TIME_OFF,
         TL_FILTER_RESULT_BUY + TL_FILTER_RESULT_VALUE_OFF},
        {TL_OP_SELL, 1, TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_TIME_ON,
         TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_VALUE_ON},
        {TL_OP_SELL, 0, TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_TIME_OFF,
         TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_VALUE_OFF},
    };
    // Times and values differ by 1 and cases by 10, giving 1000 and 1001, then 1010 and 1011, and
    // so on. A cell mixed up with its neighbour cannot match by chance.
    int32_t stamp = 1000;
    for (const Case& c : cases) {
        setFilterResultTime(records.data(), c.cmd, c.flag, stamp);
        setFilterResultValue(records.data(), c.cmd, c.flag, stamp + 1);
        EXPECT_EQ(intCell(records.data(), c.timeCell), stamp) << c.cmd << "/" << c.flag;
        EXPECT_EQ(intCell(records.data(), c.valueCell), stamp + 1) << c.cmd << "/" << c.flag;
        stamp += 10;
    }
    // The start fields are tested the other way round: the caller writes the cells and the library
    // reads them. Adding the base to the values keeps the two sides apart, so reading the wrong
    // half of the record fails.
    for (int base : {TL_FILTER_RESULT_BUY, TL_FILTER_RESULT_SELL}) {
        const int32_t cmd = base == TL_FILTER_RESULT_BUY ? TL_OP_BUY : TL_OP_SELL;
        // The start type is the only integer among these five cells and must be written as bytes.
        // The prices beside it are ordinary doubles.
        setIntCell(records.data(), base + TL_FILTER_RESULT_START_TYPE, 3 + base);
        records[base + TL_FILTER_RESULT_START_OPEN] = 1.1 + base;
        records[base + TL_FILTER_RESULT_START_SL] = 1.2 + base;
        records[base + TL_FILTER_RESULT_START_TP] = 1.3 + base;
        records[base + TL_FILTER_RESULT_START_TP2] = 1.4 + base;
        EXPECT_EQ(getFilterResultStartType(records.data(), cmd), 3 + base);
        EXPECT_EQ(getFilterResultStartOpen(records.data(), cmd), 1.1 + base);
        EXPECT_EQ(getFilterResultStartSL(records.data(), cmd), 1.2 + base);
        EXPECT_EQ(getFilterResultStartTP(records.data(), cmd), 1.3 + base);
        EXPECT_EQ(getFilterResultStartTP2(records.data(), cmd), 1.4 + base);
    }
}

TEST(CallerLayouts, FilterCacheElements) {
    struct Case {
        int32_t cmd, flag;
        int timeElement, valueElement;
    };
    const Case cases[] = {
        {TL_OP_BUY, 1, TL_FILTER_CACHE_BUY_TIME_ON, TL_FILTER_CACHE_BUY_VALUE_ON},
        {TL_OP_BUY, 0, TL_FILTER_CACHE_BUY_TIME_OFF, TL_FILTER_CACHE_BUY_VALUE_OFF},
        {TL_OP_SELL, 1, TL_FILTER_CACHE_SELL_TIME_ON, TL_FILTER_CACHE_SELL_VALUE_ON},
        {TL_OP_SELL, 0, TL_FILTER_CACHE_SELL_TIME_OFF, TL_FILTER_CACHE_SELL_VALUE_OFF},
    };
    for (const Case& c : cases) {
        // A new cache per case allows the whole array to be compared, which also catches a write
        // to an element other than the two expected.
        std::vector<int32_t> cache(TL_FILTER_CACHE_INTS, 0);
        setFilterCacheTime(cache.data(), c.cmd, c.flag, 500);
        setFilterCacheValue(cache.data(), c.cmd, c.flag, 7);
        std::vector<int32_t> expected(TL_FILTER_CACHE_INTS, 0);
        expected[c.timeElement] = 500;
        expected[c.valueElement] = 7;
        EXPECT_EQ(cache, expected) << c.cmd << "/" << c.flag;
    }
}

TEST(CallerLayouts, IndicatorRows) {
    std::vector<double> buffers(3 * TL_IND_VALUES, 0.0);
    // The last value of the last row must land on the last element of the array, so a row width
    // that is too large or too small shows at once.
    setInd(buffers.data(), 2, TL_IND_VALUES - 1, 4.5);
    EXPECT_EQ(buffers[2 * TL_IND_VALUES + TL_IND_VALUES - 1], 4.5);
    EXPECT_EQ(buffers.back(), 4.5);
}

// ---- Trend-line table, strings and snapshot

struct Lines {
    // A zeroed table is an empty one, since the type of an empty record is 0.
    std::vector<double> table = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    // Owns the characters that the string records point to. The vector is never resized, because
    // moving its elements could leave those pointers dangling.
    std::vector<std::string> texts = std::vector<std::string>(TL_TR_STRING_ELEMENTS);
    // Ask, Bid, Point, Digits, stop level, min lot, max lot, lot step, unused.
    double markets[TL_MARKET_ROW] = {1.2002, 1.2000, 0.0001, 4, 0, 0.01, 100, 0.01, 0};

    // Stores the text first and then points the string record at the stored copy, with the length
    // excluding the terminator. A copied object would still point into the texts of the original,
    // so these objects are built in place and not copied.
    void setText(int record, int column, const std::string& text) {
        std::string& kept = texts[record * TL_TR_STRING_COLUMNS + column];
        kept = text;
        strings[record * TL_TR_STRING_COLUMNS + column] = MqlString{static_cast<int32_t>(kept.size()), kept.data()};
    }
    double* record(int index) { return table.data() + index * TL_TR_RECORD; }
};

TEST(CallerLayouts, TrendLineRecordFields) {
    Lines lines;
    setTRProperties(lines.table.data(), 3, TL_TR_TYPE_TREND, 1000, 1.25, 2000, 1.30);
    addTRCmd(lines.table.data(), 3, TL_TR_SELL_TP);
    setTRParam(lines.table.data(), 3, TL_TR_SELL_TP, TL_TR_PARAM_DISTANCE, 15);
    setTRParam(lines.table.data(), 3, TL_TR_SELL_TP, TL_TR_PARAM_SECOND, 50);
    // The first and the last price shift are set, to pin down both ends of the price block.
    setTRPrice(lines.table.data(), 3, 0, 1.26);
    setTRPrice(lines.table.data(), 3, TL_TR_PRICE_SHIFTS - 1, 1.27);

    const double* record = lines.record(3);
    EXPECT_EQ(record[TL_TR_TYPE], TL_TR_TYPE_TREND);
    // The command field holds the value getTRCmd gives for a kind, not the kind number itself.
    EXPECT_EQ(record[TL_TR_COMMANDS], getTRCmd(TL_TR_SELL_TP));
    EXPECT_EQ(record[TL_TR_TIME1], 1000);
    EXPECT_EQ(record[TL_TR_PRICE1], 1.25);
    EXPECT_EQ(record[TL_TR_TIME2], 2000);
    EXPECT_EQ(record[TL_TR_PRICE2], 1.30);
    // The two parameters of a kind lie side by side, so the kind number is doubled before the
    // parameter's own offset is added.
    EXPECT_EQ(record[TL_TR_PARAMS + 2 * TL_TR_SELL_TP + TL_TR_PARAM_DISTANCE], 15);
    EXPECT_EQ(record[TL_TR_PARAMS + 2 * TL_TR_SELL_TP + TL_TR_PARAM_SECOND], 50);
    EXPECT_EQ(record[TL_TR_PRICES], 1.26);
    EXPECT_EQ(record[TL_TR_RECORD - 1], 1.27);  // the last shift fills the record
    // Record 4 begins right behind the last price of record 3. Its type is still empty, so nothing
    // ran over the end.
    EXPECT_EQ(lines.record(4)[TL_TR_TYPE], TL_TR_TYPE_EMPTY);
}

TEST(CallerLayouts, ATableHoldsItsNumberOfRecords) {
    Lines lines;
    // One record below the limit the insertion succeeds with 1; at the limit it returns 0, even
    // for the first position.
    EXPECT_EQ(_TR_insertEmpty(lines.strings.data(), lines.table.data(), TL_TR_RECORDS - 1, TL_TR_RECORDS - 1), 1);
    EXPECT_EQ(_TR_insertEmpty(lines.strings.data(), lines.table.data(), TL_TR_RECORDS, 0), 0);
}

TEST(CallerLayouts, TrendLineStringColumns) {
    _TR_init_common();
    Lines lines;
    lines.setText(2, TL_TR_STRING_NAME, "Support");
    // The description mixes free text with a command and its distance. Parsing has to tell the two
    // apart.
    lines.setText(2, TL_TR_STRING_DESCRIPTION, "floor buySL 20");
    std::vector<int32_t> debug(256, 0), text(256, 0);
    // With removal off, the parse reads the command from the description into the table;
    // afterwards the record carries exactly the one command.
    EXPECT_EQ(_TR_parseParams(lines.strings.data(), lines.table.data(), debug.data(), 256, 1, 2, text.data(), 256,
                              TL_TR_ALL_KINDS, 0),
              1);
    EXPECT_EQ(getTRCmds(lines.table.data(), 2), getTRCmd(TL_TR_BUY_SL));
    // The same record is parsed again with removal on for one kind. What is left of the
    // description, "floor", goes to the text buffer and the removal is reported in the debug
    // buffer.
    EXPECT_EQ(_TR_parseParams(lines.strings.data(), lines.table.data(), debug.data(), 256, 1, 2, text.data(), 256,
                              TL_TR_BUY_SL, 1),
              1);
    EXPECT_STREQ(intBufferToString(text.data()), "floor");
    // The message contains the line's name, which shows that the name column was read from its own
    // place as well as the description.
    EXPECT_NE(std::string(intBufferToString(debug.data())).find("remove: Support / buySL"), std::string::npos);
}

TEST(CallerLayouts, SnapshotRowFields) {
    Lines lines;
    setTRProperties(lines.table.data(), 0, TL_TR_TYPE_HLINE, 0, 1.2100, 0, 0);
    setTRPrice(lines.table.data(), 0, 0, 1.2100);
    addTRCmd(lines.table.data(), 0, TL_TR_BUY_TP);  // buyTP 1.2100 - 0 points
    setTRProperties(lines.table.data(), 1, TL_TR_TYPE_HLINE, 0, 1.2000, 0, 0);
    setTRPrice(lines.table.data(), 1, 0, 1.2000);
    addTRCmd(lines.table.data(), 1, TL_TR_BUY_START);
    // The entry level is 10 points above the line: 1.2000 + 10 * 0.0001 = 1.2010.
    setTRParam(lines.table.data(), 1, TL_TR_BUY_START, TL_TR_PARAM_DISTANCE, 10);
    setTRParam(lines.table.data(), 1, TL_TR_BUY_START, TL_TR_PARAM_SECOND, 30);

    std::vector<double> rows(TL_TR_INFO_CELLS, 0.0);
    int32_t rowCount = 0;
    EXPECT_EQ(_TR_getTrendlineInfoParams(0, lines.markets, lines.table.data(), 2, TL_OP_BUY, rows.data(), &rowCount),
              1);
    // The count includes row 0, which carries the stop loss and take profit of the side; the entry
    // line follows in row 1.
    EXPECT_EQ(rowCount, 2);
    // No line of the table sets a stop loss, and its cell is 0 in that case.
    EXPECT_EQ(rows[0 * TL_TR_INFO_ROW + TL_TR_INFO_SL], 0.0);
    EXPECT_EQ(rows[0 * TL_TR_INFO_ROW + TL_TR_INFO_TP], 1.21);
    const double* row = rows.data() + 1 * TL_TR_INFO_ROW;
    EXPECT_EQ(intCell(row, TL_TR_INFO_KIND), TL_TR_BUY_START);
    // This is the record's position in the trend-line table, which happens to equal the row number
    // here.
    EXPECT_EQ(intCell(row, TL_TR_INFO_INDEX), 1);
    EXPECT_EQ(row[TL_TR_INFO_LEVEL], 1.201);
    EXPECT_EQ(row[TL_TR_INFO_SECOND], 30.0);
}

// ---- Filters: bars, settings, last-signal pairs, cache list

// Bars by shift (element 0 the bar still forming), written oldest first with
// the byte offsets of the bar record, field after field. The filters read
// open and close only; low, high and volume hold a price far above every
// bar, so that a wrong offset laying one of them over an open or a close
// turns the signals of the tests below into none.
std::vector<unsigned char> barsByShift(const std::vector<std::pair<double, double>>& openClose) {
    std::vector<unsigned char> bytes(openClose.size() * TL_BAR_BYTES);
    for (std::size_t shift = 0; shift < openClose.size(); ++shift) {
        // Shift 0 goes to the end of the block: of six bars, shift 0 is written at record 5 and
        // shift 5 at record 0.
        unsigned char* bar = bytes.data() + (openClose.size() - 1 - shift) * TL_BAR_BYTES;
        // An hour is taken off per shift, so the times rise in the order in which the records lie
        // in memory.
        const uint32_t time = static_cast<uint32_t>(100000 - 3600 * shift);
        const auto [open, close] = openClose[shift];
        const double low = 5.0, high = 5.0, volume = 5.0;
        // Copying bytes works for any offset, even one where a double would not be aligned.
        std::memcpy(bar + TL_BAR_TIME, &time, sizeof time);
        std::memcpy(bar + TL_BAR_OPEN, &open, sizeof open);
        std::memcpy(bar + TL_BAR_LOW, &low, sizeof low);
        std::memcpy(bar + TL_BAR_HIGH, &high, sizeof high);
        std::memcpy(bar + TL_BAR_CLOSE, &close, sizeof close);
        std::memcpy(bar + TL_BAR_VOLUME, &volume, sizeof volume);
    }
    return bytes;
}

struct FilterCall : Lines {
    std::vector<int32_t> settings = std::vector<int32_t>(TL_FILTER_SETTINGS_INTS, 0);
    // The value 7 marks pairs that no filter has written, so a test can tell a side left alone
    // from one that was set.
    std::vector<int32_t> lastTrend = std::vector<int32_t>(TL_LAST_TREND_INTS, 7);
    std::vector<int32_t> info = std::vector<int32_t>(256, 0), debug = std::vector<int32_t>(256, 0);

    // A horizontal line at 1.2000 in record 1 with `kind` 10 points away.
    explicit FilterCall(int32_t kind) {
        // Record 0 stays empty on purpose. A filter that reports record 1 has then found the line,
        // and not merely left an index at zero.
        setTRProperties(table.data(), 1, TL_TR_TYPE_HLINE, 0, 1.2000, 0, 0);
        setTRPrice(table.data(), 1, 0, 1.2000);
        addTRCmd(table.data(), 1, kind);
        setTRParam(table.data(), 1, kind, TL_TR_PARAM_DISTANCE, 10);
        setText(1, TL_TR_STRING_NAME, "L1");
    }
    // The bar count is derived from the byte size, and the two records passed cover the empty one
    // and the line. Both text sizes must equal the lengths of the vectors above, as they bound
    // what may be written.
    int32_t close(const std::vector<unsigned char>& bars, int32_t cmd, int32_t kind) {
        return _TR_filterTrendClose(bars.data(), static_cast<int32_t>(bars.size() / TL_BAR_BYTES), 0, markets,
                                    strings.data(), table.data(), 2, settings.data(), lastTrend.data(), info.data(),
                                    256, debug.data(), 256, cmd, kind, -1);
    }
    std::string debugText() { return intBufferToString(debug.data()); }
};

TEST(CallerLayouts, BarsAndTheLastSignalPairOfEachSide) {
    // Bar 1 closes 12 points beyond the line, bar 2 lies wholly on the near side.
    FilterCall buy(TL_TR_BUY_START);
    // Six bars are enough for these settings; FilterSettingsElements shows that the close filter
    // asks for that many with the same two values.
    buy.settings[TL_FILTER_BREAK_BARS] = 3;
    buy.settings[TL_FILTER_PULLBACK_BARS] = 2;
    // The trigger lies at 1.2000 + 0.0010 = 1.2010. Bar 1 opens below it and closes at 1.2012,
    // while bar 2 stays under the line with 1.1990 and 1.1995.
    const auto buyBars = barsByShift(
        {{1.2010, 1.2011}, {1.2003, 1.2012}, {1.1990, 1.1995}, {1.1990, 1.1991}, {1.1990, 1.1991}, {1.1990, 1.1991}});
    EXPECT_EQ(buy.close(buyBars, TL_OP_BUY, TL_TR_BUY_START), 1) << buy.debugText();
    EXPECT_EQ(buy.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 1);
    EXPECT_EQ(buy.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND], TL_TR_BUY_START);
    // A buy signal must leave the pair of the sell side untouched.
    EXPECT_EQ(buy.lastTrend[TL_LAST_TREND_SELL + TL_LAST_TREND_RECORD], 7);

    FilterCall sell(TL_TR_SELL_START);
    sell.settings = buy.settings;
    // The mirror image: the trigger is 1.1990, bar 1 closes under it at 1.1988, and bar 2 stays
    // above the line.
    const auto sellBars = barsByShift(
        {{1.1990, 1.1989}, {1.1997, 1.1988}, {1.2010, 1.2005}, {1.2010, 1.2009}, {1.2010, 1.2009}, {1.2010, 1.2009}});
    EXPECT_EQ(sell.close(sellBars, TL_OP_SELL, TL_TR_SELL_START), 1) << sell.debugText();
    EXPECT_EQ(sell.lastTrend[TL_LAST_TREND_SELL + TL_LAST_TREND_RECORD], 1);
    EXPECT_EQ(sell.lastTrend[TL_LAST_TREND_SELL + TL_LAST_TREND_KIND], TL_TR_SELL_START);
    EXPECT_EQ(sell.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD], 7);
}

TEST(CallerLayouts, FilterSettingsElements) {
    FilterCall call(TL_TR_BUY_START);
    call.settings[TL_FILTER_BREAK_BARS] = 3;
    call.settings[TL_FILTER_PULLBACK_BARS] = 2;
    call.settings[TL_FILTER_REVERSAL_BARS] = 6;
    // The prices do not matter here, since both filters give up with -1 for want of bars before a
    // signal counts.
    const auto fiveBars = barsByShift(std::vector<std::pair<double, double>>(5, {1.2, 1.2}));
    EXPECT_EQ(call.close(fiveBars, TL_OP_BUY, TL_TR_BUY_START), -1);
    // The number fits 3 + 2 + 1 for the break and pullback bars; the reversal filter's 7 below
    // fits 6 + 1. A setting read from the wrong element would change one of them.
    EXPECT_NE(call.debugText().find("Expected at least: 6\n"), std::string::npos);
    EXPECT_EQ(_TR_filterTrendReversal(fiveBars.data(), 5, 0, call.markets, call.strings.data(), call.table.data(), 2,
                                      call.settings.data(), call.lastTrend.data(), call.info.data(), 256,
                                      call.debug.data(), 256, TL_OP_BUY, -1),
              -1);
    EXPECT_NE(call.debugText().find("Expected at least: 7\n"), std::string::npos);

    // buyStop 10 points above the line, removed once Ask is within 5 points of it.
    FilterCall stop(TL_TR_BUY_STOP);
    stop.settings[TL_FILTER_STOP_REMOVE_POINTS] = 5;
    // The order level is 1.2010, so Ask is 4 points away from it, less than the 5 allowed. The
    // market row belongs to this object, and other tests keep their own Ask.
    stop.markets[TL_MARKET_ASK] = 1.2006;
    EXPECT_EQ(_TR_filterTrendStopOrder(0, stop.markets, stop.strings.data(), stop.table.data(), 2, stop.settings.data(),
                                       stop.lastTrend.data(), stop.debug.data(), 256, TL_OP_BUY, 0),
              1.0);
    // The setting is given in points and turned into a price: 5 * 0.0001 = 0.00050.
    EXPECT_NE(stop.debugText().find("removeDistance=0.00050"), std::string::npos) << stop.debugText();
}

TEST(CallerLayouts, TrendCacheListPairs) {
    struct Case {
        int32_t cmd, flag;
        int pair, lastTrendPair;
    };
    const Case cases[] = {
        {TL_OP_BUY, 1, TL_TREND_CACHE_BUY_ON, TL_LAST_TREND_BUY},
        {TL_OP_BUY, 0, TL_TREND_CACHE_BUY_OFF, TL_LAST_TREND_BUY},
        {TL_OP_SELL, 1, TL_TREND_CACHE_SELL_ON, TL_LAST_TREND_SELL},
        {TL_OP_SELL, 0, TL_TREND_CACHE_SELL_OFF, TL_LAST_TREND_SELL},
    };
    for (const Case& c : cases) {
        // Four different numbers show which pair and which half of it was copied. The flag selects
        // the target pair only; the source depends on the side alone.
        const int32_t lastTrend[TL_LAST_TREND_INTS] = {1, 2, 3, 4};
        std::vector<int32_t> list(TL_TREND_CACHE_INTS, 0);
        _TR_saveFilterCacheTrendlineLst(list.data(), c.cmd, c.flag, lastTrend);
        std::vector<int32_t> expected(TL_TREND_CACHE_INTS, 0);
        expected[c.pair + TL_LAST_TREND_RECORD] = lastTrend[c.lastTrendPair + TL_LAST_TREND_RECORD];
        expected[c.pair + TL_LAST_TREND_KIND] = lastTrend[c.lastTrendPair + TL_LAST_TREND_KIND];
        // Comparing the whole list also proves that the other three pairs stay at zero.
        EXPECT_EQ(list, expected) << c.cmd << "/" << c.flag;
    }
}

}  // namespace
