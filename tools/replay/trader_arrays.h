// The arrays an Expert Advisor keeps for the trader beside its lines and its
// bars, and the trader's calls that pass them: the symbol's market row, the
// order book (one set of the order table, its counters and the symbol
// array), the trader's settings, its memory, its action rows and the text
// buffers its journal and reasons come back in.
#ifndef TRADELIB_REPLAY_TRADER_ARRAYS_H
#define TRADELIB_REPLAY_TRADER_ARRAYS_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/bar_array.h"
#include "replay/library_api.h"
#include "replay/settings.h"
#include "replay/trend_table.h"
#include "replay/zeroed_array.h"

namespace replay {

// The replay trades one symbol, in row 0 of the market array, and keeps its
// orders in set 0 of the order table.
inline constexpr int32_t kSymbolIndex = 0;
inline constexpr int32_t kOrderSet = 0;

// The symbol's MarketInfo row: Ask, Bid, Point, Digits, stop level, minimum
// lot, maximum lot, lot step and a cell the library does not read. The
// history's prices are Bid prices; Ask lies the spread above.
class MarketRow {
public:
    MarketRow(const LibraryApi& api, const Settings& settings);

    // Quotes `bid`, and Ask the spread above it, rounded to Digits.
    void quote(double bid);

    double bid() const { return cells_[TL_MARKET_BID]; }
    double ask() const { return cells_[TL_MARKET_ASK]; }
    const double* cells() const { return cells_; }

private:
    const LibraryApi& api_;
    double spread_;
    int32_t digits_;
    double cells_[TL_MARKET_ROW];
};

// The order book, changed only by the trader (trReport, trForget); the
// replay writes the symbol of each new order and lists the book.
class OrderBook {
public:
    OrderBook(const LibraryApi& api, const std::string& symbol);
    OrderBook(const OrderBook&) = delete;
    OrderBook& operator=(const OrderBook&) = delete;

    void* stats() { return stats_.data(); }
    const void* stats() const { return stats_.data(); }
    void* orders() { return table_.data(); }
    const void* orders() const { return table_.data(); }
    MqlString* symbols() { return symbols_.data(); }

    // Writes the symbol into the element of the order's slot, as the caller
    // does after a done open.
    void nameSymbol(int32_t ticket);

    // The library's listing of the book (_printArrays) and its risk/reward
    // summary of `cmd`'s side (getOrderInfo).
    std::string listing() const;
    std::string riskReward(int32_t cmd) const;

private:
    const LibraryApi& api_;
    std::string symbol_;
    std::vector<unsigned char> table_;
    std::vector<unsigned char> stats_;
    std::vector<MqlString> symbols_;
};

// One action row as the trader wrote it.
struct Action {
    int32_t kind;    // TL_ACTION_*
    int32_t cmd;     // TL_OP_BUY or TL_OP_SELL
    int32_t ticket;  // 0 for an open
    double lots;
    double price;  // Ask or Bid to fill at; 0 for a modify
    double stopLoss;
    double takeProfit;
    int32_t record;     // the line whose command caused it, -1 none
    int32_t trendKind;  // that command's kind, -1 none
    int32_t reason;     // TL_REASON_*
};

// What the trader made of a reported outcome.
struct Outcome {
    int32_t result;           // TL_REPORT_*
    std::string info;         // its journal text
    std::string description;  // the line's new description, for TL_REPORT_DONE_TEXT
};

class Trader {
public:
    // Takes the settings array and prepares an empty memory.
    Trader(const LibraryApi& api, const Settings& settings);

    // trTick on `barCount` records of the terminal's rate array at `rates`,
    // oldest first, the last one forming; the rows written, -1 when the
    // trader refuses its settings. Its info and debug texts are in info()
    // and debug() until the next call.
    int32_t tick(const void* rates, int32_t barCount, bool newBar, const MarketRow& market,
                 const TrendTable& lines, const OrderBook& book);
    Action action(int32_t row) const;

    // trReport of a done outcome of `row`: `ticket` is an open's new ticket
    // (0 otherwise), then the fill's price, lots and time.
    Outcome reportDone(int32_t row, OrderBook& book, TrendTable& lines, int32_t ticket, double price, double lots,
                       int32_t time);
    // trReport of a failed outcome, with the terminal's error code.
    Outcome reportFailed(int32_t row, OrderBook& book, TrendTable& lines, int32_t error);

    // trForget: the order left the book outside the trader's actions.
    bool forget(OrderBook& book, int32_t ticket);

    std::string info() { return api_.intBufferToString(infoBuffer_.data()); }
    std::string debug() { return api_.intBufferToString(debugBuffer_.data()); }

private:
    Outcome report(int32_t row, OrderBook& book, TrendTable& lines, bool done, int32_t ticket, double price,
                   double lots, int32_t time, int32_t error);

    const LibraryApi& api_;
    std::vector<double> settings_;
    std::vector<int32_t> memory_;
    std::vector<double> actions_;
    ZeroedArray<int32_t> infoBuffer_;
    ZeroedArray<int32_t> debugBuffer_;
    std::vector<int32_t> textOut_;
};

}  // namespace replay

#endif
