#include "replay/trader_arrays.h"

#include <stdexcept>

namespace replay {

namespace {

constexpr int32_t kListingInts = 4096;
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

MarketRow::MarketRow(const LibraryApi& api, const Settings& settings)
    : api_(api), spread_(settings.spread * settings.point), digits_(settings.digits), cells_{} {
    cells_[TL_MARKET_POINT] = settings.point;
    cells_[TL_MARKET_DIGITS] = settings.digits;
    cells_[TL_MARKET_STOPLEVEL] = settings.stopLevel;
    cells_[TL_MARKET_MINLOT] = settings.minLot;
    cells_[TL_MARKET_MAXLOT] = settings.maxLot;
    cells_[TL_MARKET_LOTSTEP] = settings.lotStep;
}

void MarketRow::quote(double bid) {
    cells_[TL_MARKET_BID] = api_._NormalizeDouble(bid, digits_);
    cells_[TL_MARKET_ASK] = api_._NormalizeDouble(bid + spread_, digits_);
}

OrderBook::OrderBook(const LibraryApi& api, const std::string& symbol)
    : api_(api),
      symbol_(symbol),
      table_(TL_ORDER_SET_BYTES, 0),
      stats_(TL_STATS_BYTES, 0),
      symbols_(TL_ORDER_SET_SLOTS, MqlString{0, nullptr}) {
    api_.initArrays(kOrderSet, stats_.data());
}

void OrderBook::nameSymbol(int32_t ticket) {
    const int32_t slot = api_.indexOfTck(kOrderSet, stats_.data(), table_.data(), ticket, 0, 1);
    if (slot < 0) throw std::logic_error("ticket " + std::to_string(ticket) + " is not in the book");
    symbols_[static_cast<std::size_t>(slot)] = MqlString{static_cast<int32_t>(symbol_.size()), symbol_.data()};
}

std::string OrderBook::listing() const {
    std::vector<int32_t> text(kListingInts, 0);
    api_._printArrays(kOrderSet, stats_.data(), symbols_.data(), table_.data(), TL_OP_ALL, 0, text.data(), kListingInts,
                      0);
    return api_.intBufferToString(text.data());
}

std::string OrderBook::riskReward(int32_t cmd) const {
    std::vector<int32_t> text(kListingInts, 0);
    api_.resetIntBuffer(text.data());
    api_.getOrderInfo(kOrderSet, stats_.data(), table_.data(), text.data(), kListingInts, cmd);
    return api_.intBufferToString(text.data());
}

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
                     const TrendTable& lines, const OrderBook& book) {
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
                  whole(TL_ACT_TREND_KIND), whole(TL_ACT_REASON)};
}

Outcome Trader::report(int32_t row, OrderBook& book, TrendTable& lines, bool done, int32_t ticket, double price,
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

Outcome Trader::reportDone(int32_t row, OrderBook& book, TrendTable& lines, int32_t ticket, double price, double lots,
                           int32_t time) {
    return report(row, book, lines, true, ticket, price, lots, time, 0);
}

Outcome Trader::reportFailed(int32_t row, OrderBook& book, TrendTable& lines, int32_t error) {
    return report(row, book, lines, false, 0, 0.0, 0.0, 0, error);
}

bool Trader::forget(OrderBook& book, int32_t ticket) {
    return api_.trForget(kOrderSet, book.stats(), book.symbols(), book.orders(), ticket) == 1;
}

}  // namespace replay
