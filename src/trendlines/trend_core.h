// Building blocks shared by the trend-line levels, the information texts and
// the signal filters: the kind of a command group for an order command, the
// order in which lines are scanned for an order command, and the price of a
// command on a line.
#ifndef TRADELIB_TRENDLINES_TREND_CORE_H
#define TRADELIB_TRENDLINES_TREND_CORE_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "trendlines/trend_command.h"
#include "trendlines/trend_table.h"

namespace tradelib {

// A command group, named by its buy kind; the sell kind is the next one.
enum class TrendGroup : int32_t {
    Start = TL_TR_BUY_START,
    Add = TL_TR_BUY_ADD,
    CloseSL = TL_TR_BUY_CLOSE_SL,
    SL = TL_TR_BUY_SL,
    TP = TL_TR_BUY_TP,
    ProfitSL = TL_TR_BUY_PROFIT_SL,
    Reversal = TL_TR_BUY_REVERSAL,
    Stop = TL_TR_BUY_STOP,
    Limit = TL_TR_BUY_LIMIT,
};
static_assert(TL_TR_SELL_START == TL_TR_BUY_START + 1 && TL_TR_SELL_ADD == TL_TR_BUY_ADD + 1 &&
              TL_TR_SELL_CLOSE_SL == TL_TR_BUY_CLOSE_SL + 1 && TL_TR_SELL_SL == TL_TR_BUY_SL + 1 &&
              TL_TR_SELL_TP == TL_TR_BUY_TP + 1 && TL_TR_SELL_PROFIT_SL == TL_TR_BUY_PROFIT_SL + 1 &&
              TL_TR_SELL_REVERSAL == TL_TR_BUY_REVERSAL + 1 && TL_TR_SELL_STOP == TL_TR_BUY_STOP + 1 &&
              TL_TR_SELL_LIMIT == TL_TR_BUY_LIMIT + 1);

// The kind of a group for an order command: the buy kind for a buy-side
// command, the sell kind for a sell-side one, -1 for anything else.
constexpr TrendCommand groupKind(TrendGroup group, OrderCmd orderCmd) {
    const auto buyKind = static_cast<int32_t>(group);
    return selectByCmd(orderCmd, buyKind, buyKind + 1, -1);
}

// The records an order command visits, in order: 0..count-1 ascending for a
// buy-side command, count-1..0 descending for a sell-side one, none for any
// other command (or a count below 1). A count above the table's records
// visits the table's records: no record lies beyond them.
class TrendScan {
public:
    TrendScan(OrderCmd orderCmd, int32_t count) {
        const int32_t records = count <= 0 ? 0 : count < TL_TR_RECORDS ? count : TL_TR_RECORDS;
        switch (cmdSide(orderCmd)) {
            case CmdSide::Buy:
                first_ = 0, step_ = 1, visits_ = records;
                break;
            case CmdSide::Sell:
                first_ = records - 1, step_ = -1, visits_ = records;
                break;
            case CmdSide::None:
                break;
        }
    }
    // How many records are visited, and the record of visit n (0..visits-1).
    int32_t visits() const { return visits_; }
    int32_t at(int32_t n) const { return first_ + step_ * n; }

private:
    int32_t first_ = 0;
    int32_t step_ = 0;
    int32_t visits_ = 0;
};

// The line's price at a bar shift: a horizontal line has one price for every
// shift, a trend line one per shift (0 to kTrendLinePrices - 1); any other
// type gives 0.
double getTRLinePrice(ConstTrendLineTable table, int32_t index, int32_t shift);

// `price` moved by `distance` points in the kind's direction, rounded to the
// symbol's Digits; 0 for a value that is no trend command.
double offsetTRPrice(int32_t symbolIndex, const double* markets, int32_t kind, double price, double distance);

// The level of a command on a line at a bar shift: with `which` 0 at the
// command's distance (its price), with 1 at its second value (for Start and
// Reversal commands the limit price). 0 for a value that is no trend command.
double getTRCmdPrice(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t index, int32_t kind,
                     int32_t shift, int32_t which);

// The level of `kind` chosen over all lines (up to the first record whose
// type is 0 or less) around the reference price `ref` (0: no reference), or 0
// when no line qualifies or the kind chooses no level.
double selectTrendLevel(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t kind, double ref);

}  // namespace tradelib

#endif
