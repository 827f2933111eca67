// The trader against a random terminal: random settings (cover plans of
// every size), one or more market rows with the chart's symbol at any index,
// bars, a few lines whose descriptions are random runs of command words and
// numbers (read with _TR_parseParams), a random book and memory; a few ticks
// of trTick, each row answered with a random outcome through trReport, and a
// trForget now and then. Every caller array is a heap block of exactly its
// declared size. Now and then the caller's arrays hold what no terminal or
// trader writes: market cells NaN, infinite, zero or negative, a CountAll or
// a side's count out of range, slots with commands, tickets, lots, prices or
// cover levels out of range, tickets repeated, memory pairs naming no record
// or kind, line and bar cells of any value, a line count beyond the table,
// missing arrays, another set, a negative symbol index, before a tick or
// between a tick and its reports.
//
// Beyond "no crash": a model of the trader's documented ranges, written apart
// from the library, says which calls are refused; trTick refuses (-1, its
// reason in debug) exactly the settings trCheckSettings refuses and the
// arrays the model refuses, and trReport and trForget refuse every call on a
// book the model refuses, changing nothing. On arrays as a terminal and the
// trader write them, trTick writes at most its rows; each row is one the
// trader documents (kind, command, prices of the side, a booked order
// of that command for what is not an open, the command of its reason on a
// line that carries it, a stop loss moved only in the order's favour); a
// pass opens only while the side may take an order and closes every order
// of a side that closes through its signal; cells beyond the rows keep their
// bytes; a failed outcome changes no byte of the book, the
// lines or the memory; a done outcome keeps the book consistent (counts per
// side as the slots' commands say, lot totals, tickets ascending, no ticket
// lost but the one closed) and cuts a command only for a row that spends it;
// every text ends inside its buffer.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "filters/filter_fixture.h"
#include "fuzz_input.h"
#include "tradelib.h"

namespace {

constexpr double kBase = 1.2;
constexpr double kPoint = 0.00001;
constexpr double kUnwritten = -7.5;  // what no action cell holds

template <typename T>
struct HeapArray {
    explicit HeapArray(std::size_t n) : size(n), data(new T[n]()) {}
    std::size_t size;
    std::unique_ptr<T[]> data;
    T* get() { return data.get(); }
    std::size_t bytes() const { return size * sizeof(T); }
    void clear() { std::memset(static_cast<void*>(data.get()), 0, bytes()); }
    const unsigned char* raw() const { return reinterpret_cast<const unsigned char*>(data.get()); }
    void copyTo(std::vector<unsigned char>& out) const { out.assign(raw(), raw() + bytes()); }
    bool same(const std::vector<unsigned char>& image) const {
        return image.size() == bytes() && std::memcmp(image.data(), raw(), bytes()) == 0;
    }
};

bool terminatedInside(const HeapArray<int32_t>& buffer) {
    return buffer.size == 0 || std::memchr(buffer.data.get(), 0, buffer.bytes()) != nullptr;
}

double points(fuzz::FuzzInput& in, int32_t scale) { return kBase + in.take<int8_t>() * scale * kPoint; }

// A description: a few command words, each with up to two numbers, or any bytes.
std::string description(fuzz::FuzzInput& in) {
    if (in.takeIn(0, 7) == 0) return in.takeText(static_cast<std::size_t>(in.takeIn(0, 40)));
    std::string text = in.takeIn(0, 1) == 0 ? "" : "line ";
    const int32_t words = in.takeIn(1, 3);
    for (int32_t w = 0; w < words; ++w) {
        text += getTRCmdStr(in.takeIn(0, TL_TR_KINDS - 1));
        const int32_t numbers = in.takeIn(0, 2);
        if (numbers > 0) text += " " + std::to_string(in.takeIn(0, 60));
        if (numbers > 1) text += ", " + std::to_string(in.takeIn(0, 120));
        text += " ";
    }
    return text;
}

// The caller's side of the trader: every array of exactly its size, kept
// from input to input (large blocks are costly to map afresh) and cleared.
struct Caller {
    // The chart's symbol has row symbolIndex; the array holds that many rows
    // and one more (one row for a negative index), made afresh for each input.
    std::unique_ptr<HeapArray<double>> markets;
    int32_t symbolIndex = 0;
    int32_t set = 0;
    bool stringsGiven = true;
    bool tableGiven = true;
    // Some cell holds what no terminal or trader writes: only the refusals
    // and the memory are checked, not what the trader decides.
    bool corrupted = false;
    HeapArray<double> table{TL_TR_TABLE_DOUBLES};
    HeapArray<MqlString> strings{TL_TR_STRING_ELEMENTS};
    std::vector<std::unique_ptr<char[]>> texts;  // the strings' characters
    int32_t count = 0;
    HeapArray<double> stats{TL_STATS_CELLS};
    HeapArray<double> orders{TL_ORDER_SET_CELLS};
    HeapArray<MqlString> symbols{TL_ORDER_SET_SLOTS};
    HeapArray<double> settings{TL_TS_DOUBLES};
    HeapArray<int32_t> memory{TL_TRADER_MEMORY_INTS};

    // Element `index` of the line strings holds `text` (characters of exactly its length).
    void setString(int32_t index, const std::string& text) {
        auto kept = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(kept.get(), text.c_str(), text.size() + 1);
        strings.data[index] = MqlString{static_cast<int32_t>(std::strlen(kept.get())), kept.get()};
        texts.push_back(std::move(kept));
    }

    void clear() {
        table.clear(), strings.clear(), stats.clear(), orders.clear(), symbols.clear();
        settings.clear(), memory.clear();
        texts.clear();
        count = 0;
        set = 0;
        stringsGiven = tableGiven = true;
        corrupted = false;
    }
    // The chart symbol's row (row 0 for a negative index, which no call reads).
    double* market() const {
        return markets->get() + static_cast<std::ptrdiff_t>(symbolIndex < 0 ? 0 : symbolIndex) * TL_MARKET_ROW;
    }
    const MqlString* lineStrings() const { return stringsGiven ? strings.data.get() : nullptr; }
    double* lineTable() const { return tableGiven ? table.data.get() : nullptr; }
    int32_t all() const { return getOrdersCountAll(0, stats.data.get()); }
    int32_t slotOf(int32_t ticket) const { return indexOfTck(0, stats.data.get(), orders.data.get(), ticket, 0, 1); }
    std::set<int32_t> tickets() const {
        std::set<int32_t> out;
        for (int32_t slot = 0; slot < all(); ++slot) out.insert(getOrderTck(0, orders.data.get(), slot));
        return out;
    }
};

// The bytes of the caller's arrays at one moment, to compare with later.
struct Snapshot {
    std::vector<unsigned char> stats, orders, symbols, table, strings, memory;
    void take(const Caller& c) {
        c.stats.copyTo(stats), c.orders.copyTo(orders), c.symbols.copyTo(symbols);
        c.table.copyTo(table), c.strings.copyTo(strings), c.memory.copyTo(memory);
    }
    bool sameBook(const Caller& c) const { return c.stats.same(stats) && c.orders.same(orders) && c.symbols.same(symbols); }
    bool sameTable(const Caller& c) const { return c.table.same(table); }
    bool sameStrings(const Caller& c) const { return c.strings.same(strings); }
    bool sameMemory(const Caller& c) const { return c.memory.same(memory); }
    // The same but for the failed operations the trader counts.
    bool sameSignals(const Caller& c) const {
        const std::size_t counted = TL_TRADER_RETRY_BAR * sizeof(int32_t);
        return std::memcmp(c.memory.raw(), memory.data(), counted) == 0;
    }
    // Whether operation `kind` of `key` failed too often on the bar of `barTime`, as this memory holds it.
    bool retriesSpent(int32_t barTime, int32_t kind, int32_t key) const {
        const auto cell = [&](int32_t index) {
            int32_t value;
            std::memcpy(&value, memory.data() + static_cast<std::size_t>(index) * sizeof value, sizeof value);
            return value;
        };
        if (cell(TL_TRADER_RETRY_BAR) != barTime) return false;
        for (int32_t slot = 0; slot < TL_TRADER_RETRY_SLOTS; ++slot) {
            const int32_t at = TL_TRADER_RETRIES + slot * TL_TRADER_RETRY_INTS;
            if (cell(at + TL_TRADER_RETRY_KIND) == kind && cell(at + TL_TRADER_RETRY_ORDER) == key &&
                cell(at + TL_TRADER_RETRY_COUNT) >= TL_TRADER_RETRIES_MAX) {
                return true;
            }
        }
        return false;
    }
};

// The book's counters, totals and order agree with its slots.
void checkBook(const Caller& c) {
    const double* orders = c.orders.data.get();
    const int32_t all = c.all();
    fuzz::check(all >= 0 && all <= TL_ORDER_MAX, "the book's count is outside 0..1000");
    int32_t count[2] = {0, 0};
    double lots[2] = {0.0, 0.0};
    double lotsStart[2] = {0.0, 0.0};
    for (int32_t slot = 0; slot < all; ++slot) {
        const int32_t cmd = getOrderCmd(0, orders, slot);
        fuzz::check(cmd >= TL_OP_BUY && cmd <= TL_OP_SELLSTOP, "a slot holds no order command");
        const int32_t side = isCmdBuy(cmd) ? 0 : 1;
        ++count[side];
        lots[side] += getOrderLots(0, orders, slot);
        lotsStart[side] += getOrderLotsStart(0, orders, slot);
        if (slot > 0) {
            fuzz::check(getOrderTck(0, orders, slot - 1) < getOrderTck(0, orders, slot), "tickets not ascending");
        }
    }
    fuzz::check(getOrdersCount(0, c.stats.data.get(), TL_OP_BUY) == count[0], "the buy count is not the slots'");
    fuzz::check(getOrdersCount(0, c.stats.data.get(), TL_OP_SELL) == count[1], "the sell count is not the slots'");
    fuzz::check(count[0] + count[1] == all, "the sides' counts do not add up");
    for (const int32_t side : {0, 1}) {
        const int32_t cmd = side == 0 ? TL_OP_BUY : TL_OP_SELL;
        fuzz::check(std::fabs(getOrdersLots(0, c.stats.data.get(), cmd) - lots[side]) < 1e-6,
                    "a side's lots are not the sum of its slots'");
        fuzz::check(std::fabs(getOrdersLotsStart(0, c.stats.data.get(), cmd) - lotsStart[side]) < 1e-6,
                    "a side's starting lots are not the sum of its slots'");
    }
}

struct Cells {
    double v[TL_ACT_CELLS];
    int32_t whole(int32_t cell) const { return static_cast<int32_t>(v[cell]); }
};

bool wholeIn(double value, double lowest, double highest) {
    return std::isfinite(value) && value == std::floor(value) && value >= lowest && value <= highest;
}

// A row as the trader documents it, against the book and the lines it was decided on.
void checkRow(const Caller& c, const Cells& row) {
    for (const int32_t cell : {TL_ACT_KIND, TL_ACT_CMD, TL_ACT_TICKET, TL_ACT_RECORD, TL_ACT_TREND_KIND, TL_ACT_REASON,
                               TL_ACT_COVER_LEVEL, TL_ACT_CONSUME}) {
        fuzz::check(wholeIn(row.v[cell], -1, INT32_MAX), "a whole-number cell of a row is not whole");
    }
    const int32_t kind = row.whole(TL_ACT_KIND), cmd = row.whole(TL_ACT_CMD), reason = row.whole(TL_ACT_REASON);
    fuzz::check(kind >= TL_ACTION_OPEN && kind <= TL_ACTION_CLOSE_PART, "a row's kind is outside 1..4");
    fuzz::check(cmd == TL_OP_BUY || cmd == TL_OP_SELL, "a row's command is neither buy nor sell");
    fuzz::check(reason >= TL_REASON_START && reason <= TL_REASON_PROFIT_COVER, "a row's reason is outside 1..7");
    const double lots = row.v[TL_ACT_LOTS], price = row.v[TL_ACT_PRICE];
    const double sl = row.v[TL_ACT_SL], tp = row.v[TL_ACT_TP];
    fuzz::check(std::isfinite(lots) && lots > 0.0, "a row's lots are not above 0");
    fuzz::check(std::isfinite(sl) && std::isfinite(tp) && sl >= 0.0 && tp >= 0.0, "a row's stop loss or take profit");
    const double* markets = c.markets->get();
    const int32_t symbol = c.symbolIndex;
    const int32_t record = row.whole(TL_ACT_RECORD), trendKind = row.whole(TL_ACT_TREND_KIND);
    fuzz::check(record >= -1 && record < c.count, "a row's record is not a line of the table");
    fuzz::check((record < 0) == (trendKind < 0), "a row names a line without its command, or a command without its line");
    if (record >= 0) {
        fuzz::check(trendKind < TL_TR_KINDS && isTRCmd(getTRCmds(c.table.data.get(), record), trendKind) == 1,
                    "a row's line does not carry the row's command");
    }
    // Each reason comes from its command of the row's side; the plan from no line.
    const int32_t sell = cmd == TL_OP_SELL ? 1 : 0;
    const int32_t kindOfReason[] = {-2, TL_TR_BUY_START, TL_TR_BUY_REVERSAL, TL_TR_BUY_ADD, TL_TR_BUY_CLOSE_SL,
                                    TL_TR_BUY_TP, TL_TR_BUY_PROFIT_SL, -1};
    const int32_t expectedKind = kindOfReason[reason] < 0 ? kindOfReason[reason] : kindOfReason[reason] + sell;
    fuzz::check(trendKind == expectedKind, "a row's command is not the one of its reason and side");
    const bool spends = reason == TL_REASON_PARTIAL_TP || reason == TL_REASON_PROFIT_SL;
    fuzz::check(row.whole(TL_ACT_CONSUME) == (spends ? 1 : 0), "a row spends a command it should not, or keeps one");
    fuzz::check(row.whole(TL_ACT_COVER_LEVEL) >= -1 && row.whole(TL_ACT_COVER_LEVEL) < TL_COVER_LEVELS,
                "a row's cover level");
    if (kind == TL_ACTION_OPEN) {
        fuzz::check(row.whole(TL_ACT_TICKET) == 0, "an open names a ticket");
        fuzz::check(reason == TL_REASON_START || reason == TL_REASON_REVERSAL || reason == TL_REASON_ADD,
                    "an open for no entry reason");
        fuzz::check(price == getOpeningPrice(symbol, cmd, markets, 0.0, 0), "an open not at Ask or Bid");
        return;
    }
    const int32_t slot = c.slotOf(row.whole(TL_ACT_TICKET));
    fuzz::check(slot >= 0, "a row names a ticket that is not booked");
    const double* orders = c.orders.data.get();
    fuzz::check(getOrderCmd(0, orders, slot) == cmd, "a row's command is not its order's");
    const double orderLots = getOrderLots(0, orders, slot);
    if (kind == TL_ACTION_MODIFY) {
        fuzz::check(price == 0.0, "a modify with a price");
        fuzz::check(reason == TL_REASON_PROFIT_SL || reason == TL_REASON_PROFIT_COVER, "a modify for no stop reason");
        const double before = getOrderSL(0, orders, slot);
        // The stop loss moves only in the order's favour.
        if (before != 0.0) {
            fuzz::check(sl != 0.0 && dCompare(sl, before, 5) * getCmdDirection(cmd) >= 0,
                        "a modify moves the stop loss against the order");
        }
        return;
    }
    fuzz::check(price == getClosingPrice(symbol, cmd, markets), "a close not at Bid or Ask");
    if (kind == TL_ACTION_CLOSE) {
        fuzz::check(lots == orderLots, "a whole close of other lots than the order's");
    } else {
        fuzz::check(dCompare(lots, orderLots, 2) < 0, "a partial close of all the order's lots or more");
        fuzz::check(reason == TL_REASON_PARTIAL_TP || reason == TL_REASON_PROFIT_COVER, "a partial close's reason");
    }
}

// The rows of one pass together: an open only while its side may take one,
// at most one open a side, at most one modify and one close an order; a
// side that closes through its close-stop-loss signal does nothing else with
// its market orders and, unless the rows filled the array, closes them all.
void checkPass(const Caller& c, const HeapArray<double>& actions, int32_t rows, bool full, const Snapshot& before,
               int32_t barTime) {
    int32_t opens[2] = {0, 0};
    bool closingSide[2] = {false, false};
    std::set<std::pair<int32_t, int32_t>> seen;  // (ticket, modify or close)
    std::set<int32_t> closedBySignal;
    // Rows come only from usable settings, whose maximum is a whole number.
    const double maxOrders = c.settings.data[TL_TS_MAX_ORDERS];
    for (int32_t row = 0; row < rows; ++row) {
        Cells cells;
        std::memcpy(cells.v, actions.data.get() + static_cast<std::ptrdiff_t>(row) * TL_ACT_CELLS, sizeof cells.v);
        const int32_t kind = cells.whole(TL_ACT_KIND), cmd = cells.whole(TL_ACT_CMD);
        const int32_t reason = cells.whole(TL_ACT_REASON), ticket = cells.whole(TL_ACT_TICKET);
        if (kind == TL_ACTION_OPEN) {
            const int32_t side = getOrdersCount(0, c.stats.data.get(), cmd);
            fuzz::check(++opens[cmd] == 1, "two opens for one side in a pass");
            fuzz::check(reason == TL_REASON_ADD ? side > 0 && side < maxOrders : side == 0,
                        "an open while its side may not take one");
            continue;
        }
        fuzz::check(seen.insert({ticket, kind == TL_ACTION_MODIFY ? 0 : 1}).second,
                    "two modifies or two closes of one order in a pass");
        if (reason == TL_REASON_CLOSE_SL) {
            closingSide[cmd] = true;
            closedBySignal.insert(ticket);
        }
    }
    for (int32_t slot = 0; slot < c.all(); ++slot) {
        const int32_t cmd = getOrderCmd(0, c.orders.data.get(), slot);
        if ((cmd != TL_OP_BUY && cmd != TL_OP_SELL) || !closingSide[cmd]) continue;
        const int32_t ticket = getOrderTck(0, c.orders.data.get(), slot);
        // A close that failed too often on this bar waits for the next one.
        fuzz::check(full || closedBySignal.count(ticket) == 1 || before.retriesSpent(barTime, TL_ACTION_CLOSE, ticket),
                    "a side closing through its signal keeps an order");
        fuzz::check(seen.count({ticket, 0}) == 0, "a side closing through its signal modifies an order");
    }
}

void buildLines(fuzz::FuzzInput& in, Caller& c, int32_t factor) {
    const int32_t lines = in.takeIn(0, 6);
    for (int32_t pos = 0; pos < lines; ++pos) {
        const bool trend = in.takeIn(0, 3) == 0;
        const double price = points(in, 10);
        const int32_t slope = in.takeIn(-3, 3);
        setTRProperties(c.table.get(), pos, trend ? TL_TR_TYPE_TREND : TL_TR_TYPE_HLINE, 0.0, price, 0.0, price);
        for (int32_t s = 0; s < TL_TR_PRICE_SHIFTS; ++s) setTRPrice(c.table.get(), pos, s, price + slope * s * kPoint);
        c.setString(pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME, "L" + std::to_string(pos));
        c.setString(pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION, description(in));
        HeapArray<int32_t> debug(64), text(64);
        _TR_parseParams(c.strings.get(), c.table.get(), debug.get(), 64, factor, pos, text.get(), 64, TL_TR_ALL_KINDS, 0);
    }
    c.count = lines;
}

void buildBook(fuzz::FuzzInput& in, Caller& c) {
    initArrays(0, c.stats.get());
    int32_t ticket = 1000;
    const int32_t orders = in.takeIn(0, 6);
    for (int32_t n = 0; n < orders; ++n) {
        ticket += in.takeIn(1, 5);
        const int32_t cmd = in.takeIn(0, 9) == 0 ? in.takeIn(2, 5) : in.takeIn(0, 1);
        const double lots = in.takeIn(1, 60) * 0.01;
        const double lotsStart = lots + in.takeIn(0, 40) * 0.01;
        const double open = points(in, 10);
        const double sl = in.takeIn(0, 2) == 0 ? 0.0 : points(in, 20);
        const double tp = in.takeIn(0, 2) == 0 ? 0.0 : points(in, 20);
        const int32_t pos = insertIndexOfTck(0, c.stats.get(), c.orders.get(), ticket, 1);
        insertOrderAt(0, c.stats.get(), c.symbols.get(), c.orders.get(), pos, 0, cmd, ticket, lots, open, 0.0, sl, tp,
                      0.0, 1000000 + n, 0, ticket - in.takeIn(0, 1) * 500, lotsStart);
        setOrderCoverIdx(0, c.orders.get(), pos, in.takeIn(-1, 2));
    }
    updateArrayIndexes(0, c.stats.get(), c.orders.get(), 0);
}

void buildSettings(fuzz::FuzzInput& in, Caller& c) {
    double* s = c.settings.get();
    trSettingsDefaults(s, TL_TS_DOUBLES);
    if (in.takeIn(0, 1) == 0) return;
    s[TL_TS_LOTS] = in.takeIn(0, 60) * 0.005;
    s[TL_TS_DEFAULT_SL] = in.takeIn(0, 400);
    s[TL_TS_DEFAULT_TP] = in.takeIn(0, 400);
    s[TL_TS_PARTIAL_BASE] = in.takeIn(0, 1);
    s[TL_TS_PROFIT_SL_FROM] = in.takeIn(0, 1);
    s[TL_TS_MAX_ORDERS] = in.takeIn(1, 4);
    s[TL_TS_TRADE_REVERSAL] = in.takeIn(0, 1);
    s[TL_TS_TRADE_ADD] = in.takeIn(0, 1);
    s[TL_TS_CLOSE_SL] = in.takeIn(0, 1);
    // A plan of any size up to the table's, each level beyond the one before.
    const int32_t levels = in.takeIn(0, TL_COVER_LEVELS);
    s[TL_TS_COVER_LEVELS] = levels;
    double distance = 0;
    for (int32_t level = 0; level < levels; ++level) {
        double* cells = s + TL_TS_COVER + TL_COVER_LEVEL * level;
        distance += in.takeIn(1, 150);
        cells[TL_COVER_DISTANCE] = distance;
        cells[TL_COVER_SL_SIZE] = in.takeIn(0, 3) == 0 ? 0 : in.takeIn(0, static_cast<int32_t>(distance));
        cells[TL_COVER_TP_SIZE] = in.takeIn(0, 3) == 0 ? in.takeIn(0, 900) : 0;
        cells[TL_COVER_CLOSE_PERCENT] = in.takeIn(0, 2) == 0 ? in.takeIn(0, 100) : 0;
    }
    s[TL_TS_BREAK_BARS] = in.takeIn(1, 8);
    s[TL_TS_PULLBACK_BARS] = in.takeIn(0, 8);
    s[TL_TS_REVERSAL_BARS] = in.takeIn(1, 12);
    s[TL_TS_SEARCH_END] = in.takeIn(-1, 20);
    // Now and then a setting the trader refuses.
    if (in.takeIn(0, 15) == 0) {
        const int32_t cell = in.takeIn(0, TL_TS_COVER + 11);
        s[cell] = in.take<double>();
    }
}

// The bars, oldest first, in a block of exactly their bytes.
// ---- What no terminal or trader writes

double specialDouble(fuzz::FuzzInput& in) {
    static const double kValues[] = {std::nan(""),  -std::nan(""), HUGE_VAL, -HUGE_VAL,   0.0,          -0.0,
                                     -1.0,          1e300,         -1e300,   4.5,         16.0,         15.0,
                                     1e-320,        2147483648.0,  -2147483649.0, 1000001.0, 0.00001, 1.2};
    const int32_t pick = in.takeIn(0, static_cast<int32_t>(std::size(kValues)));
    return pick == static_cast<int32_t>(std::size(kValues)) ? in.take<double>() : kValues[pick];
}

int32_t specialInt(fuzz::FuzzInput& in) {
    static const int32_t kValues[] = {-1, -2, -6, -7, 0, 1, 2, 10, 11, 17, 18, 499, 500, 1000, 1001, 5000, INT_MAX, INT_MIN};
    const int32_t pick = in.takeIn(0, static_cast<int32_t>(std::size(kValues)));
    return pick == static_cast<int32_t>(std::size(kValues)) ? in.take<int32_t>() : kValues[pick];
}

// Now and then a price no terminal's bar holds.
filtertest::BarBlock buildBars(fuzz::FuzzInput& in, Caller& c) {
    std::vector<filtertest::BarRecord> bars(static_cast<std::size_t>(in.takeIn(0, 30)));
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double open = points(in, 5), close = points(in, 5);
        bars[b] = {1568185200u + 3600u * static_cast<uint32_t>(b), open, (open < close ? open : close) - kPoint,
                   (open < close ? close : open) + kPoint, close, 100.0};
        if (in.takeIn(0, 15) == 0) {
            double* prices[] = {&bars[b].open, &bars[b].low, &bars[b].high, &bars[b].close};
            const int32_t which = in.takeIn(0, 3);
            *prices[which] = specialDouble(in);
            c.corrupted = true;
        }
    }
    return filtertest::BarBlock(bars);
}

void quote(fuzz::FuzzInput& in, Caller& c) {
    double* m = c.market();
    m[TL_MARKET_BID] = points(in, 10);
    m[TL_MARKET_ASK] = _NormalizeDouble(m[TL_MARKET_BID] + in.takeIn(0, 30) * kPoint, 5);
}

void setIntCell(double* cells, std::ptrdiff_t cell, int32_t value) { std::memcpy(cells + cell, &value, sizeof value); }

// One cell of the market row, the book or the memory written as no terminal
// or trader would.
void corrupt(fuzz::FuzzInput& in, Caller& c) {
    c.corrupted = true;
    double* slots = c.orders.get();
    const auto slotCell = [&](int32_t slot, int32_t field) {
        return static_cast<std::ptrdiff_t>(slot) * TL_ORDER_SLOT_CELLS + field;
    };
    // Each number is taken in its own statement: the order in which a call's
    // arguments are evaluated is not fixed, and the seeds rely on it.
    switch (in.takeIn(0, 7)) {
        case 0: {
            const int32_t cell = in.takeIn(0, TL_MARKET_ROW - 1);
            c.market()[cell] = specialDouble(in);
            break;
        }
        case 1: setOrdersCountAll(0, c.stats.get(), specialInt(in)); break;
        case 2: {
            const int32_t side = in.takeIn(0, 1);
            setOrdersCount(0, c.stats.get(), side, specialInt(in));
            break;
        }
        case 3: {  // an integer cell of one of the first slots
            static const int32_t kFields[] = {TL_ORDER_TCK, TL_ORDER_CMD, TL_ORDER_COVER_IDX, TL_ORDER_MAGIC};
            const int32_t slot = in.takeIn(0, 7);
            const int32_t field = kFields[in.takeIn(0, 3)];
            setIntCell(slots, slotCell(slot, field), specialInt(in));
            break;
        }
        case 4: {  // a double cell of one of the first slots
            static const int32_t kFields[] = {TL_ORDER_LOTS, TL_ORDER_LOTS_START, TL_ORDER_OPEN, TL_ORDER_SL, TL_ORDER_TP};
            const int32_t slot = in.takeIn(0, 7);
            const int32_t field = kFields[in.takeIn(0, 4)];
            slots[slotCell(slot, field)] = specialDouble(in);
            break;
        }
        case 5: {  // a ticket repeated from the slot before
            const int32_t slot = in.takeIn(1, 7);
            setIntCell(slots, slotCell(slot, TL_ORDER_TCK), getOrderTck(0, slots, slot - 1));
            break;
        }
        case 6: {
            const int32_t index = in.takeIn(0, TL_TRADER_MEMORY_INTS - 1);
            c.memory.data[static_cast<std::size_t>(index)] = specialInt(in);
            break;
        }
        default: {  // any cell of one of the first lines: the filters read whatever it holds
            const int32_t record = in.takeIn(0, 7);
            const int32_t cell = in.takeIn(0, TL_TR_RECORD - 1);
            c.table.data[static_cast<std::size_t>(record) * TL_TR_RECORD + static_cast<std::size_t>(cell)] =
                specialDouble(in);
            break;
        }
    }
}

// ---- The trader's documented ranges, as a caller reads them

bool positive(double value) { return std::isfinite(value) && value > 0.0; }

bool marketUsable(const Caller& c) {
    if (c.symbolIndex < 0) return false;
    const double* m = c.market();
    for (const int32_t cell : {TL_MARKET_ASK, TL_MARKET_BID, TL_MARKET_POINT, TL_MARKET_MINLOT, TL_MARKET_LOTSTEP}) {
        if (!positive(m[cell])) return false;
    }
    return wholeIn(m[TL_MARKET_DIGITS], 0, 15) && wholeIn(m[TL_MARKET_STOPLEVEL], 0, 1000000) &&
           std::isfinite(m[TL_MARKET_MAXLOT]) && (m[TL_MARKET_MAXLOT] == 0 || m[TL_MARKET_MAXLOT] >= m[TL_MARKET_MINLOT]);
}

bool bookUsable(const Caller& c) {
    if (c.set != 0) return false;
    const double* stats = c.stats.data.get();
    const int32_t all = getOrdersCountAll(0, stats);
    if (all < 0 || all > TL_ORDER_MAX) return false;
    const double* orders = c.orders.data.get();
    int32_t before = 0, buys = 0;
    for (int32_t slot = 0; slot < all; ++slot) {
        const int32_t cmd = getOrderCmd(0, orders, slot), ticket = getOrderTck(0, orders, slot);
        if (cmd < TL_OP_BUY || cmd > TL_OP_SELLSTOP || ticket <= before) return false;
        before = ticket;
        buys += cmd % 2 == 0 ? 1 : 0;
        if (cmd > TL_OP_SELL) continue;
        if (!positive(getOrderLots(0, orders, slot)) || !positive(getOrderLotsStart(0, orders, slot)) ||
            !positive(getOrderOpen(0, orders, slot))) {
            return false;
        }
        for (const double level : {getOrderSL(0, orders, slot), getOrderTP(0, orders, slot)}) {
            if (!std::isfinite(level) || level < 0) return false;
        }
        const int32_t cover = getOrderCoverIdx(0, orders, slot);
        if (cover < -1 || cover > TL_COVER_LEVELS - 1) return false;
    }
    return getOrdersCount(0, stats, TL_OP_BUY) == buys && getOrdersCount(0, stats, TL_OP_SELL) == all - buys;
}

bool memoryUsable(const Caller& c) {
    const int32_t* m = c.memory.data.get();
    for (int32_t slot = 0; slot < TL_TRADER_RETRY_SLOTS; ++slot) {
        const int32_t* entry = m + TL_TRADER_RETRIES + slot * TL_TRADER_RETRY_INTS;
        if (entry[TL_TRADER_RETRY_KIND] < 0 || entry[TL_TRADER_RETRY_KIND] > TL_ACTION_CLOSE_PART) return false;
        if (entry[TL_TRADER_RETRY_COUNT] < 0) return false;
    }
    // (first int of the pair, side, entry flag): side -1 for a last-signal pair.
    const int32_t pairs[][3] = {{TL_TRADER_LAST_TREND + TL_LAST_TREND_BUY, -1, 0},
                                {TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL, -1, 0},
                                {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON, 0, 1},
                                {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_OFF, 0, 0},
                                {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_ON, 1, 1},
                                {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF, 1, 0}};
    for (const auto& [first, side, entry] : pairs) {
        const int32_t record = m[first + TL_LAST_TREND_RECORD], kind = m[first + TL_LAST_TREND_KIND];
        if (record < -1 || record >= TL_TR_RECORDS || kind < -1 || kind >= TL_TR_KINDS) return false;
        if (side < 0 || kind == -1) continue;
        const bool fits = entry == 1 ? kind == TL_TR_BUY_START + side || kind == TL_TR_BUY_ADD + side ||
                                           kind == TL_TR_BUY_REVERSAL + side
                                     : kind == TL_TR_BUY_CLOSE_SL + side;
        if (!fits) return false;
    }
    return true;
}

bool tickUsable(const Caller& c, const void* rates, int32_t barCount) {
    if (c.count < 0 || c.count > TL_TR_RECORDS || (c.count > 0 && !c.tableGiven)) return false;
    if (barCount > 0 && rates == nullptr) return false;
    return marketUsable(c) && bookUsable(c) && memoryUsable(c);
}

// The text begins with `prefix`, as far as the buffer holds it.
bool startsWith(const HeapArray<int32_t>& buffer, const char* prefix) {
    if (buffer.size == 0) return true;
    const std::size_t shown = std::min(std::strlen(prefix), buffer.bytes() - 1);
    return std::memcmp(buffer.raw(), prefix, shown) == 0;
}

void markUnclear(Caller& c, int32_t cmd) {
    setFilterCacheValue(c.memory.get() + TL_TRADER_FILTER_CACHE, cmd, 1, TL_TRADER_UNCLEAR_OPEN);
}

// One outcome for row `row` and the checks of what it did; `usable` says
// whether the settings pass. Now and then the book is written wrongly first.
void reportOutcome(fuzz::FuzzInput& in, Caller& c, HeapArray<double>& actions, int32_t rows, int32_t row,
                   int32_t& lastTicket, bool usable) {
    if (in.takeIn(0, 15) == 0) corrupt(in, c);
    Cells cells;
    std::memcpy(cells.v, actions.get() + static_cast<std::ptrdiff_t>(row) * TL_ACT_CELLS, sizeof cells.v);
    const int32_t kind = cells.whole(TL_ACT_KIND), rowTicket = cells.whole(TL_ACT_TICKET);
    const bool reportedDone = in.takeIn(0, 2) != 0;
    int32_t ticket = 0;
    switch (in.takeIn(0, 3)) {
        case 0: ticket = ++lastTicket; break;
        case 1: ticket = rowTicket; break;
        case 2: ticket = in.takeIn(-2, 1040); break;
        default: break;
    }
    const double price = in.takeIn(0, 3) == 0 ? 0.0 : cells.v[TL_ACT_PRICE] + in.take<int8_t>() * kPoint;
    const double lots = in.takeIn(0, 2) == 0 ? cells.v[TL_ACT_LOTS] : in.takeIn(-1, 70) * 0.01;
    HeapArray<int32_t> textOut(static_cast<std::size_t>(in.takeIn(0, 70)));
    HeapArray<int32_t> info(static_cast<std::size_t>(in.takeIn(0, 100)));
    const int32_t error = in.takeIn(0, 5000);
    // A modify that fails with error 1 found the order at its levels already.
    const bool done = reportedDone || (kind == TL_ACTION_MODIFY && error == 1);
    std::memset(textOut.get(), 'x', textOut.bytes());
    std::memset(info.get(), 'x', info.bytes());

    static Snapshot before;
    before.take(c);
    const bool bookRefused = !bookUsable(c);
    // The tickets of a book out of range are not read: its count may lie.
    const std::set<int32_t> ticketsBefore = bookRefused ? std::set<int32_t>{} : c.tickets();
    const int32_t commandsBefore =
        cells.whole(TL_ACT_RECORD) >= 0 ? getTRCmds(c.table.get(), cells.whole(TL_ACT_RECORD)) : 0;
    const int32_t result = trReport(c.set, c.stats.get(), c.symbols.get(), c.orders.get(), c.lineStrings(),
                                    c.lineTable(), c.settings.get(), c.memory.get(), actions.get(), rows, row,
                                    reportedDone ? 1 : 0, ticket, price, lots, 1568300000, error, textOut.get(),
                                    static_cast<int32_t>(textOut.size), info.get(), static_cast<int32_t>(info.size));
    fuzz::check(terminatedInside(info), "trReport's journal is not ended inside its buffer");
    fuzz::check(before.sameStrings(c), "trReport wrote into the line strings");
    if (usable && bookRefused) {
        fuzz::check(result == TL_REPORT_REFUSED && startsWith(info, "trReport: "),
                    "trReport took an outcome on a book out of range");
    }
    if (!done || result == TL_REPORT_REFUSED) {
        fuzz::check(done || result == TL_REPORT_FAILED || result == TL_REPORT_REFUSED,
                    "a failed outcome is not reported as failed");
        fuzz::check(done || result == TL_REPORT_FAILED || bookRefused, "a failed outcome refused on a usable book");
        // An open that failed unclearly holds its side's entries back, and nothing else.
        const bool unclear = result == TL_REPORT_FAILED && kind == TL_ACTION_OPEN &&
                             (error == 2 || error == 6 || error == 128);
        if (unclear) {
            fuzz::check(getFilterCacheValue(c.memory.get() + TL_TRADER_FILTER_CACHE, cells.whole(TL_ACT_CMD), 1) ==
                            TL_TRADER_UNCLEAR_OPEN,
                        "an unclear open does not hold its side back");
            setFilterCacheValue(c.memory.get() + TL_TRADER_FILTER_CACHE, cells.whole(TL_ACT_CMD), 1,
                                getFilterCacheValue(reinterpret_cast<const int32_t*>(before.memory.data()) +
                                                        TL_TRADER_FILTER_CACHE,
                                                    cells.whole(TL_ACT_CMD), 1));
        }
        fuzz::check(before.sameBook(c) && before.sameTable(c) && before.sameSignals(c),
                    "a failed or refused outcome changed the book, the lines or the signals");
        if (result == TL_REPORT_REFUSED) fuzz::check(before.sameMemory(c), "a refused outcome changed the memory");
        if (unclear) markUnclear(c, cells.whole(TL_ACT_CMD));
        return;
    }
    fuzz::check(result == TL_REPORT_DONE || result == TL_REPORT_DONE_TEXT, "a done outcome's result");
    fuzz::check(bookUsable(c), "a done outcome left a book the trader refuses");
    if (c.corrupted) return;
    checkBook(c);
    const std::set<int32_t> ticketsAfter = c.tickets();
    for (const int32_t t : ticketsBefore) {
        fuzz::check(t == rowTicket || ticketsAfter.count(t) == 1, "a done outcome lost an order it did not close");
    }
    for (const int32_t t : ticketsAfter) {
        fuzz::check(ticketsBefore.count(t) == 1 || t == ticket, "a done outcome booked a ticket it was not given");
    }
    if (kind == TL_ACTION_OPEN) fuzz::check(ticketsAfter.count(ticket) == 1, "a done open is not booked");
    if (kind == TL_ACTION_MODIFY) fuzz::check(ticketsAfter == ticketsBefore, "a done modify changed the tickets");
    if (kind == TL_ACTION_CLOSE) fuzz::check(ticketsAfter.count(rowTicket) == 0, "a done close left its order");
    // Only a done open spends the bar's signals.
    if (kind != TL_ACTION_OPEN) {
        fuzz::check(before.sameSignals(c), "a done outcome other than an open changed the signals");
    }
    if (result == TL_REPORT_DONE) {
        fuzz::check(before.sameTable(c), "a done outcome without a new description changed the lines");
        return;
    }
    // The line lost exactly the row's command, and its new description is in textOut.
    fuzz::check(cells.whole(TL_ACT_CONSUME) == 1, "a row that spends no command cut one out of its line");
    const int32_t record = cells.whole(TL_ACT_RECORD);
    fuzz::check(getTRCmds(c.table.get(), record) == (commandsBefore & ~getTRCmd(cells.whole(TL_ACT_TREND_KIND))),
                "the line lost other commands than the row's, or kept it");
    fuzz::check(terminatedInside(textOut), "the new description is not ended inside textOut");
    if (textOut.size > 0 && c.stringsGiven) {
        c.setString(record * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION,
                    std::string(reinterpret_cast<const char*>(textOut.get())));
    }
}

// An outcome for a row the caller made up (any cells), on any set: never a
// fault, and refused on a book out of range.
void reportMadeUpRow(fuzz::FuzzInput& in, Caller& c, bool usable) {
    HeapArray<double> row(TL_ACT_CELLS);
    for (std::size_t cell = 0; cell < row.size; ++cell) {
        row.data[cell] = in.takeIn(0, 3) == 0 ? specialDouble(in) : in.takeIn(-1, 5);
    }
    HeapArray<int32_t> textOut(static_cast<std::size_t>(in.takeIn(0, 70)));
    HeapArray<int32_t> info(static_cast<std::size_t>(in.takeIn(0, 100)));
    static Snapshot before;
    before.take(c);
    const bool bookRefused = !bookUsable(c);
    const int32_t index = in.takeIn(-1, 1);
    const int32_t done = in.takeIn(0, 1);
    const int32_t ticket = in.takeIn(-1, 3000);
    const double price = specialDouble(in);
    const double lots = specialDouble(in);
    const auto time = in.take<int32_t>();
    const auto error = in.take<int32_t>();
    const int32_t result = trReport(c.set, c.stats.get(), c.symbols.get(), c.orders.get(), c.lineStrings(),
                                    c.lineTable(), c.settings.get(), c.memory.get(), row.get(), 1, index, done, ticket,
                                    price, lots, time, error, textOut.get(), static_cast<int32_t>(textOut.size),
                                    info.get(), static_cast<int32_t>(info.size));
    fuzz::check(terminatedInside(info), "trReport's journal is not ended inside its buffer");
    if (usable && bookRefused) {
        fuzz::check(result == TL_REPORT_REFUSED && before.sameBook(c) && before.sameMemory(c),
                    "trReport took a made-up outcome on a book out of range");
    }
    // A book the trader reads stays one it reads, whatever the outcome.
    fuzz::check(bookRefused || bookUsable(c), "trReport left a book the trader refuses");
    // What a made-up outcome booked is no decision of the trader's.
    if (result == TL_REPORT_DONE || result == TL_REPORT_DONE_TEXT) c.corrupted = true;
}

// A ticket out of the book now and then, booked or not; nothing on a book out of range.
void forgetOne(fuzz::FuzzInput& in, Caller& c) {
    const bool usable = bookUsable(c);
    static Snapshot before;
    before.take(c);
    const int32_t all = getOrdersCountAll(0, c.stats.get());
    const bool booked = usable && all > 0 && in.takeIn(0, 3) != 0;
    const std::set<int32_t> tickets = usable ? c.tickets() : std::set<int32_t>{};
    const int32_t ticket = booked ? getOrderTck(0, c.orders.get(), in.takeIn(0, all - 1)) : in.takeIn(-1, 1100);
    const int32_t result = trForget(c.set, c.stats.get(), c.symbols.get(), c.orders.get(), ticket);
    if (!usable) {
        fuzz::check(result == 0 && before.sameBook(c), "trForget took an order out of a book out of range");
        return;
    }
    if (booked) fuzz::check(result == 1, "trForget does not find a booked order");
    if (result == 0) {
        fuzz::check(before.sameBook(c), "trForget changed the book without taking an order");
        return;
    }
    if (c.corrupted) return;
    checkBook(c);
    std::set<int32_t> expected = tickets;
    expected.erase(ticket);
    fuzz::check(c.tickets() == expected, "trForget took other orders than its ticket");
    fuzz::check(trForget(0, c.stats.get(), c.symbols.get(), c.orders.get(), ticket) == 0,
                "trForget finds an order it took out");
}

// The terminal's orders, drawn from the book with what happens behind the
// trader's back (an order gone, a stop moved, the rest of a partial close
// under a new ticket, an order opened by hand or of another magic number),
// now and then with a cell no terminal holds; trReconcile must bring the
// book to them, or refuse exactly what the trader's ranges refuse.
void reconcileWithTerminal(fuzz::FuzzInput& in, Caller& c, bool usable, int32_t& lastTicket) {
    const double magicCell = c.settings.data[TL_TS_MAGIC];
    const int32_t magic = wholeIn(magicCell, INT32_MIN, INT32_MAX) ? static_cast<int32_t>(magicCell) : 0;
    std::vector<std::array<double, TL_TERM_CELLS>> rows;
    const auto add = [&](int32_t ticket, int32_t cmd, double lots, double open, double sl, double tp, int32_t time,
                         int32_t orderMagic, int32_t from) {
        rows.push_back({static_cast<double>(ticket), static_cast<double>(cmd), lots, open, sl, tp,
                        static_cast<double>(time), static_cast<double>(orderMagic), static_cast<double>(from)});
    };
    const bool bookRead = bookUsable(c);
    if (bookRead) {
        const double* orders = c.orders.data.get();
        for (int32_t slot = 0; slot < c.all(); ++slot) {
            const int32_t cmd = getOrderCmd(0, orders, slot);
            if (cmd > TL_OP_SELL) continue;
            const int32_t ticket = getOrderTck(0, orders, slot);
            const double lots = getOrderLots(0, orders, slot), open = getOrderOpen(0, orders, slot);
            const int32_t time = getOrderOpenTime(0, orders, slot);
            switch (in.takeIn(0, 5)) {
                case 0: break;  // gone
                case 1: {       // partly closed by hand: the rest under a new ticket
                    const double rest = _NormalizeDouble(lots / 2, 2);
                    if (rest > 0) add(++lastTicket, cmd, rest, open, 0.0, 0.0, time, magic, in.takeIn(0, 1) * ticket);
                    break;
                }
                case 2: add(ticket, cmd, lots, open, points(in, 30), points(in, 30), time, magic, 0); break;
                default:
                    add(ticket, cmd, lots, open, getOrderSL(0, orders, slot), getOrderTP(0, orders, slot), time, magic, 0);
                    break;
            }
        }
    }
    for (int32_t n = in.takeIn(0, 2); n > 0; --n) {  // opened by hand, or another magic number's
        const int32_t cmd = in.takeIn(0, 5);
        add(++lastTicket, cmd, in.takeIn(1, 50) * 0.01, points(in, 10), 0.0, 0.0, 1568190000, in.takeIn(0, 1) == 0 ? magic : magic ^ 1, 0);
    }
    if (!rows.empty() && in.takeIn(0, 7) == 0) {
        const std::size_t row = static_cast<std::size_t>(in.takeIn(0, static_cast<int32_t>(rows.size()) - 1));
        const int32_t cell = in.takeIn(0, TL_TERM_CELLS - 1);
        rows[row][static_cast<std::size_t>(cell)] = specialDouble(in);
    }
    HeapArray<double> terminal(rows.size() * TL_TERM_CELLS);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::memcpy(terminal.get() + r * TL_TERM_CELLS, rows[r].data(), sizeof(double) * TL_TERM_CELLS);
    }
    HeapArray<int32_t> info(static_cast<std::size_t>(in.takeIn(0, 200)));
    static Snapshot before;
    before.take(c);
    const bool memoryRead = memoryUsable(c);
    const int32_t result = trReconcile(c.set, c.stats.get(), c.symbols.get(), c.orders.get(), c.settings.get(),
                                       c.memory.get(), terminal.get(), static_cast<int32_t>(rows.size()), info.get(),
                                       static_cast<int32_t>(info.size));
    fuzz::check(terminatedInside(info), "trReconcile's text is not ended inside its buffer");
    if (result < 0) {
        fuzz::check(result == -1 && before.sameBook(c) && before.sameMemory(c), "a refused reconciliation changed something");
    }
    if (!usable || !bookRead || !memoryRead || c.set != 0) {
        fuzz::check(usable || result == -1, "trReconcile took refused settings");
        fuzz::check(!usable || result == -1, "trReconcile took a book or memory out of range");
        return;
    }
    // A usable book and memory: refused only for a row no terminal holds.
    std::set<int32_t> live;
    bool rowsValid = true;
    for (const auto& row : rows) {
        const bool valid = wholeIn(row[TL_TERM_TICKET], 1, INT32_MAX) && wholeIn(row[TL_TERM_CMD], 0, 5) &&
                           positive(row[TL_TERM_LOTS]) && positive(row[TL_TERM_OPEN]) &&
                           std::isfinite(row[TL_TERM_SL]) && row[TL_TERM_SL] >= 0 && std::isfinite(row[TL_TERM_TP]) &&
                           row[TL_TERM_TP] >= 0 &&
                           wholeIn(row[TL_TERM_OPEN_TIME], INT32_MIN, INT32_MAX) &&
                           wholeIn(row[TL_TERM_MAGIC], INT32_MIN, INT32_MAX) && wholeIn(row[TL_TERM_FROM], 0, INT32_MAX);
        rowsValid = rowsValid && valid;
        if (valid && row[TL_TERM_MAGIC] == magic && row[TL_TERM_CMD] <= TL_OP_SELL) {
            rowsValid = rowsValid && live.insert(static_cast<int32_t>(row[TL_TERM_TICKET])).second;
        }
    }
    fuzz::check(rowsValid == (result >= 0), "trReconcile refuses exactly the terminal rows no terminal holds");
    if (result < 0) return;
    fuzz::check(bookUsable(c) && memoryUsable(c), "a reconciliation left a book or memory the trader refuses");
    c.corrupted = true;  // orders of the terminal's, no decision of the trader's
    std::set<int32_t> booked;
    for (int32_t slot = 0; slot < c.all(); ++slot) {
        if (getOrderCmd(0, c.orders.get(), slot) <= TL_OP_SELL) booked.insert(getOrderTck(0, c.orders.get(), slot));
    }
    for (const int32_t ticket : booked) fuzz::check(live.count(ticket) == 1, "a reconciled book holds an order the terminal does not");
    if (c.all() < TL_ORDER_MAX) {
        for (const int32_t ticket : live) fuzz::check(booked.count(ticket) == 1, "a terminal order is not booked");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool commandWords = (_TR_init_common(), true);
    (void)commandWords;
    fuzz::FuzzInput in(data, size);
    static Caller& c = *new Caller;
    c.clear();
    // The chart's symbol at any row of the market array, the rows before it
    // holding what the trader must not read.
    c.symbolIndex = in.takeIn(-2, 3);
    const int32_t rows = (c.symbolIndex < 0 ? 1 : c.symbolIndex + 1) + in.takeIn(0, 1);
    c.markets = std::make_unique<HeapArray<double>>(static_cast<std::size_t>(rows) * TL_MARKET_ROW);
    for (std::size_t i = 0; i < c.markets->size; ++i) c.markets->data[i] = std::nan("");
    double* m = c.market();
    m[TL_MARKET_POINT] = kPoint, m[TL_MARKET_DIGITS] = 5, m[TL_MARKET_STOPLEVEL] = in.takeIn(0, 40);
    m[TL_MARKET_MINLOT] = 0.01, m[TL_MARKET_MAXLOT] = 100, m[TL_MARKET_LOTSTEP] = 0.01, m[TL_MARKET_UNUSED] = -99;
    buildSettings(in, c);
    const double factor = c.settings.data[TL_TS_FACTOR];
    buildLines(in, c, wholeIn(factor, 1, 1000) ? static_cast<int32_t>(factor) : 10);
    buildBook(in, c);
    trMemoryReset(c.memory.get(), TL_TRADER_MEMORY_INTS);
    if (in.takeIn(0, 7) == 0) {
        for (std::size_t i = 0; i < c.memory.size; ++i) c.memory.data[i] = in.takeIn(-2, 8);
    }
    const filtertest::BarBlock bars = buildBars(in, c);
    HeapArray<int32_t> refusal(64);
    const bool usable = trCheckSettings(c.settings.get(), refusal.get(), 64) == 1;
    int32_t lastTicket = 2000;

    // Arguments and arrays no terminal hands over.
    const void* rates = bars.data();
    int32_t barCount = bars.count();
    if (in.takeIn(0, 15) == 0) {
        switch (in.takeIn(0, 5)) {
            case 0: c.set = in.takeIn(0, 1) == 0 ? -1 : 1; break;
            case 1: c.count = specialInt(in); break;
            case 2: c.stringsGiven = false; break;
            case 3: c.tableGiven = false; break;
            case 4: rates = nullptr; break;
            default: barCount = in.takeIn(-3, barCount); break;
        }
        c.corrupted = true;
    }
    for (int32_t n = in.takeIn(0, 7) == 0 ? in.takeIn(1, 3) : 0; n > 0; --n) corrupt(in, c);

    const int32_t ticks = in.takeIn(1, 4);
    for (int32_t tick = 0; tick < ticks; ++tick) {
        quote(in, c);
        if (in.takeIn(0, 15) == 0) corrupt(in, c);
        const auto rowsGiven = in.takeIn(0, 9) == 0 ? in.takeIn(0, 3) : TL_ACT_ROWS;
        HeapArray<double> actions(static_cast<std::size_t>(rowsGiven) * TL_ACT_CELLS);
        for (std::size_t i = 0; i < actions.size; ++i) actions.data[i] = kUnwritten;
        HeapArray<int32_t> info(static_cast<std::size_t>(in.takeIn(0, 300)));
        HeapArray<int32_t> debug(static_cast<std::size_t>(in.takeIn(0, 300)));
        std::memset(info.get(), 'x', info.bytes());
        std::memset(debug.get(), 'x', debug.bytes());
        static Snapshot before;
        before.take(c);
        const bool arraysUsable = tickUsable(c, rates, barCount);
        const int32_t result = trTick(rates, barCount, tick == 0 || in.takeIn(0, 3) == 0 ? 1 : 0, c.symbolIndex,
                                      c.markets->get(), c.lineStrings(), c.lineTable(), c.count, c.set, c.stats.get(),
                                      c.orders.get(), c.settings.get(), c.memory.get(), actions.get(), rowsGiven,
                                      info.get(), static_cast<int32_t>(info.size), debug.get(),
                                      static_cast<int32_t>(debug.size));
        fuzz::check(terminatedInside(info) && terminatedInside(debug), "trTick's texts are not ended inside");
        fuzz::check(before.sameBook(c) && before.sameTable(c) && before.sameStrings(c),
                    "trTick changed the book or the lines");
        fuzz::check(usable && arraysUsable ? result >= 0 && result <= rowsGiven : result == -1,
                    "trTick's result is not -1 exactly for refused settings or arrays, or passes the rows given");
        if (usable && !arraysUsable) {
            fuzz::check(startsWith(debug, "trTick: ") && before.sameMemory(c),
                        "a refused tick does not say so in debug, or changed the memory");
        }
        const int32_t written = result > 0 ? result : 0;
        if (!c.corrupted) {
            for (int32_t row = 0; row < written; ++row) {
                Cells cells;
                std::memcpy(cells.v, actions.get() + static_cast<std::ptrdiff_t>(row) * TL_ACT_CELLS, sizeof cells.v);
                checkRow(c, cells);
            }
            const int32_t barTime = rates != nullptr && barCount > 0 ? 1568185200 + 3600 * (barCount - 1) : 0;
            checkPass(c, actions, written, written == rowsGiven, before, barTime);
        }
        for (std::size_t i = static_cast<std::size_t>(written) * TL_ACT_CELLS; i < actions.size; ++i) {
            fuzz::check(actions.data[i] == kUnwritten, "a cell beyond the rows written changed");
        }
        for (int32_t row = 0; row < written; ++row) reportOutcome(in, c, actions, rowsGiven, row, lastTicket, usable);
        if (in.takeIn(0, 7) == 0) reportMadeUpRow(in, c, usable);
        if (in.takeIn(0, 3) == 0) forgetOne(in, c);
        if (in.takeIn(0, 3) == 0) reconcileWithTerminal(in, c, usable, lastTicket);
    }
    return 0;
}
