#include "filters/price_filters.h"

#include <optional>

#include "frame/formatter.h"
#include "market/numeric.h"
#include "market/prices.h"

namespace tradelib {

namespace {

// One call of a price filter: the debug text emptied, the last-signal pair
// reset before anything else, then the lines of the group's kind scanned.
class PriceFilterRun {
public:
    PriceFilterRun(const PriceFilterArgs& args, const char* filterName, TrendGroup group)
        : name_(filterName),
          orderCmd_(args.orderCmd),
          debug_(args.debugBuffer, args.debugSize),
          pair_(args.lastTrend, args.orderCmd),
          lines_(args.lines) {
        pair_.reset();
        kind_ = groupKind(group, orderCmd_);
    }

    const FilterLines& lines() const { return lines_; }
    const MarketInfoRow& market() const { return lines_.market(); }
    OrderCmd orderCmd() const { return orderCmd_; }
    TrendCommand kind() const { return kind_; }
    TextBuilder& debug() { return debug_.text(); }
    const char* cmdText() const { return cmdName(orderCmd_); }
    const char* kindText() const { return trendCommandName(kind_); }

    double second(int32_t index) const { return lines_.second(index, kind_); }

    // Whether the closing price has reached a level: at or above it for the
    // buy side (Bid), at or below it for the sell side (Ask).
    bool reached(double level) const {
        const double closing = closingPrice(market(), orderCmd_);
        return cmdIsBuy(orderCmd_) ? level <= closing : level >= closing;
    }

    // For each line in scan order: `qualifies(index)` may step over it before
    // its level is priced; a level of exactly 0 gets the invalid level message
    // and the line is stepped over; then `fires(index, level)` gives the
    // result of a line that fires. The first line that fires ends the scan;
    // unless its result is 0 it takes the pair and `describe(index, level)`
    // adds its message. Writes the debug text and returns the result, 0 when
    // no line fired.
    template <typename Qualifies, typename Fires, typename Describe>
    double scan(Qualifies qualifies, Fires fires, Describe describe) {
        double result = 0.0;
        lines_.scan(orderCmd_, kind_, [&](int32_t index) {
            if (!qualifies(index)) return LineScan::Next;
            const double cmdPrice0 = lines_.cmdPrice(index, kind_, 0);
            if (cmdPrice0 == 0.0) {
                appendFormatted(debug(), "ERROR: %s(): invalid cmdPrice value: %s = %.5f\n", name_, lines_.name(index),
                                cmdPrice0);
                return LineScan::Next;
            }
            const std::optional<double> fired = fires(index, cmdPrice0);
            if (!fired) return LineScan::Next;
            result = *fired;
            if (result != 0.0) {
                pair_.set(index, kind_);
                describe(index, cmdPrice0);
            }
            return LineScan::Stop;
        });
        debug_.write();
        return result;
    }

private:
    const char* name_;
    OrderCmd orderCmd_;
    FilterText debug_;
    LastTrendPair pair_;
    FilterLines lines_;
    TrendCommand kind_ = -1;
};

bool always(int32_t) { return true; }

}  // namespace

double filterTrendStopOrder(const PriceFilterArgs& args, const int32_t* settings, bool levelOnly) {
    PriceFilterRun run(args, "_TR_filterTrendStopOrder", TrendGroup::Stop);
    if (levelOnly) {
        return selectTrendLevel(args.lines.symbolIndex, args.lines.markets, ConstTrendLineTable(args.lines.table),
                                run.kind(), 0.0);
    }
    const double opening = openingPrice(run.market(), run.orderCmd(), 0.0, 0);
    const double removeDistance = pointsToPrice(run.market(), FilterSettings(settings).stopRemoveDistance());
    // Plain comparisons, without rounding: the buy side's Ask at or above a
    // point removeDistance below the level, the sell side's Bid at or below a
    // point removeDistance above it.
    const bool buySide = cmdIsBuy(run.orderCmd());
    return run.scan(
        always,
        [&](int32_t, double cmdPrice0) -> std::optional<double> {
            const bool near = buySide ? cmdPrice0 - removeDistance <= opening : cmdPrice0 + removeDistance >= opening;
            if (!near) return std::nullopt;
            return 1.0;
        },
        [&](int32_t, double cmdPrice0) {
            appendFormatted(run.debug(),
                            " --- debug: _TR_filterTrendStopOrder(): %s%s  |  price=%.5f | cmdPrice=%.5f | "
                            "removeDistance=%.5f  -- removing command...\n",
                            run.cmdText(), run.kindText(), opening, cmdPrice0, removeDistance);
        });
}

double filterTrendPartialTP(const PriceFilterArgs& args, double openPrice, double takeProfit) {
    PriceFilterRun run(args, "_TR_filterTrendPartialTP", TrendGroup::TP);
    const int32_t digits = run.market().digits();
    // +1: a price beyond the level in the direction of the order's profit.
    const int32_t beyond = selectByCmd(run.orderCmd(), 1, -1, 0);
    return run.scan(
        // The second value is the percentage to close.
        [&](int32_t index) { return run.second(index) > 0.0; },
        [&](int32_t index, double cmdPrice0) -> std::optional<double> {
            if (!(openPrice > 0.0) || !run.reached(cmdPrice0)) return std::nullopt;
            // Opened on the near side of the level, its own take-profit (if
            // any) beyond it.
            if (compareAtDigits(openPrice, cmdPrice0, digits) != -beyond) return std::nullopt;
            if (takeProfit != 0.0 && compareAtDigits(takeProfit, cmdPrice0, digits) != beyond) return std::nullopt;
            return run.second(index) / 100.0;
        },
        [&](int32_t index, double cmdPrice0) {
            appendFormatted(run.debug(),
                            " --- debug: _TR_filterTrendPartialTP(): %s%s(partial: %d%%)  |  cmdPrice=%.5f  |  "
                            "open=%.5f  |  tp=%.5f\n",
                            run.cmdText(), run.kindText(), truncateToInt32(run.second(index)), cmdPrice0, openPrice,
                            takeProfit);
        });
}

double filterTrendProfitSL(const PriceFilterArgs& args, double openPrice, double takeProfit) {
    PriceFilterRun run(args, "_TR_filterTrendProfitSL", TrendGroup::ProfitSL);
    const double stopLevel = run.market().stopLevel();
    return run.scan(
        // The stop-loss must lie beyond the broker's stop level.
        [&](int32_t index) { return stopLevel + run.lines().distance(index, run.kind()) < run.second(index); },
        [&](int32_t index, double cmdPrice0) -> std::optional<double> {
            if (!run.reached(cmdPrice0)) return std::nullopt;
            return run.second(index);
        },
        [&](int32_t index, double cmdPrice0) {
            appendFormatted(run.debug(),
                            " --- debug: _TR_filterTrendProfitSL(): %s%s%d  |  cmdPrice=%.5f  |  open=%.5f  |  "
                            "tp=%.5f\n",
                            run.cmdText(), run.kindText(), truncateToInt32(run.second(index)), cmdPrice0, openPrice,
                            takeProfit);
        });
}

}  // namespace tradelib
