#include "orders/order_report.h"

#include <cmath>

#include "frame/caller_string.h"
#include "frame/formatter.h"
#include "frame/caller_memory.h"
#include "market/numeric.h"

namespace tradelib {

namespace {

// Calls `visit(slotIndex, order)` for the set's orders of `cmd`'s side (all
// orders for -1), in slot order.
template <typename Visit>
void forEachMatchingOrder(const ConstOrderSetStats& stats, const ConstOrderTable& table, OrderCmd cmd, Visit&& visit) {
    const int32_t last = stats.lastOrderSlot();
    for (int32_t index = 0; index <= last; ++index) {
        const ConstOrderSlot order = table.slot(index);
        if (cmdIsSame(cmd, order.get<OrderField::Cmd>())) visit(index, order);
    }
}

struct RiskRewardTotals {
    int32_t entered = 0;
    double lots = 0.0;
    double weightedSum = 0.0;

    // Lots-weighted ratio over every matching market order; 0 when the lots
    // add up to 0.
    double weightedRatio() const { return lots == 0.0 ? 0.0 : weightedSum / lots; }
};

// The pass over the set's matching market orders: every one counts in the
// totals, the first four are entered with `enter(k, lots, ratio)`.
template <typename Enter>
RiskRewardTotals riskRewardPass(const ConstOrderSetStats& stats, const ConstOrderTable& table, OrderCmd cmd, Enter&& enter) {
    RiskRewardTotals totals;
    forEachMatchingOrder(stats, table, cmd, [&](int32_t, const ConstOrderSlot& order) {
        if (cmdIsPending(order.get<OrderField::Cmd>())) return;
        const double lots = order.get<OrderField::Lots>();
        const double ratio = riskRewardRatio(order);
        totals.lots += lots;
        totals.weightedSum += lots * ratio;
        if (totals.entered < kRiskRewardShown) {
            enter(totals.entered, lots, ratio);
            ++totals.entered;
        }
    });
    return totals;
}

bool isPriceSet(double price) { return compareAtDigits(price, 0.0, 2) != 0; }

// What a listing reserves: its header's characters, a ticket's in the
// header, and an order's line besides its symbol, for figures of ordinary
// size.
constexpr std::size_t kListingHeaderBytes = 32;
constexpr std::size_t kListedTicketBytes = 24;
constexpr std::size_t kOrderLineBytes = 128;

}  // namespace

double riskRewardRatio(const ConstOrderSlot& order) {
    const double sl = order.get<OrderField::SL>();
    const double tp = order.get<OrderField::TP>();
    if (!isPriceSet(sl) || !isPriceSet(tp)) return 0.0;
    const double open = order.get<OrderField::Open>();
    const double ratio = (tp - open) / (open - sl);
    // An order whose stop loss and take profit both sit at its open price
    // has neither risk nor reward: 0/0 is shown as 0, not as a NaN whose
    // printed sign would differ between runtimes.
    return std::isnan(ratio) ? 0.0 : ratio;
}

void appendOrderListing(TextBuilder& text, const ConstOrderSetStats& stats, const ConstOrderTable& table,
                        const MqlString* symbols, OrderCmd cmd, bool summaryOnly) {
    std::size_t expected = text.size() + kListingHeaderBytes;
    forEachMatchingOrder(stats, table, cmd, [&](int32_t index, const ConstOrderSlot&) {
        expected += kListedTicketBytes;
        if (summaryOnly) return;
        expected += kOrderLineBytes;
        if (symbols != nullptr) expected += callerText(stringElementText(symbols, index)).size();
    });
    text.reserve(expected);

    text += cmdName(cmd);
    text += " c=";
    if (cmd == kOpAll) {
        appendFormatted(text, "%d/%.2f | ", stats.countAll(),
                        stats.get<StatsField::Lots>(kOpBuy) + stats.get<StatsField::Lots>(kOpSell));
    } else {
        appendFormatted(text, "%2d/%.2f | ", stats.get<StatsField::Count>(cmd), stats.get<StatsField::Lots>(cmd));
    }

    const char* separator = "";
    forEachMatchingOrder(stats, table, cmd, [&](int32_t, const ConstOrderSlot& order) {
        text += separator;
        appendFormatted(text, "#%d@%.5f", order.get<OrderField::Tck>(), order.get<OrderField::Open>());
        separator = ", ";
    });
    if (summaryOnly) return;

    text += "\n";
    forEachMatchingOrder(stats, table, cmd, [&](int32_t index, const ConstOrderSlot& order) {
        appendFormatted(text, "%2d. %s#%d", index, cmdName(order.get<OrderField::Cmd>()), order.get<OrderField::Tck>());
        if (symbols != nullptr) {
            text += ' ';
            text += callerText(stringElementText(symbols, index));
        }
        appendFormatted(text, "@%.5f | sl=%.5f | tp=%.5f | lots=%.2f (%.2f) | magic=%d | tpIndex=%d\n",
                        order.get<OrderField::Open>(), order.get<OrderField::SL>(), order.get<OrderField::TP>(),
                        order.get<OrderField::Lots>(), order.get<OrderField::LotsStart>(),
                        order.get<OrderField::Magic>(), order.get<OrderField::CoverIdx>());
    });
}

void appendRiskRewardSummary(TextBuilder& text, const ConstOrderSetStats& stats, const ConstOrderTable& table,
                             OrderCmd cmd) {
    const RiskRewardTotals totals = riskRewardPass(stats, table, cmd, [&](int32_t k, double lots, double ratio) {
        if (k == 0) {
            text += "\n";
            text += cmdName(cmd);
            text += " orders: Risk/Reward=";
        } else {
            text += ", ";
        }
        appendFormatted(text, "%.2f*1:%.2f", lots, ratio);
    });
    if (totals.entered == kRiskRewardShown) text += " ...";
    if (totals.entered >= 2) appendFormatted(text, "  (Weighted: %.2f*1:%.2f)", totals.lots, totals.weightedRatio());
}

bool storeRiskRewardParams(const ConstOrderSetStats& stats, const ConstOrderTable& table, OrderCmd cmd, double* params,
                           int32_t* entryCount) {
    const CallerBytes entries(params);
    const CallerBytes stored(entryCount);
    const int32_t previous = stored.intElement(0);
    bool changed = false;
    // Entry j takes the pair when it is new (`forced`) or differs from what
    // it holds at 2 decimals.
    const auto store = [&](int32_t j, double lots, double ratio, bool forced) {
        if (j >= kRiskRewardEntries) return;
        const std::ptrdiff_t entry = std::ptrdiff_t{TL_RR_ENTRY} * j;
        if (forced || compareAtDigits(entries.doubleCell(entry + TL_RR_LOTS), lots, 2) != 0 ||
            compareAtDigits(entries.doubleCell(entry + TL_RR_RATIO), ratio, 2) != 0) {
            entries.setDoubleCell(entry + TL_RR_LOTS, lots);
            entries.setDoubleCell(entry + TL_RR_RATIO, ratio);
            changed = true;
        }
    };
    const RiskRewardTotals totals = riskRewardPass(stats, table, cmd, [&](int32_t k, double lots, double ratio) {
        store(k, lots, ratio, k >= previous);
    });
    const int32_t k = totals.entered;
    // The totals follow the last order entry. After a call that stored as
    // many entries, that entry holds the previous totals and is compared
    // like the others.
    if (k >= 2) store(k, totals.lots, totals.weightedRatio(), k > previous);
    if (previous != k) {
        stored.setIntElement(0, k);
        changed = true;
    }
    return changed;
}

}  // namespace tradelib
