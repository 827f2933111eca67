// The statistics of a replay, as the Strategy Tester reports them: what the
// trades made and how far the equity fell.
//
// A trade is one close, as a row of the trade list: a whole order, or the
// part of it that a partial close took. A profit trade is one whose profit
// (commission included) is 0 or more, a loss trade one whose profit is below
// 0; the tester counts them so. The consecutive runs follow the trades in
// the order they closed. A figure that divides by a count or a sum of 0
// (profit factor, expected payoff, averages, percentages) is 0.
#ifndef TRADELIB_REPLAY_RESULTS_STATISTICS_H
#define TRADELIB_REPLAY_RESULTS_STATISTICS_H

#include <optional>
#include <vector>

#include "replay/results/equity_figures.h"
#include "replay/results/replay_result.h"

namespace replay {

// A run of trades that all won or all lost, and what they made together.
struct Streak {
    int count = 0;
    double money = 0.0;
};

struct Statistics {
    double initialDeposit = 0.0;
    double totalNetProfit = 0.0;  // gross profit + gross loss
    double grossProfit = 0.0;     // the profit trades' profits added up
    double grossLoss = 0.0;       // the loss trades' profits added up (0 or less)
    double profitFactor = 0.0;    // gross profit / -gross loss; infinite with a profit and no loss
    double expectedPayoff = 0.0;  // total net profit / total trades
    Drawdowns drawdowns;
    int totalTrades = 0;
    int shortPositions = 0;
    int shortWon = 0;
    int longPositions = 0;
    int longWon = 0;
    int profitTrades = 0;
    int lossTrades = 0;
    double largestProfitTrade = 0.0;
    double largestLossTrade = 0.0;  // the lowest profit of a loss trade
    double averageProfitTrade = 0.0;
    double averageLossTrade = 0.0;
    Streak maxConsecutiveWins;        // the longest run of profit trades; of equal ones, the one that made most
    Streak maxConsecutiveLosses;      // the longest run of loss trades; of equal ones, the one that lost most
    Streak maximalConsecutiveProfit;  // the run of profit trades that made most; of equal ones, the longest
    Streak maximalConsecutiveLoss;    // the run of loss trades that lost most; of equal ones, the longest
    int averageConsecutiveWins = 0;  // profit trades per run of them, rounded to a whole number (halves up)
    int averageConsecutiveLosses = 0;
    // The account's course, where the replay kept the account bar by bar (not in a sweep's pass).
    std::optional<EquityFigures> equity;
};

// The statistics of the booked trade rows, in the order they closed, on an
// account of `deposit` whose equity fell by `drawdowns`.
Statistics computeStatistics(const TradeRows& rows, double deposit, const Drawdowns& drawdowns);

// `part` in percent of `whole`; 0 when `whole` is 0.
double percentOf(int part, int whole);

}  // namespace replay

#endif
