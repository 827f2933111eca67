// Building blocks shared by the trend-line levels, the information texts and
// the signal filters: the kind of a command group for an order command, the
// order in which lines are scanned for an order command, and the price of a
// command on a line.
#ifndef TRADELIB_TRENDLINES_TREND_CORE_H
#define TRADELIB_TRENDLINES_TREND_CORE_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "market/market_info.h"
#include "market/numeric.h"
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

// How the levels of one command kind are priced for a symbol: the kind's
// direction, Point and the rounding at Digits, read once for all the levels
// a loop prices. Nothing is read for a value that is no trend command, which
// has no levels.
class CommandPricing {
public:
    CommandPricing(int32_t symbolIndex, const double* markets, int32_t kind) : isCommand_(isTrendCommand(kind)) {
        if (!isCommand_) return;
        const MarketInfoRow market(markets, symbolIndex);
        raises_ = trendCommandInfo(kind).offsetSign > 0;
        point_ = market.point();
        power_ = powerOfTen(market.digits());
    }

    bool isCommand() const { return isCommand_; }
    // The rounding power of the symbol's Digits (1 for no command).
    double power() const { return power_; }
    // A distance in points as a price offset.
    double offset(double distance) const { return distance * point_; }
    // `price` moved by a price offset in the kind's direction, rounded.
    double moved(double price, double offset) const {
        return roundAtPower(raises_ ? price + offset : price - offset, power_);
    }

private:
    bool isCommand_;
    bool raises_ = false;
    double point_ = 0.0;
    double power_ = 1.0;
};

// The levels of a command on one line, for a search over many bar shifts:
// the record's type, the command's parameters and their offsets are read
// once, so that a level at a shift takes one price load and one rounding.
// The levels are getTRCmdPrice's, to the bit; 0 for a value that is no trend
// command.
class LineLevels {
public:
    LineLevels(const CommandPricing& pricing, ConstTrendLineRecord record, TrendCommand kind)
        : pricing_(pricing), record_(record) {
        const int32_t type = record.type();
        isTrend_ = type == kTrendLine;
        if (type == kHorizontalLine) fixedPrice_ = record.price(0);
        if (!pricing.isCommand()) return;
        second_ = record.param(kind, TL_TR_PARAM_SECOND);
        levelOffset_ = pricing.offset(record.param(kind, TL_TR_PARAM_DISTANCE));
        limitOffset_ = pricing.offset(second_);
    }

    // The line's price at a shift, as getTRLinePrice gives it.
    double linePrice(int32_t shift) const { return isTrend_ ? record_.price(shift) : fixedPrice_; }
    // The command's level at its distance, and at its second value.
    double level(int32_t shift) const { return at(shift, levelOffset_); }
    double limit(int32_t shift) const { return at(shift, limitOffset_); }
    // The command's second value as stored; 0 for no command.
    double second() const { return second_; }
    // How many shifts, from 0, the line has a price for: a trend line holds
    // prices for shifts 0 to kTrendLinePrices - 1, every other line prices
    // all shifts alike.
    int32_t pricedShifts() const { return isTrend_ ? kTrendLinePrices : INT32_MAX; }
    // The rounding power of the levels (1 for no command).
    double power() const { return pricing_.power(); }

private:
    double at(int32_t shift, double offset) const {
        return pricing_.isCommand() ? pricing_.moved(linePrice(shift), offset) : 0.0;
    }

    CommandPricing pricing_;
    ConstTrendLineRecord record_;
    bool isTrend_ = false;
    double fixedPrice_ = 0.0;
    double second_ = 0.0;
    double levelOffset_ = 0.0;
    double limitOffset_ = 0.0;
};

// `price` moved by `distance` points in the kind's direction, rounded to the
// symbol's Digits; 0 for a value that is no trend command.
double offsetTRPrice(int32_t symbolIndex, const double* markets, int32_t kind, double price, double distance);

// The level of a command on a line at a bar shift: with `which` 0 at the
// command's distance (its price), with 1 at its second value (for Start and
// Reversal commands the limit price). 0 for a value that is no trend command.
double getTRCmdPrice(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t index, int32_t kind,
                     int32_t shift, int32_t which);

// Which lines a level is chosen from: every line with the command, or only
// those whose command has no second value above 0 (a take profit that closes
// a share is no level for the broker to close the whole order at).
enum class LevelLines { All, WithoutShare };

// The level of `kind` chosen over all lines (up to the first record whose
// type is 0 or less) around the reference price `ref` (0: no reference), or 0
// when no line qualifies or the kind chooses no level.
double selectTrendLevel(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t kind, double ref,
                        LevelLines lines = LevelLines::All);

}  // namespace tradelib

#endif
