#include "terminal/trader_terminal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace traderscript {

namespace {

// What no trader row holds, so that a cell the trader did not write shows.
constexpr double kUnwritten = -7.5;

constexpr int32_t kInfoInts = 2048;
constexpr int32_t kDebugInts = 4096;


// A text of UTF-8 bytes into element `index` of a bridge array; its length.
int32_t setBytes(const terminal::Mql4Imports& dll, terminal::StringArray& array, int32_t slotInts, int32_t index,
                 const std::string& bytes) {
    return dll.bridgeSetString(array.data(), array.size(), array.count(), slotInts, index,
                               reinterpret_cast<const uint8_t*>(bytes.c_str()));
}

void appendBytes(std::vector<unsigned char>& out, const void* data, std::size_t bytes) {
    const auto* first = static_cast<const unsigned char*>(data);
    out.insert(out.end(), first, first + bytes);
}

}  // namespace

TraderTerminal::TraderTerminal(const terminal::Mql4Imports& dll)
    : dll_(dll),
      markets_{0.0, 0.0, kPoint, 5, 30, 0.01, 100, 0.01, 0},
      lines_(TL_TR_TABLE_DOUBLES, 0.0),
      lineStrings_(dll, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                   arrayInts(dll, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS, TL_TR_STRINGS_INTS)),
      stats_(TL_STATS_CELLS, 0.0),
      orders_(TL_ORDER_SET_CELLS, 0.0),
      symbols_(dll, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS,
               arrayInts(dll, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS, TL_SYMBOLS_INTS)),
      settings_(TL_TS_DOUBLES, 0.0),
      memory_(TL_TRADER_MEMORY_INTS, 0),
      actions_(static_cast<std::size_t>(TL_ACT_ROWS) * TL_ACT_CELLS, kUnwritten),
      info_(kInfoInts, 0),
      debug_(kDebugInts, 0),
      textOut_(TL_TR_STRING_SLOT_INTS, 0) {
    dll_._TR_init_common();
    expectInt("the line strings prepared", lineStrings_.prepare(), TL_TR_STRING_ELEMENTS);
    expectInt("the symbols prepared", symbols_.prepare(), TL_ORDER_SET_SLOTS);
    dll_.initArrays(0, stats_.data());
    expectInt("trSettingsDefaults", dll_.trSettingsDefaults(settings_.data(), TL_TS_DOUBLES), TL_TS_DOUBLES);
    // The scripts reason about the lines alone unless they put the plan in use.
    settings_[TL_TS_COVER_LEVELS] = 0;
    expectInt("trCheckSettings", dll_.trCheckSettings(settings_.data(), debug_.data(), kDebugInts), 1);
    expectInt("trMemoryReset", dll_.trMemoryReset(memory_.data(), TL_TRADER_MEMORY_INTS), TL_TRADER_MEMORY_INTS);
}

void TraderTerminal::addLine(const std::string& name, const std::string& description, double price) {
    const int32_t pos = lineCount_;
    expectInt("_TR_insertEmpty", dll_._TR_insertEmpty(lineStrings_.data(), lines_.data(), lineCount_, pos), 1);
    ++lineCount_;
    lineNames_.push_back(name);
    expectInt("the name's length", setBytes(dll_, lineStrings_, TL_TR_STRING_SLOT_INTS, 2 * pos, name),
              static_cast<int32_t>(name.size()));
    expectInt("the description's length",
              setBytes(dll_, lineStrings_, TL_TR_STRING_SLOT_INTS, 2 * pos + 1, description),
              static_cast<int32_t>(description.size()));
    dll_.setTRProperties(lines_.data(), pos, TL_TR_TYPE_HLINE, 0.0, price, 0.0, 0.0);
    dll_.setTRPrice(lines_.data(), pos, 0, price);
    expectInt("_TR_parseParams of " + name,
              dll_._TR_parseParams(lineStrings_.data(), lines_.data(), debug_.data(), kDebugInts,
                                   static_cast<int32_t>(settings_[TL_TS_FACTOR]), pos, textOut_.data(),
                                   TL_TR_STRING_SLOT_INTS, TL_TR_ALL_KINDS, 0),
              1);
}

void TraderTerminal::bookOrder(const Order& order, int32_t magic) {
    const int32_t openTime = order.openTime >= 0 ? order.openTime : barTime_ - 10 * kBarSeconds;
    const int32_t pos = dll_.insertIndexOfTck(0, stats_.data(), orders_.data(), order.ticket, 1);
    expectInt("insertOrderAt",
              dll_.insertOrderAt(0, stats_.data(), symbols_.data(), orders_.data(), pos, 0, order.cmd, order.ticket,
                                 order.lots, order.open, 0.0, order.stopLoss, order.takeProfit, 0.0, openTime, magic,
                                 order.ticketStart, order.lotsStart),
              1);
    dll_.updateArrayIndexes(0, stats_.data(), orders_.data(), 0);
    writeSymbol(order.ticket);
}

void TraderTerminal::newBar(const std::vector<Bar>& byShift) {
    barTime_ += kBarSeconds;
    ticks_ = 0;
    firstTickOfBar_ = true;
    bars_.clear();
    for (int32_t shift = kBars - 1; shift >= 0; --shift) {
        const Bar bar = shift < static_cast<int32_t>(byShift.size()) ? byShift[shift] : byShift.back();
        const double low = (bar.open < bar.close ? bar.open : bar.close) - kPoint;
        const double high = (bar.open < bar.close ? bar.close : bar.open) + kPoint;
        bars_.push_back({static_cast<uint32_t>(barTime_ - shift * kBarSeconds), bar.open, low, high, bar.close, 100.0});
    }
}

void TraderTerminal::quote(double bid) {
    markets_[TL_MARKET_BID] = bid;
    markets_[TL_MARKET_ASK] = dll_._NormalizeDouble(bid + kSpreadPoints * kPoint, 5);
}

void TraderTerminal::tick(const Pass& first, const Pass& second) {
    ++ticks_;
    const bool newBar = firstTickOfBar_;
    firstTickOfBar_ = false;
    if (runPass("first pass", newBar, first) > 0) {
        runPass("second pass", false, second);
    } else {
        expectInt("the second pass's rows (no outcome was done, so there is none)", 0,
                  static_cast<long long>(second.rows.size()));
    }
}

// The rows of one trTick call checked and carried out; the outcomes done.
int32_t TraderTerminal::runPass(const char* pass, bool newBar, const Pass& expected) {
    std::fill(actions_.begin(), actions_.end(), kUnwritten);
    const filtertest::BarBlock bars(bars_);
    const int32_t rows =
        dll_.trTick(bars.data(), bars.count(), newBar ? 1 : 0, 0, markets_.data(), lineStrings_.data(), lines_.data(),
                    lineCount_, 0, stats_.data(), orders_.data(), settings_.data(), memory_.data(), actions_.data(),
                    TL_ACT_ROWS, info_.data(), kInfoInts, debug_.data(), kDebugInts);
    const std::string where = pass;
    expectInt(where + ": rows written (journal: \"" + text(info_) + "\", debug: \"" + text(debug_) + "\")", rows,
              static_cast<long long>(expected.rows.size()));
    for (int32_t row = 0; row < rows; ++row) expectRow(where + " row " + std::to_string(row), row, expected.rows[row]);
    for (std::size_t cell = static_cast<std::size_t>(rows) * TL_ACT_CELLS; cell < actions_.size(); ++cell) {
        expect(actions_[cell] == kUnwritten, where + ": a cell beyond the rows written changed");
    }
    expectInt(where + ": the script's answers", static_cast<long long>(expected.answers.size()), rows);
    int32_t done = 0;
    for (int32_t row = 0; row < rows; ++row) {
        report(where + " row " + std::to_string(row), row, expected.answers[row]);
        if (expected.answers[row].done) ++done;
    }
    return done;
}

void TraderTerminal::expectRow(const std::string& where, int32_t row, const Row& expected) {
    const double* cells = actions_.data() + static_cast<std::ptrdiff_t>(row) * TL_ACT_CELLS;
    const auto whole = [&](const char* field, int32_t cell, int32_t value) {
        char values[96];
        std::snprintf(values, sizeof values, ": got %.10g, expected %d", cells[cell], value);
        expect(cells[cell] == value, where + " " + field + values);
    };
    whole("kind", TL_ACT_KIND, expected.kind);
    whole("cmd", TL_ACT_CMD, expected.cmd);
    whole("ticket", TL_ACT_TICKET, expected.ticket);
    expectNear(where + " lots", cells[TL_ACT_LOTS], expected.lots);
    expectNear(where + " price", cells[TL_ACT_PRICE], expected.price);
    expectNear(where + " stop loss", cells[TL_ACT_SL], expected.stopLoss);
    expectNear(where + " take profit", cells[TL_ACT_TP], expected.takeProfit);
    whole("record", TL_ACT_RECORD, expected.record);
    whole("trend kind", TL_ACT_TREND_KIND, expected.trendKind);
    whole("reason", TL_ACT_REASON, expected.reason);
    if (expected.coverLevel != kAnyLevel) whole("cover level", TL_ACT_COVER_LEVEL, expected.coverLevel);
    // Only a partial take-profit or a profit stop-loss command is spent by its outcome.
    const bool spent = expected.reason == TL_REASON_PARTIAL_TP || expected.reason == TL_REASON_PROFIT_SL;
    whole("consume", TL_ACT_CONSUME, spent ? 1 : 0);
}

void TraderTerminal::report(const std::string& where, int32_t row, const Answer& answer) {
    const double* cells = actions_.data() + static_cast<std::ptrdiff_t>(row) * TL_ACT_CELLS;
    const auto kind = static_cast<int32_t>(cells[TL_ACT_KIND]);
    const auto ticket = static_cast<int32_t>(cells[TL_ACT_TICKET]);
    const auto record = static_cast<int32_t>(cells[TL_ACT_RECORD]);
    const std::vector<unsigned char> before = snapshot();
    const int32_t result =
        dll_.trReport(0, stats_.data(), symbols_.data(), orders_.data(), lineStrings_.data(), lines_.data(),
                      settings_.data(), memory_.data(), actions_.data(), TL_ACT_ROWS, row, answer.done ? 1 : 0,
                      answer.ticket, answer.price, answer.lots, now(), answer.error, textOut_.data(),
                      TL_TR_STRING_SLOT_INTS, info_.data(), kInfoInts);
    expectInt(where + " trReport (journal: \"" + text(info_) + "\")", result, answer.report);
    if (!answer.done) {
        expect(snapshot() == before, where + ": the failed outcome changed the book, the lines or the signals");
        return;
    }
    // What the Expert Advisor does after a done outcome: the symbol of a new
    // order at its slot, a line's new description into its strings.
    const bool newTicket = kind == TL_ACTION_OPEN || (kind == TL_ACTION_CLOSE_PART && answer.ticket > 0 &&
                                                      answer.ticket != ticket);
    if (newTicket) writeSymbol(answer.ticket);
    if (result == TL_REPORT_DONE_TEXT) {
        const std::string description = text(textOut_);
        expectInt(where + ": the new description stored",
                  setBytes(dll_, lineStrings_, TL_TR_STRING_SLOT_INTS, 2 * record + 1, description),
                  static_cast<int32_t>(description.size()));
    }
}

void TraderTerminal::forget(int32_t ticket, int32_t expected) {
    expectInt("trForget(" + std::to_string(ticket) + ")",
              dll_.trForget(0, stats_.data(), symbols_.data(), orders_.data(), ticket), expected);
}

void TraderTerminal::moveStopLoss(int32_t ticket, double stopLoss) {
    const int32_t slot = dll_.indexOfTck(0, stats_.data(), orders_.data(), ticket, 0, 1);
    expect(slot >= 0, "ticket " + std::to_string(ticket) + " is not in the book");
    dll_.setOrderSL(0, orders_.data(), slot, stopLoss);
}

void TraderTerminal::expectBook(const std::vector<Order>& orders) {
    const int32_t count = dll_.getOrdersCountAll(0, stats_.data());
    expectInt("orders in the book", count, static_cast<long long>(orders.size()));
    int32_t sideCount[2] = {0, 0};
    double sideLots[2] = {0.0, 0.0};
    double sideLotsStart[2] = {0.0, 0.0};
    for (int32_t slot = 0; slot < count; ++slot) {
        const Order& order = orders[slot];
        const std::string where = "slot " + std::to_string(slot) + " ";
        const double* table = orders_.data();
        expectInt(where + "ticket", dll_.getOrderTck(0, table, slot), order.ticket);
        expectInt(where + "first ticket", dll_.getOrderTckStart(0, table, slot), order.ticketStart);
        expectInt(where + "cmd", dll_.getOrderCmd(0, table, slot), order.cmd);
        expectNear(where + "lots", dll_.getOrderLots(0, table, slot), order.lots);
        expectNear(where + "starting lots", dll_.getOrderLotsStart(0, table, slot), order.lotsStart);
        expectNear(where + "open price", dll_.getOrderOpen(0, table, slot), order.open);
        expectNear(where + "stop loss", dll_.getOrderSL(0, table, slot), order.stopLoss);
        expectNear(where + "take profit", dll_.getOrderTP(0, table, slot), order.takeProfit);
        expectInt(where + "cover level", dll_.getOrderCoverIdx(0, table, slot), order.coverLevel);
        if (order.openTime >= 0) expectInt(where + "open time", dll_.getOrderOpenTime(0, table, slot), order.openTime);
        expectText(where + "symbol", symbols_.get(slot), symbolOf(order.ticket));
        ++sideCount[order.cmd];
        sideLots[order.cmd] += order.lots;
        sideLotsStart[order.cmd] += order.lotsStart;
    }
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        const std::string side = cmd == TL_OP_BUY ? "buy " : "sell ";
        expectInt(side + "orders", dll_.getOrdersCount(0, stats_.data(), cmd), sideCount[cmd]);
        expectNear(side + "lots", dll_.getOrdersLots(0, stats_.data(), cmd), sideLots[cmd]);
        expectNear(side + "starting lots", dll_.getOrdersLotsStart(0, stats_.data(), cmd), sideLotsStart[cmd]);
    }
}

void TraderTerminal::expectLine(int32_t record, const std::string& description, int32_t commands) {
    const std::string where = "line " + std::to_string(record) + " ";
    expectText(where + "name", lineStrings_.get(2 * record), lineNames_[record]);
    expectText(where + "description", lineStrings_.get(2 * record + 1), description);
    expectInt(where + "commands", dll_.getTRCmds(lines_.data(), record), commands);
}

void TraderTerminal::writeSymbol(int32_t ticket) {
    const int32_t slot = dll_.indexOfTck(0, stats_.data(), orders_.data(), ticket, 0, 1);
    expect(slot >= 0, "ticket " + std::to_string(ticket) + " is not in the book");
    const std::string symbol = symbolOf(ticket);
    expectInt("the symbol's length", setBytes(dll_, symbols_, TL_SYMBOL_SLOT_INTS, slot, symbol),
              static_cast<int32_t>(symbol.size()));
}

// Each order's symbol names its ticket, so that a symbol left at another slot shows.
std::string TraderTerminal::symbolOf(int32_t ticket) const { return "EURUSD." + std::to_string(ticket); }

std::string TraderTerminal::text(std::vector<int32_t>& buffer) const {
    return terminal::textAt(dll_, dll_.intBufferToString(buffer.data()));
}

// The bytes of everything a failed outcome must leave alone.
std::vector<unsigned char> TraderTerminal::snapshot() {
    std::vector<unsigned char> bytes;
    appendBytes(bytes, stats_.data(), stats_.size() * sizeof(double));
    appendBytes(bytes, orders_.data(), orders_.size() * sizeof(double));
    appendBytes(bytes, symbols_.data(), static_cast<std::size_t>(symbols_.size()) * sizeof(int32_t));
    appendBytes(bytes, lines_.data(), lines_.size() * sizeof(double));
    appendBytes(bytes, lineStrings_.data(), static_cast<std::size_t>(lineStrings_.size()) * sizeof(int32_t));
    // The signals, not the failed operations the trader counts on the bar.
    appendBytes(bytes, memory_.data(), static_cast<std::size_t>(TL_TRADER_RETRY_BAR) * sizeof(int32_t));
    return bytes;
}

}  // namespace traderscript
