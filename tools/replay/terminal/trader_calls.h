// The trader's calls as an Expert Advisor makes them, with the arrays it
// keeps for them beside its lines, its bars, its market row and its order
// book: the trader's settings, its memory, its action rows and the text
// buffers its journal and reasons come back in.
#ifndef TRADELIB_REPLAY_TERMINAL_TRADER_CALLS_H
#define TRADELIB_REPLAY_TERMINAL_TRADER_CALLS_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/base/zeroed_array.h"
#include "replay/inputs/settings.h"
#include "replay/terminal/line_records.h"
#include "replay/terminal/market_row.h"
#include "replay/terminal/order_book.h"

namespace replay {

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
    int32_t coverLevel;  // the profit-cover level a done outcome records, -1 none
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
                 const LineRecords& lines, const OrderBook& book);
    Action action(int32_t row) const;

    // trReport of a done outcome of `row`: `ticket` is an open's new ticket
    // (0 otherwise), then the fill's price, lots and time.
    Outcome reportDone(int32_t row, OrderBook& book, LineRecords& lines, int32_t ticket, double price, double lots,
                       int32_t time);
    // trReport of a failed outcome, with the terminal's error code.
    Outcome reportFailed(int32_t row, OrderBook& book, LineRecords& lines, int32_t error);

    // trReconcile with the terminal's open orders of the symbol, `rows` rows
    // of TL_TERM_CELLS doubles: the number of changes (-1 refused), the
    // changes' lines in info().
    int32_t reconcile(OrderBook& book, const std::vector<double>& terminal, int32_t rows);

    // A booked order's part of the trader's state (trOrderState), as an
    // Expert Advisor keeps it in terminal global variables; empty when the
    // order is not booked.
    std::vector<double> orderState(const OrderBook& book, int32_t ticket) const;
    // Gives the state back to the order once it is booked again (trOrderStateSet).
    bool restoreOrderState(OrderBook& book, int32_t ticket, const std::vector<double>& state);

    // The memory and the journal start afresh, as after a restart of the
    // terminal (the settings stay).
    void resetMemory() { api_.trMemoryReset(memory_.data(), TL_TRADER_MEMORY_INTS); }

    std::string info() { return api_.intBufferToString(infoBuffer_.data()); }
    std::string debug() { return api_.intBufferToString(debugBuffer_.data()); }

private:
    Outcome report(int32_t row, OrderBook& book, LineRecords& lines, bool done, int32_t ticket, double price,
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
