#include "replay/terminal/trader_calls.h"

#include <stdexcept>

namespace replay {

namespace {

constexpr int32_t kInfoInts = 16384;
constexpr int32_t kDebugInts = 65536;
// A line's description as the trader cuts it, never longer than it was.
constexpr int32_t kDescriptionInts = 4096;
// Room for a modify and a close of every order a set holds, beside the
// opens, so that no action of a tick is left out however many orders the
// settings allow.
constexpr int32_t kActionRows = TL_ACT_ROWS + 2 * TL_ORDER_MAX;

double actionCell(const std::vector<double>& actions, int32_t row, int32_t field) {
    return actions[static_cast<std::size_t>(row) * TL_ACT_CELLS + static_cast<std::size_t>(field)];
}

}  // namespace

Trader::Trader(const LibraryApi& api, const Settings& settings)
    : api_(api),
      settings_(settings.trader.begin(), settings.trader.end()),
      memory_(TL_TRADER_MEMORY_INTS, 0),
      actions_(static_cast<std::size_t>(kActionRows) * TL_ACT_CELLS, 0.0),
      infoBuffer_(kInfoInts),
      debugBuffer_(kDebugInts),
      textOut_(kDescriptionInts, 0) {
    api_.trMemoryReset(memory_.data(), TL_TRADER_MEMORY_INTS);
}

int32_t Trader::tick(const void* rates, int32_t barCount, bool newBar, const MarketRow& market,
                     const LineRecords& lines, const OrderBook& book) {
    const int32_t rows = api_.trTick(rates, barCount, newBar ? 1 : 0, kSymbolIndex, market.cells(),
                                     lines.strings(), lines.table(), lines.count(), kOrderSet, book.stats(),
                                     book.orders(), settings_.data(), memory_.data(), actions_.data(), kActionRows,
                                     infoBuffer_.data(), kInfoInts, debugBuffer_.data(), kDebugInts);
    return rows;
}

Action Trader::action(int32_t row) const {
    const auto whole = [&](int32_t field) { return static_cast<int32_t>(actionCell(actions_, row, field)); };
    const auto value = [&](int32_t field) { return actionCell(actions_, row, field); };
    return Action{whole(TL_ACT_KIND),   whole(TL_ACT_CMD), whole(TL_ACT_TICKET),       value(TL_ACT_LOTS),
                  value(TL_ACT_PRICE),  value(TL_ACT_SL),  value(TL_ACT_TP),           whole(TL_ACT_RECORD),
                  whole(TL_ACT_TREND_KIND), whole(TL_ACT_REASON), whole(TL_ACT_COVER_LEVEL)};
}

Outcome Trader::report(int32_t row, OrderBook& book, LineRecords& lines, bool done, int32_t ticket, double price,
                       double lots, int32_t time, int32_t error) {
    api_.resetIntBuffer(textOut_.data());
    Outcome outcome;
    outcome.result = api_.trReport(kOrderSet, book.stats(), book.symbols(), book.orders(), lines.strings(),
                                   lines.table(), settings_.data(), memory_.data(), actions_.data(), kActionRows, row,
                                   done ? 1 : 0, ticket, price, lots, time, error, textOut_.data(), kDescriptionInts,
                                   infoBuffer_.data(), kInfoInts);
    outcome.info = api_.intBufferToString(infoBuffer_.data());
    if (outcome.result == TL_REPORT_DONE_TEXT) outcome.description = api_.intBufferToString(textOut_.data());
    return outcome;
}

Outcome Trader::reportDone(int32_t row, OrderBook& book, LineRecords& lines, int32_t ticket, double price, double lots,
                           int32_t time) {
    return report(row, book, lines, true, ticket, price, lots, time, 0);
}

Outcome Trader::reportFailed(int32_t row, OrderBook& book, LineRecords& lines, int32_t error) {
    return report(row, book, lines, false, 0, 0.0, 0.0, 0, error);
}

int32_t Trader::reconcile(OrderBook& book, const std::vector<double>& terminal, int32_t rows) {
    return api_.trReconcile(kOrderSet, book.stats(), book.symbols(), book.orders(), settings_.data(), memory_.data(),
                            terminal.data(), rows, infoBuffer_.data(), kInfoInts);
}

std::vector<double> Trader::orderState(const OrderBook& book, int32_t ticket) const {
    std::vector<double> state(TL_STATE_CELLS, 0.0);
    if (api_.trOrderState(kOrderSet, book.stats(), book.orders(), ticket, state.data(), TL_STATE_CELLS) != 1) {
        return {};
    }
    return state;
}

bool Trader::restoreOrderState(OrderBook& book, int32_t ticket, const std::vector<double>& state) {
    return state.size() >= TL_STATE_CELLS &&
           api_.trOrderStateSet(kOrderSet, book.stats(), book.orders(), ticket, state.data()) == 1;
}

}  // namespace replay
