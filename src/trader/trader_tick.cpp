#include "trader/trader_tick.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame/caller_memory.h"
#include "frame/caller_string.h"
#include "frame/formatter.h"
#include "frame/text_buffer.h"
#include "market/market_info.h"
#include "records/profit_cover.h"
#include "trader/action_row.h"
#include "trader/caller_checks.h"
#include "trader/signal_memory.h"
#include "trendlines/trend_core.h"
#include "trader/trader_settings.h"

namespace tradelib {

namespace {

// Scratch texts for each filter call; what they hold is appended to the tick's texts.
constexpr int32_t kScratchInts = 4096;


// A point distance from a library double, within what an int32 distance argument carries.
int32_t wholePoints(double points) {
    if (!(points > 0.0)) return 0;
    if (points >= 1.0e9) return 1000000000;
    return static_cast<int32_t>(points);
}

// A price level the trader computed: a level at or below 0 (a distance
// longer than the price on a cheap symbol), or beyond the doubles, is none.
double levelOrNone(double level) { return std::isfinite(level) && level > 0.0 ? level : 0.0; }

class Tick {
public:
    Tick(const TickArgs& args, const TraderSettings& settings)
        : a_(args),
          s_(settings),
          lastTrend_(args.memory + TL_TRADER_LAST_TREND),
          cache_(args.memory + TL_TRADER_FILTER_CACHE),
          trendCache_(args.memory + TL_TRADER_TREND_CACHE) {}

    int32_t run() {
        barTime_ = currentBarTime();
        startRetryBar(a_.memory, barTime_);
        if (a_.newBar && a_.barCount > 0) {
            for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) runBarFilters(cmd);
        }
        bool closing[2] = {false, false};
        for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
            closing[cmd] = closeSide(cmd);
            if (!closing[cmd]) enter(cmd);
        }
        const int32_t all = getOrdersCountAll(a_.set, a_.stats);
        for (int32_t slot = 0; slot < all; ++slot) {
            const int32_t cmd = getOrderCmd(a_.set, a_.orders, slot);
            if ((cmd == TL_OP_BUY || cmd == TL_OP_SELL) && !closing[cmd]) manage(slot, cmd);
        }
        TextBufferWriter::replacing(a_.info, a_.infoSize).flush(info_);
        TextBufferWriter::replacing(a_.debug, a_.debugSize).flush(debug_);
        return rows_;
    }

private:
    int32_t currentBarTime() const {
        if (a_.rates == nullptr || a_.barCount < 1) return 0;
        const uint32_t time =
            ConstCallerBytes(a_.rates).load<uint32_t>(recordOffset(a_.barCount - 1, TL_BAR_BYTES) + TL_BAR_TIME);
        return static_cast<int32_t>(time);
    }

    void collect(bool withInfo) {
        if (withInfo) appendBufferText(info_, infoScratch_);
        appendBufferText(debug_, debugScratch_);
    }

    // The scratch texts live in the tick itself, so that a call makes no heap
    // allocation for them. Only the first element is cleared, when a text is
    // first asked for: every call writing one ends its text with a terminator
    // inside the array, so no byte after the first terminator is ever read.
    struct Scratch {
        bool used = false;
        int32_t ints[kScratchInts];
    };
    static int32_t* scratch(Scratch& buffer) {
        if (!buffer.used) {
            buffer.used = true;
            buffer.ints[0] = 0;
        }
        return buffer.ints;
    }
    int32_t* infoScratch() { return scratch(infoScratch_); }
    int32_t* debugScratch() { return scratch(debugScratch_); }

    // The text up to its terminator; the scratch is the tick's own array,
    // whose bytes may be read as characters.
    static void appendBufferText(std::string& to, const Scratch& buffer) {
        if (!buffer.used) return;
        const char* bytes = reinterpret_cast<const char*>(buffer.ints);
        const std::size_t size = sizeof buffer.ints;
        const void* end = std::memchr(bytes, '\0', size);
        to.append(bytes, end == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(end) - bytes));
    }

    int32_t barFilter(int32_t cmd, int32_t kind) {
        const int32_t value = _TR_filterTrendClose(a_.rates, a_.barCount, a_.symbolIndex, a_.markets, a_.strings,
                                                   a_.table, a_.count, s_.filterSettings.data(), lastTrend_,
                                                   infoScratch(), kScratchInts, debugScratch(),
                                                   kScratchInts, cmd, kind, s_.searchEnd);
        collect(true);
        return value;
    }

    int32_t reversalFilter(int32_t cmd) {
        const int32_t value = _TR_filterTrendReversal(a_.rates, a_.barCount, a_.symbolIndex, a_.markets, a_.strings,
                                                      a_.table, a_.count, s_.filterSettings.data(), lastTrend_,
                                                      infoScratch(), kScratchInts, debugScratch(),
                                                      kScratchInts, cmd, s_.searchEnd);
        collect(true);
        return value;
    }

    // Keeps a filter's answer for the rest of the bar, with the line it names.
    void remember(int32_t cmd, int32_t flag, int32_t value) {
        setFilterCacheTime(cache_, cmd, flag, barTime_);
        setFilterCacheValue(cache_, cmd, flag, value);
        _TR_saveFilterCacheTrendlineLst(trendCache_, cmd, flag, value == 1 ? lastTrend_ : nullptr);
    }

    void runBarFilters(int32_t cmd) {
        const int32_t orders = getOrdersCount(a_.set, a_.stats, cmd);
        int32_t closeSignal = 0;
        if (orders > 0 && s_.closeStopLoss) closeSignal = barFilter(cmd, getTRCmdIdxCloseSL(cmd));
        remember(cmd, kCloseSlFlag, closeSignal);
        // A side whose open is unclear keeps waiting for the terminal's orders.
        if (openUnclear(a_.memory, cmd)) return;
        // A side whose orders a close-stop-loss signal closes enters as a side without orders.
        const int32_t after = closeSignal == 1 ? 0 : orders;
        int32_t entry = 0;
        if (after == 0) {
            entry = barFilter(cmd, getTRCmdIdxStart(cmd));
            if (entry != 1 && s_.tradeReversal) entry = reversalFilter(cmd);
        } else if (after < s_.maxOrders && s_.tradeAdd) {
            entry = barFilter(cmd, getTRCmdIdxAdd(cmd));
        }
        remember(cmd, kEntryFlag, entry);
    }

    // The bar's signal of the flag, with its line; false when there is none for this bar.
    bool signalOf(int32_t cmd, int32_t flag, int32_t& record, int32_t& kind) {
        if (a_.barCount < 1 || getFilterCacheTime(cache_, cmd, flag) != barTime_ ||
            getFilterCacheValue(cache_, cmd, flag) != 1) {
            return false;
        }
        int32_t pair[TL_LAST_TREND_INTS] = {-1, -1, -1, -1};
        _TR_loadFilterCacheTrendlineLst(trendCache_, cmd, flag, pair);
        const int32_t first = cmd == TL_OP_BUY ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL;
        record = pair[first + TL_LAST_TREND_RECORD];
        kind = pair[first + TL_LAST_TREND_KIND];
        return record >= 0 && record < a_.count && kind >= 0;
    }

    bool add(const ActionRow& row) {
        if (rows_ >= a_.actionRows || a_.actions == nullptr) return false;
        // An operation that failed too often on this bar waits for the next one.
        if (retriesSpent(a_.memory, row.kind, operationKey(row.kind, row.cmd, row.ticket))) return false;
        storeActionRow(a_.actions, rows_++, row);
        info_ += describeAction(row, lineNameOf(a_.strings, row.record));
        info_ += '\n';
        return true;
    }

    bool closeSide(int32_t cmd) {
        int32_t record = -1;
        int32_t kind = -1;
        if (!signalOf(cmd, kCloseSlFlag, record, kind)) return false;
        const int32_t all = getOrdersCountAll(a_.set, a_.stats);
        bool any = false;
        for (int32_t slot = 0; slot < all; ++slot) {
            if (getOrderCmd(a_.set, a_.orders, slot) != cmd) continue;
            ActionRow row;
            row.kind = TL_ACTION_CLOSE;
            row.cmd = cmd;
            row.ticket = getOrderTck(a_.set, a_.orders, slot);
            row.lots = getOrderLots(a_.set, a_.orders, slot);
            row.price = getClosingPrice(a_.symbolIndex, cmd, a_.markets);
            row.stopLoss = getOrderSL(a_.set, a_.orders, slot);
            row.takeProfit = getOrderTP(a_.set, a_.orders, slot);
            row.record = record;
            row.trendKind = kind;
            row.reason = TL_REASON_CLOSE_SL;
            add(row);
            any = true;
        }
        return any;
    }

    void enter(int32_t cmd) {
        int32_t record = -1;
        int32_t kind = -1;
        if (!signalOf(cmd, kEntryFlag, record, kind)) return;
        const int32_t orders = getOrdersCount(a_.set, a_.stats, cmd);
        int32_t reason = 0;
        if (kind == getTRCmdIdxStart(cmd)) reason = TL_REASON_START;
        if (kind == getTRCmdIdxReversal(cmd)) reason = TL_REASON_REVERSAL;
        if (kind == getTRCmdIdxAdd(cmd)) reason = TL_REASON_ADD;
        const bool allowed = reason == TL_REASON_ADD ? orders > 0 && orders < s_.maxOrders : reason != 0 && orders == 0;
        if (!allowed) return;
        ActionRow row;
        row.kind = TL_ACTION_OPEN;
        row.cmd = cmd;
        row.price = getOpeningPrice(a_.symbolIndex, cmd, a_.markets, 0.0, 0);
        // The lines give the stop loss and take profit; the default distances
        // stand in where no line does. None (0) stays none.
        row.stopLoss = _TR_getSL(a_.symbolIndex, a_.markets, a_.table, cmd, row.price);
        if (row.stopLoss == 0.0 && s_.defaultStopLoss > 0) {
            row.stopLoss = getSL(a_.symbolIndex, cmd, a_.markets, row.price, s_.defaultStopLoss);
        }
        if (row.stopLoss != 0.0) row.stopLoss = levelOrNone(adjustSL(a_.symbolIndex, cmd, a_.markets, row.stopLoss));
        // A take-profit line that closes a share is left to the partial close.
        row.takeProfit = selectTrendLevel(a_.symbolIndex, a_.markets, ConstTrendLineTable(a_.table),
                                          getTRCmdIdxTP(cmd), row.price, LevelLines::WithoutShare);
        if (row.takeProfit == 0.0 && s_.defaultTakeProfit > 0) {
            row.takeProfit = getTP(a_.symbolIndex, cmd, a_.markets, row.price, s_.defaultTakeProfit);
        }
        if (row.takeProfit != 0.0) {
            row.takeProfit = levelOrNone(adjustTP(a_.symbolIndex, cmd, a_.markets, row.takeProfit));
        }
        row.lots = adjustLots(a_.symbolIndex, a_.markets, s_.lots, s_.maxLots);
        row.record = record;
        row.trendKind = kind;
        row.reason = reason;
        if (row.lots <= 0.0) {
            // Said once a bar: the signal stays, and the lots would not change on later ticks.
            if (a_.newBar) {
                appendFormatted(info_, "%s not opened: %.2f lots are below the broker's minimum lot\n",
                                sideName(cmd).c_str(), s_.lots);
            }
            return;
        }
        add(row);
    }

    // Whether `proposed` is a stop loss in the order's favour over `current` (0: none).
    bool better(int32_t cmd, double proposed, double current) const {
        if (proposed == 0.0) return false;
        if (current == 0.0) return true;
        return dCompare(proposed, current, digits()) * getCmdDirection(cmd) > 0;
    }

    // Checked to be a whole number from 0 to 15 before the tick began.
    int32_t digits() const { return MarketInfoRow(a_.markets, a_.symbolIndex).digits(); }

    int32_t pairRecord(int32_t cmd) const {
        return lastTrend_[(cmd == TL_OP_BUY ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL) + TL_LAST_TREND_RECORD];
    }
    int32_t pairKind(int32_t cmd) const {
        return lastTrend_[(cmd == TL_OP_BUY ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL) + TL_LAST_TREND_KIND];
    }

    // A booked market order as the trader manages it.
    struct ManagedOrder {
        ActionRow row;  // command, ticket, lots, stop loss and take profit
        double open;
        double lotsStart;
        int32_t coverIndex;
        double closing;
    };

    // What the profit-cover plan asks of an order on this pass.
    struct CoverStep {
        int32_t reached = -1;  // the level newly reached, -1 none
        double lots = 0.0;     // lots the level closes
        bool moves = false;    // the level moves the stop loss or the take profit
    };

    ManagedOrder readManaged(int32_t slot, int32_t cmd) const {
        ManagedOrder order;
        order.row.cmd = cmd;
        order.row.ticket = getOrderTck(a_.set, a_.orders, slot);
        order.row.lots = getOrderLots(a_.set, a_.orders, slot);
        order.row.stopLoss = getOrderSL(a_.set, a_.orders, slot);
        order.row.takeProfit = getOrderTP(a_.set, a_.orders, slot);
        order.open = getOrderOpen(a_.set, a_.orders, slot);
        order.lotsStart = getOrderLotsStart(a_.set, a_.orders, slot);
        order.coverIndex = getOrderCoverIdx(a_.set, a_.orders, slot);
        order.closing = getClosingPrice(a_.symbolIndex, cmd, a_.markets);
        return order;
    }

    // At most one modify and one close an order a pass.
    void manage(int32_t slot, int32_t cmd) {
        const ManagedOrder order = readManaged(slot, cmd);
        ActionRow modify = order.row;
        modify.kind = TL_ACTION_MODIFY;
        modify.price = 0.0;
        moveToProfitStopLoss(order, modify);
        const CoverStep cover = coverLevel(order, modify);
        if (cover.moves && modify.reason == 0) modify.reason = TL_REASON_PROFIT_COVER;
        // The level is recorded by the last action that carries it out.
        if (cover.reached >= 0 && cover.lots <= 0.0) modify.coverLevel = cover.reached;
        if (modify.reason != 0) add(modify);
        closePart(order, cover);
    }

    // A profit stop-loss line the closing price reached moves the stop loss
    // its points from the line (or from the price).
    void moveToProfitStopLoss(const ManagedOrder& order, ActionRow& modify) {
        const int32_t cmd = order.row.cmd;
        const double points = _TR_filterTrendProfitSL(a_.symbolIndex, a_.markets, a_.strings, a_.table, a_.count,
                                                      lastTrend_, debugScratch(), kScratchInts, cmd, order.open,
                                                      order.row.takeProfit);
        collect(false);
        if (!(points > 0.0) || pairRecord(cmd) < 0) return;
        const int32_t record = pairRecord(cmd);
        const double origin = s_.profitStopFromPrice ? order.closing : getTRPrice(a_.table, record, 0);
        const double proposed = levelOrNone(adjustSL(
            a_.symbolIndex, cmd, a_.markets, getSL(a_.symbolIndex, cmd, a_.markets, origin, wholePoints(points))));
        if (!better(cmd, proposed, modify.stopLoss)) return;
        modify.stopLoss = proposed;
        modify.record = record;
        modify.trendKind = pairKind(cmd);
        modify.reason = TL_REASON_PROFIT_SL;
        modify.consume = true;
    }

    // The plan's level the profit reached: its stop loss and take profit lie
    // that many points on the profit side of the open price (0 leaves them as
    // they are), and it closes its share of the starting lots.
    CoverStep coverLevel(const ManagedOrder& order, ActionRow& modify) {
        CoverStep step;
        if (s_.coverLevels <= 0) return step;
        const int32_t cmd = order.row.cmd;
        // The plan is the trader's own one-row copy of the settings,
        // whatever row of the market array the symbol has.
        const ProfitCoverRow plan(s_.cover.data(), 0);
        const int32_t level = reachedProfitCoverLevel(MarketInfoRow(a_.markets, a_.symbolIndex), cmd, plan,
                                                      s_.coverLevels, order.coverIndex, order.open, 0.0);
        if (level <= order.coverIndex) return step;
        step.reached = level;
        const int32_t stopSize = plan.stopLossSize(level);
        if (stopSize > 0) {
            const double proposed = levelOrNone(adjustSL(
                a_.symbolIndex, cmd, a_.markets, getTP(a_.symbolIndex, cmd, a_.markets, order.open, stopSize)));
            if (better(cmd, proposed, modify.stopLoss)) {
                modify.stopLoss = proposed;
                step.moves = true;
            }
        }
        const int32_t profitSize = plan.takeProfitSize(level);
        if (profitSize > 0) {
            const double takeProfit = levelOrNone(adjustTP(
                a_.symbolIndex, cmd, a_.markets, getTP(a_.symbolIndex, cmd, a_.markets, order.open, profitSize)));
            // A level whose take profit is none leaves the order's as it is.
            if (takeProfit != 0.0 && dCompare(takeProfit, modify.takeProfit, digits()) != 0) {
                modify.takeProfit = takeProfit;
                step.moves = true;
            }
        }
        step.lots = adjustLots(a_.symbolIndex, a_.markets,
                               profitCoverCloseLots(plan, level, order.lotsStart, order.row.lots), 0.0);
        return step;
    }

    // A partial take-profit line the closing price reached closes its share;
    // else the plan's level closes what it asks for, once its own stop loss
    // and take profit are in place.
    void closePart(const ManagedOrder& order, const CoverStep& cover) {
        const int32_t cmd = order.row.cmd;
        ActionRow close = order.row;
        close.price = order.closing;
        const double share = _TR_filterTrendPartialTP(a_.symbolIndex, a_.markets, a_.strings, a_.table, a_.count,
                                                      lastTrend_, debugScratch(), kScratchInts, cmd, order.open,
                                                      order.row.takeProfit);
        collect(false);
        if (share > 0.0 && pairRecord(cmd) >= 0) {
            const double lots = s_.partialOfOpenLots ? order.row.lots * share
                                                     : getLotsToClose(share * 100.0, order.lotsStart, order.row.lots);
            close.lots = adjustLots(a_.symbolIndex, a_.markets, lots, 0.0);
            if (close.lots > 0.0) {
                close.record = pairRecord(cmd);
                close.trendKind = pairKind(cmd);
                close.reason = TL_REASON_PARTIAL_TP;
                close.consume = true;
            }
        }
        // The plan's close waits for its own stop to be moved: the close records
        // the level, and a failed move must come again.
        if (close.reason == 0 && cover.lots > 0.0 && !cover.moves) {
            close.lots = cover.lots;
            close.reason = TL_REASON_PROFIT_COVER;
            close.coverLevel = cover.reached;
        }
        if (close.reason == 0) return;
        const bool whole = dCompare(close.lots, order.row.lots, 2) >= 0;
        close.kind = whole ? TL_ACTION_CLOSE : TL_ACTION_CLOSE_PART;
        if (whole) close.lots = order.row.lots;
        add(close);
    }

    const TickArgs& a_;
    const TraderSettings& s_;
    int32_t* lastTrend_;
    int32_t* cache_;
    int32_t* trendCache_;
    Scratch infoScratch_;
    Scratch debugScratch_;
    std::string info_;
    std::string debug_;
    int32_t barTime_ = 0;
    int32_t rows_ = 0;
};

}  // namespace

std::string lineNameOf(const MqlString* strings, int32_t record) {
    if (strings == nullptr || record < 0) return {};
    return std::string(callerText(stringElementText(strings, int64_t{record} * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME)));
}

int32_t traderTick(const TickArgs& args) {
    std::string refusal;
    TraderSettings settings;
    const char* call = "trTick";
    bool usable = readTraderSettings(args.settings, settings, refusal);
    if (usable && (args.memory == nullptr || args.markets == nullptr || args.stats == nullptr || args.orders == nullptr)) {
        refusal = "trTick: the market row, the book and the memory are needed\n";
        usable = false;
    }
    usable = usable && checkMarketRow(call, args.markets, args.symbolIndex, refusal) &&
             checkBook(call, args.set, args.stats, args.orders, refusal) &&
             checkLinesAndBars(call, args.table, args.count, args.rates, args.barCount, refusal) &&
             checkMemory(call, args.memory, refusal);
    if (!usable) {
        std::string none;
        TextBufferWriter::replacing(args.info, args.infoSize).flush(none);
        TextBufferWriter::replacing(args.debug, args.debugSize).flush(refusal);
        return -1;
    }
    return Tick(args, settings).run();
}

}  // namespace tradelib
