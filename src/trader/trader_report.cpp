#include "trader/trader_report.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frame/formatter.h"
#include "frame/text_buffer.h"
#include "trader/action_row.h"
#include "trader/book_edits.h"
#include "trader/caller_checks.h"
#include "trader/signal_memory.h"
#include "trader/trader_settings.h"
#include "trader/trader_tick.h"

namespace tradelib {

namespace {

constexpr int32_t kDebugScratchInts = 1024;
constexpr int32_t kErrorNoResult = 1;  // the terminal's ERR_NO_RESULT

class Report {
public:
    Report(const ReportArgs& args, const ActionRow& row, const TraderSettings& settings)
        : a_(args), row_(row), s_(settings) {}

    int32_t run() {
        const std::string what = describeAction(row_, lineNameOf(a_.strings, row_.record));
        // The terminal answers a modify to the values the order holds already
        // with error 1 (no result): the order is where the row wants it.
        const bool unchanged = !a_.done && row_.kind == TL_ACTION_MODIFY && a_.error == kErrorNoResult;
        const int32_t key = operationKey(row_.kind, row_.cmd, row_.ticket);
        if (!a_.done && !unchanged) {
            appendFormatted(info_, "%s failed, error %d\n", what.c_str(), a_.error);
            // The order may exist all the same: no second open for the signal
            // until the terminal's orders are reconciled.
            if (row_.kind == TL_ACTION_OPEN && outcomeUnclear(a_.error)) {
                markOpenUnclear(a_.memory, row_.cmd);
                appendFormatted(info_, "%s: the open may have happened; no %s opens until the terminal's orders are "
                                       "reconciled\n", sideName(row_.cmd).c_str(), sideName(row_.cmd).c_str());
            } else if (outcomeUnclear(a_.error)) {
                // Carried out all the same, a close sent again would close twice:
                // the terminal's orders tell on the next reconciliation.
                spendRetries(a_.memory, row_.kind, key);
                appendFormatted(info_, "%s may have been carried out: not asked for again on this bar\n",
                                what.c_str());
            } else if (countFailure(a_.memory, row_.kind, key) == TL_TRADER_RETRIES_MAX) {
                appendFormatted(info_, "%s failed %d times on this bar: asked for again on the next bar\n", what.c_str(),
                                TL_TRADER_RETRIES_MAX);
            }
            return finish(TL_REPORT_FAILED);
        }
        const int32_t slot = row_.kind == TL_ACTION_OPEN ? -1 : indexOfTck(a_.set, a_.stats, a_.orders, row_.ticket, 0, 1);
        if (row_.kind != TL_ACTION_OPEN && slot < 0) return refuse("its order is not in the book");
        bool changed = false;
        switch (row_.kind) {
            case TL_ACTION_OPEN: changed = open(); break;
            case TL_ACTION_MODIFY: changed = modify(slot); break;
            case TL_ACTION_CLOSE: changed = closeWhole(slot); break;
            default: changed = closePart(slot); break;
        }
        if (!changed) return finish(TL_REPORT_REFUSED);
        forgetFailures(a_.memory, row_.kind, key);
        appendFormatted(info_, unchanged ? "%s done: the order holds these levels already (error 1)\n" : "%s done\n",
                        what.c_str());
        return finish(consume() ? TL_REPORT_DONE_TEXT : TL_REPORT_DONE);
    }

private:
    // Says why the outcome does not fit; false, for the action's answer.
    bool refused(const char* why) {
        appendFormatted(info_, "%s: outcome refused, %s\n",
                        describeAction(row_, lineNameOf(a_.strings, row_.record)).c_str(), why);
        return false;
    }

    int32_t refuse(const char* why) {
        refused(why);
        return finish(TL_REPORT_REFUSED);
    }

    int32_t finish(int32_t result) {
        TextBufferWriter::replacing(a_.info, a_.infoSize).flush(info_);
        return result;
    }

    // What the outcome says was filled, else what the row asked for.
    double filledLots() const { return std::isfinite(a_.lots) && a_.lots > 0.0 ? a_.lots : row_.lots; }
    double filledPrice() const { return std::isfinite(a_.price) && a_.price > 0.0 ? a_.price : row_.price; }

    bool open() {
        if (a_.ticket <= 0) return refused("an open needs the new order's ticket");
        if (indexOfTck(a_.set, a_.stats, a_.orders, a_.ticket, 0, 1) >= 0) return refused("that ticket is booked already");
        const double lots = filledLots();
        const double price = filledPrice();
        const BookedOrder order{row_.cmd, a_.ticket,   s_.magic,      -1,   lots, lots, price, price, row_.stopLoss,
                                row_.takeProfit, 0.0, a_.time};
        if (bookOrder(a_.set, a_.stats, a_.symbols, a_.orders, a_.ticket, order) < 0) return refused("the book is full");
        spendSideSignals(a_.memory, row_.cmd);
        return true;
    }

    bool modify(int32_t slot) {
        setOrderSL(a_.set, a_.orders, slot, row_.stopLoss);
        setOrderTP(a_.set, a_.orders, slot, row_.takeProfit);
        if (row_.coverLevel >= 0) setOrderCoverIdx(a_.set, a_.orders, slot, row_.coverLevel);
        return true;
    }

    bool closeWhole(int32_t slot) {
        removeBookedSlot(a_.set, a_.stats, a_.symbols, a_.orders, slot);
        return true;
    }

    bool closePart(int32_t slot) {
        BookedOrder order = readBookedOrder(a_.set, a_.orders, slot);
        const double closed = filledLots();
        const double rest = _NormalizeDouble(order.lots - closed, 2);
        if (rest <= 0.0) return closeWhole(slot);
        if (row_.coverLevel >= 0) order.coverIndex = row_.coverLevel;
        if (a_.ticket <= 0 || a_.ticket == row_.ticket) {
            setOrderLots(a_.set, a_.orders, slot, rest);
            addOrdersLots(a_.set, a_.stats, order.cmd, -closed);
            setOrderCoverIdx(a_.set, a_.orders, slot, order.coverIndex);
            return true;
        }
        // The terminal leaves the rest open under a new ticket: the first ticket
        // and the starting lots go with it.
        if (indexOfTck(a_.set, a_.stats, a_.orders, a_.ticket, 0, 1) >= 0) return refused("the rest's ticket is booked already");
        removeBookedSlot(a_.set, a_.stats, a_.symbols, a_.orders, slot);
        order.lots = rest;
        return bookOrder(a_.set, a_.stats, a_.symbols, a_.orders, a_.ticket, order) >= 0 || refused("the book is full");
    }

    // Cuts the command out of its line's description; true when the new
    // description is in textOut.
    bool consume() {
        if (!row_.consume || row_.record < 0 || row_.trendKind < 0 || a_.table == nullptr) return false;
        std::vector<int32_t> debug(kDebugScratchInts, 0);
        return _TR_parseParams(a_.strings, a_.table, debug.data(), kDebugScratchInts, s_.factor, row_.record,
                               a_.textOut, a_.textOutSize, row_.trendKind, 1) == 1;
    }

    const ReportArgs& a_;
    const ActionRow& row_;
    const TraderSettings& s_;
    std::string info_;
};

}  // namespace

int32_t traderReport(const ReportArgs& args) {
    std::string refusal;
    TraderSettings settings;
    const bool usable = readTraderSettings(args.settings, settings, refusal);
    ActionRow row;
    if (usable && (args.actions == nullptr || args.row < 0 || args.row >= args.actionRows)) {
        refusal = "trReport: the row is not one of the action array's\n";
    } else if (usable && !loadActionRow(args.actions, args.row, row)) {
        refusal = "trReport: the row holds no action of the trader\n";
    } else if (usable && (args.stats == nullptr || args.orders == nullptr || args.memory == nullptr)) {
        refusal = "trReport: the book and the memory are needed\n";
    } else if (usable) {
        checkBook("trReport", args.set, args.stats, args.orders, refusal);
    }
    if (!refusal.empty()) {
        TextBufferWriter::replacing(args.info, args.infoSize).flush(refusal);
        return TL_REPORT_REFUSED;
    }
    return Report(args, row, settings).run();
}

bool forgetOrder(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket) {
    if (stats == nullptr || orders == nullptr) return false;
    // A book the trader cannot read keeps its orders: nothing to say them in.
    std::string refusal;
    if (!checkBook("trForget", set, stats, orders, refusal)) return false;
    const int32_t slot = indexOfTck(set, stats, orders, ticket, 0, 1);
    if (slot < 0) return false;
    removeBookedSlot(set, stats, symbols, orders, slot);
    return true;
}

}  // namespace tradelib
