// What a replay produces: the closed trades and partial closes, every
// change of an order, the account bar by bar and its drawdowns, and, when
// asked for, the command levels of every line for the chart and the report.
#ifndef TRADELIB_REPLAY_RESULTS_REPLAY_RESULT_H
#define TRADELIB_REPLAY_RESULTS_REPLAY_RESULT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/base/label.h"
#include "replay/base/spill_list.h"
#include "replay/results/account_history.h"
#include "replay/results/level_track.h"

namespace replay {

// One close: a whole order, or the part of it that a partial close took.
struct TradeRow {
    int32_t ticket;
    int32_t cmd;
    int64_t openTime;
    double openPrice;
    std::size_t openBar;
    int64_t closeTime;
    double closePrice;
    std::size_t closeBar;
    double lots;
    double lotsStart;    // the order's lots when it opened
    Label reason;        // stopLoss, takeProfit, closeSL, partialTP, profitCover, endOfData
    double points;       // the price move in the order's favour, in points
    Label entry;         // the line and command that opened it
    double profit = 0.0;   // the close's profit in the account currency, commission included
    double balance = 0.0;  // the account's balance after the close
    double stopLoss = 0.0;    // the order's stop loss when it opened (0 none)
    double takeProfit = 0.0;  // the order's take profit when it opened (0 none)
    bool closesOrder = false;  // nothing of the order is left open after it (false: not known)
};

// One change of an order as the broker carried it out: its opening, a move
// of its stop loss or take profit, a close of part or all of it. Stop loss
// and take profit are the order's after the event (0 none).
struct OrderEvent {
    int32_t ticket;
    int32_t cmd;
    int64_t time;
    std::size_t bar;
    Label kind;        // "open", "modify", "partial" or "close"
    double price;      // the open or close price; 0 for a modify
    double lots;       // the lots opened or closed; the open lots for a modify
    double stopLoss;
    double takeProfit;
    Label reason;        // why: the entry for an open, the trade list's reason for a close
    double profit = 0.0;   // a close's profit, as its trade row has it; 0 for an open or a modify
    double balance = 0.0;  // the balance after the event
};

// The falls of the equity, sampled on every tick, from the deposit on.
struct Drawdowns {
    double lowestEquity = 0.0;
    double absolute = 0.0;         // the deposit less the lowest equity, 0 when it never fell below the deposit
    double maximal = 0.0;          // the largest fall from a peak to a later trough, in money,
    double maximalPercent = 0.0;   // and that fall in percent of its peak
    double relativePercent = 0.0;  // the largest fall from a peak in percent of the peak,
    double relative = 0.0;         // and that fall in money
};

// What the closes paid besides the price's move, in the account currency:
// the spread (its points at each close's point value), the commissions, and
// the swaps (negative: the swaps earned more than they cost).
struct Costs {
    double spread = 0.0;
    double commission = 0.0;
    double swap = 0.0;
};

// The account's margin through a replay.
struct MarginFigures {
    double maximal = 0.0;      // the most margin the open orders took
    double lowestLevel = 0.0;  // the lowest margin level in percent (0: no order was open)
    int marginCalls = 0;       // falls of the margin level to the margin call level
    int stopOuts = 0;          // orders the stop-out closed
    int refusedOpens = 0;      // opens refused for lack of free margin (134)
};

// The closes and the order events grow with the trades, so they are kept in
// lists that hold a block in memory and the rest in a temporary file.
using TradeRows = SpillList<TradeRow>;
using OrderEvents = SpillList<OrderEvent>;

struct ReplayResult {
    TradeRows rows;
    std::vector<LevelTrack> levels;
    OrderEvents events;
    // The account at each bar's close: the balance, and the equity with the
    // open orders' profit at that close.
    AccountHistory account;
    Drawdowns drawdowns;
    Costs costs;
    MarginFigures margin;
    // With a failing broker: the rules the replay broke, each with its time.
    std::vector<std::string> broken;
};

}  // namespace replay

#endif
