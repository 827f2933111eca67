#include "trader/reconcile.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/formatter.h"
#include "frame/text_buffer.h"
#include "trader/action_row.h"
#include "trader/book_edits.h"
#include "trader/caller_checks.h"
#include "trader/signal_memory.h"
#include "trader/trader_settings.h"

namespace tradelib {

namespace {

const char* const kCall = "trReconcile";

// One of the terminal's open orders.
struct TerminalOrder {
    int32_t ticket;
    int32_t cmd;
    double lots;
    double open;
    double stopLoss;
    double takeProfit;
    int32_t openTime;
    int32_t magic;
    int32_t from;  // the ticket its comment names, 0 none
};


bool refuseRow(std::string& refusal, int32_t row, const char* cell, double value, const char* need) {
    appendFormatted(refusal, "%s: terminal row %d %s is %s: %s\n", kCall, row, cell, shownValue(value).c_str(), need);
    return false;
}

// Reads row `row`; false with a refusal for a cell no terminal order holds.
bool readTerminalOrder(const double* terminal, int32_t row, TerminalOrder& out, std::string& refusal) {
    double cells[TL_TERM_CELLS];
    std::memcpy(cells, terminal + static_cast<std::ptrdiff_t>(row) * TL_TERM_CELLS, sizeof cells);
    enum class Range { Whole, AboveZero, ZeroOrAbove };
    struct Rule {
        int32_t cell;
        const char* name;
        Range range;
        double lowest;   // of a whole number
        double highest;  // of a whole number
        const char* need;
    };
    static constexpr Rule kRules[] = {
        {TL_TERM_TICKET, "TL_TERM_TICKET", Range::Whole, 1, INT32_MAX, "a ticket above 0 is needed"},
        {TL_TERM_CMD, "TL_TERM_CMD", Range::Whole, TL_OP_BUY, TL_OP_SELLSTOP, "an order command from 0 to 5 is needed"},
        {TL_TERM_LOTS, "TL_TERM_LOTS", Range::AboveZero, 0, 0, "a number above 0 is needed"},
        {TL_TERM_OPEN, "TL_TERM_OPEN", Range::AboveZero, 0, 0, "a number above 0 is needed"},
        {TL_TERM_SL, "TL_TERM_SL", Range::ZeroOrAbove, 0, 0, "a price of 0 (none) or above is needed"},
        {TL_TERM_TP, "TL_TERM_TP", Range::ZeroOrAbove, 0, 0, "a price of 0 (none) or above is needed"},
        {TL_TERM_OPEN_TIME, "TL_TERM_OPEN_TIME", Range::Whole, INT32_MIN, INT32_MAX, "a whole 32-bit time is needed"},
        {TL_TERM_MAGIC, "TL_TERM_MAGIC", Range::Whole, INT32_MIN, INT32_MAX, "a whole 32-bit number is needed"},
        {TL_TERM_FROM, "TL_TERM_FROM", Range::Whole, 0, INT32_MAX, "0 or a ticket is needed"},
    };
    for (const Rule& rule : kRules) {
        const double value = cells[rule.cell];
        const bool fits = rule.range == Range::Whole       ? wholeIn(value, rule.lowest, rule.highest)
                          : rule.range == Range::AboveZero ? std::isfinite(value) && value > 0.0
                                                           : std::isfinite(value) && value >= 0.0;
        if (!fits) return refuseRow(refusal, row, rule.name, value, rule.need);
    }
    out = TerminalOrder{static_cast<int32_t>(cells[TL_TERM_TICKET]), static_cast<int32_t>(cells[TL_TERM_CMD]),
                        cells[TL_TERM_LOTS],                         cells[TL_TERM_OPEN],
                        cells[TL_TERM_SL],                           cells[TL_TERM_TP],
                        static_cast<int32_t>(cells[TL_TERM_OPEN_TIME]), static_cast<int32_t>(cells[TL_TERM_MAGIC]),
                        static_cast<int32_t>(cells[TL_TERM_FROM])};
    return true;
}

// A booked order that the terminal no longer holds.
struct GoneOrder {
    int32_t ticket;
    BookedOrder order;
    bool continued = false;  // its rest is open under another ticket
};

bool samePrice(double a, double b) { return std::fabs(a - b) <= 1e-9 * (std::fabs(a) > 1.0 ? std::fabs(a) : 1.0); }

class Reconciliation {
public:
    explicit Reconciliation(const ReconcileArgs& args) : a_(args) {}

    int32_t run(std::vector<TerminalOrder> held) {
        held_ = std::move(held);
        findGone();
        std::vector<std::pair<int32_t, BookedOrder>> adopted;
        bool openedAs[2] = {false, false};
        for (const TerminalOrder& order : held_) {
            if (slotOf(order.ticket) >= 0) continue;
            GoneOrder* parent = parentOf(order);
            BookedOrder booked{order.cmd,        order.ticket, order.magic,    -1,  order.lots, order.lots, order.open,
                               order.open,       order.stopLoss, order.takeProfit, 0.0, order.openTime};
            if (parent != nullptr) {
                parent->continued = true;
                booked.ticketStart = parent->order.ticketStart;
                booked.lotsStart = parent->order.lotsStart > order.lots ? parent->order.lotsStart : order.lots;
                booked.coverIndex = parent->order.coverIndex;
                appendFormatted(info_, "adopted %s #%d: %.2f lots, the rest of #%d (first ticket #%d, starting lots "
                                       "%.2f, level %d)\n",
                                sideName(order.cmd).c_str(), order.ticket, order.lots, parent->ticket,
                                booked.ticketStart, booked.lotsStart, booked.coverIndex);
            } else {
                openedAs[order.cmd] = true;
                appendFormatted(info_, "adopted %s #%d: %.2f lots at %.5f, stop loss %.5f, take profit %.5f\n",
                                sideName(order.cmd).c_str(), order.ticket, order.lots, order.open, order.stopLoss,
                                order.takeProfit);
            }
            adopted.emplace_back(order.ticket, booked);
        }
        for (const GoneOrder& gone : gone_) {
            removeBookedSlot(a_.set, a_.stats, a_.symbols, a_.orders, slotOf(gone.ticket));
            ++changes_;
            if (!gone.continued) {
                appendFormatted(info_, "forgot %s #%d: the terminal no longer holds it\n",
                                sideName(gone.order.cmd).c_str(), gone.ticket);
            }
        }
        for (const auto& [ticket, booked] : adopted) {
            if (bookOrder(a_.set, a_.stats, a_.symbols, a_.orders, ticket, booked) < 0) {
                appendFormatted(info_, "%s #%d not booked: the book is full\n", sideName(booked.cmd).c_str(), ticket);
                continue;
            }
            ++changes_;
        }
        takeLevels();
        settleUnclear(openedAs);
        TextBufferWriter::replacing(a_.info, a_.infoSize).flush(info_);
        return changes_;
    }

private:
    int32_t slotOf(int32_t ticket) const { return indexOfTck(a_.set, a_.stats, a_.orders, ticket, 0, 1); }

    const TerminalOrder* heldOrder(int32_t ticket) const {
        for (const TerminalOrder& order : held_) {
            if (order.ticket == ticket) return &order;
        }
        return nullptr;
    }

    // The booked market orders the terminal no longer holds.
    void findGone() {
        const int32_t all = getOrdersCountAll(a_.set, a_.stats);
        for (int32_t slot = 0; slot < all; ++slot) {
            const int32_t cmd = getOrderCmd(a_.set, a_.orders, slot);
            if (cmd != TL_OP_BUY && cmd != TL_OP_SELL) continue;
            const int32_t ticket = getOrderTck(a_.set, a_.orders, slot);
            if (heldOrder(ticket) == nullptr) gone_.push_back(GoneOrder{ticket, readBookedOrder(a_.set, a_.orders, slot)});
        }
    }

    // The gone order that `order` is the rest of: the same command, open time
    // and open price; the one its comment names when several are.
    GoneOrder* parentOf(const TerminalOrder& order) {
        GoneOrder* found = nullptr;
        for (GoneOrder& gone : gone_) {
            if (gone.continued || gone.order.cmd != order.cmd || gone.order.openTime != order.openTime ||
                !samePrice(gone.order.open, order.open)) {
                continue;
            }
            if (found == nullptr || gone.ticket == order.from) found = &gone;
        }
        return found;
    }

    // Every booked order's lots, stop loss and take profit as the terminal holds them.
    void takeLevels() {
        const int32_t all = getOrdersCountAll(a_.set, a_.stats);
        for (int32_t slot = 0; slot < all; ++slot) {
            const TerminalOrder* held = heldOrder(getOrderTck(a_.set, a_.orders, slot));
            if (held == nullptr) continue;
            const std::string name = sideName(held->cmd) + " #" + std::to_string(held->ticket);
            const double lots = getOrderLots(a_.set, a_.orders, slot);
            if (_NormalizeDouble(lots - held->lots, 2) != 0.0) {
                setOrderLots(a_.set, a_.orders, slot, held->lots);
                addOrdersLots(a_.set, a_.stats, held->cmd, held->lots - lots);
                appendFormatted(info_, "%s: %.2f lots from the terminal, were %.2f\n", name.c_str(), held->lots, lots);
                ++changes_;
            }
            const double stopLoss = getOrderSL(a_.set, a_.orders, slot);
            if (!samePrice(stopLoss, held->stopLoss)) {
                setOrderSL(a_.set, a_.orders, slot, held->stopLoss);
                appendFormatted(info_, "%s: stop loss %.5f from the terminal, was %.5f\n", name.c_str(), held->stopLoss,
                                stopLoss);
                ++changes_;
            }
            const double takeProfit = getOrderTP(a_.set, a_.orders, slot);
            if (!samePrice(takeProfit, held->takeProfit)) {
                setOrderTP(a_.set, a_.orders, slot, held->takeProfit);
                appendFormatted(info_, "%s: take profit %.5f from the terminal, was %.5f\n", name.c_str(),
                                held->takeProfit, takeProfit);
                ++changes_;
            }
        }
    }

    // An unclear open happened when an order of its side came into the book
    // that is no rest of another. Either way the bar's signals of the side
    // are spent: an order the server opens later comes in as one opened by
    // hand, and a signal never opens twice.
    void settleUnclear(const bool openedAs[2]) {
        for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
            if (!openUnclear(a_.memory, cmd)) continue;
            ++changes_;
            spendSideSignals(a_.memory, cmd);
            appendFormatted(info_,
                            openedAs[cmd] ? "%s: the unclear open happened; the bar's signals are spent\n"
                                          : "%s: the unclear open does not show; the bar's signals are spent, so that "
                                            "it never opens twice\n",
                            sideName(cmd).c_str());
        }
    }

    const ReconcileArgs& a_;
    std::vector<TerminalOrder> held_;  // the terminal's market orders of the magic number
    std::vector<GoneOrder> gone_;
    std::string info_;
    int32_t changes_ = 0;
};

int32_t refuse(const ReconcileArgs& a, std::string refusal) {
    TextBufferWriter::replacing(a.info, a.infoSize).flush(refusal);
    return -1;
}

}  // namespace

int32_t reconcileBook(const ReconcileArgs& a) {
    std::string refusal;
    TraderSettings settings;
    if (!readTraderSettings(a.settings, settings, refusal)) return refuse(a, refusal);
    if (a.stats == nullptr || a.orders == nullptr || a.memory == nullptr || (a.rows > 0 && a.terminal == nullptr)) {
        return refuse(a, "trReconcile: the book, the memory and the terminal's orders are needed\n");
    }
    if (a.rows < 0) {
        appendFormatted(refusal, "%s: rows is %d: 0 or more is needed\n", kCall, a.rows);
        return refuse(a, refusal);
    }
    if (!checkBook(kCall, a.set, a.stats, a.orders, refusal) || !checkMemory(kCall, a.memory, refusal)) {
        return refuse(a, refusal);
    }
    std::vector<TerminalOrder> held;
    for (int32_t row = 0; row < a.rows; ++row) {
        TerminalOrder order;
        if (!readTerminalOrder(a.terminal, row, order, refusal)) return refuse(a, refusal);
        if (order.magic != settings.magic || (order.cmd != TL_OP_BUY && order.cmd != TL_OP_SELL)) continue;
        for (const TerminalOrder& other : held) {
            if (other.ticket == order.ticket) {
                refuseRow(refusal, row, "TL_TERM_TICKET", order.ticket, "a ticket no other row holds is needed");
                return refuse(a, refusal);
            }
        }
        held.push_back(order);
    }
    return Reconciliation(a).run(std::move(held));
}

bool readOrderState(int32_t set, const void* stats, const void* orders, int32_t ticket, double* state) {
    std::string refusal;
    if (stats == nullptr || orders == nullptr || state == nullptr || !checkBook("trOrderState", set, stats, orders, refusal)) {
        return false;
    }
    const int32_t slot = indexOfTck(set, stats, orders, ticket, 0, 1);
    if (slot < 0) return false;
    double cells[TL_STATE_CELLS];
    cells[TL_STATE_TICKET_START] = getOrderTckStart(set, orders, slot);
    cells[TL_STATE_LOTS_START] = getOrderLotsStart(set, orders, slot);
    cells[TL_STATE_COVER_IDX] = getOrderCoverIdx(set, orders, slot);
    std::memcpy(state, cells, sizeof cells);
    return true;
}

bool writeOrderState(int32_t set, void* stats, void* orders, int32_t ticket, const double* state) {
    std::string refusal;
    if (stats == nullptr || orders == nullptr || state == nullptr || !checkBook("trOrderStateSet", set, stats, orders, refusal)) {
        return false;
    }
    const int32_t slot = indexOfTck(set, stats, orders, ticket, 0, 1);
    if (slot < 0) return false;
    double cells[TL_STATE_CELLS];
    std::memcpy(cells, state, sizeof cells);
    const double lots = getOrderLots(set, orders, slot);
    if (!wholeIn(cells[TL_STATE_TICKET_START], 1, INT32_MAX) || !std::isfinite(cells[TL_STATE_LOTS_START]) ||
        _NormalizeDouble(cells[TL_STATE_LOTS_START] - lots, 2) < 0.0 ||
        !wholeIn(cells[TL_STATE_COVER_IDX], -1, TL_COVER_LEVELS - 1)) {
        return false;
    }
    const double lotsStart = getOrderLotsStart(set, orders, slot);
    setOrderTckStart(set, orders, slot, static_cast<int32_t>(cells[TL_STATE_TICKET_START]));
    setOrderLotsStart(set, orders, slot, cells[TL_STATE_LOTS_START]);
    addOrdersLotsStart(set, stats, getOrderCmd(set, orders, slot), cells[TL_STATE_LOTS_START] - lotsStart);
    setOrderCoverIdx(set, orders, slot, static_cast<int32_t>(cells[TL_STATE_COVER_IDX]));
    return true;
}

}  // namespace tradelib
