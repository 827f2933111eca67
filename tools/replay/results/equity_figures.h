// The figures of the account's course: return, CAGR, Sharpe and Sortino on
// daily equity, Calmar, SQN, recovery factor, the longest drawdown, the time
// in the market and the return of each month.
//
// A day is a calendar day of the history's times (the server's clock) that
// holds a bar; its equity is the equity at the close of its last bar. A day's
// return is its equity over the equity of the day before (the deposit for the
// first day), less 1. Days without bars (weekends, holidays) are left out,
// so that the year has 252 trading days. The risk-free rate is 0.
#ifndef TRADELIB_REPLAY_RESULTS_EQUITY_FIGURES_H
#define TRADELIB_REPLAY_RESULTS_EQUITY_FIGURES_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/results/replay_result.h"

namespace replay {

inline constexpr double kTradingDaysAYear = 252.0;
inline constexpr double kSecondsAYear = 365.25 * 86400.0;

// The return of one calendar month: the equity at its last bar's close over
// the equity at the close of the month before (the deposit for the first).
struct MonthReturn {
    int year;
    int month;  // 1 to 12
    double percent;
};

struct EquityFigures {
    double returnPercent = 0.0;  // (final equity - deposit) / deposit x 100
    double cagrPercent = 0.0;    // ((final / deposit)^(1 / years) - 1) x 100, years from the first bar to the last
    double sharpe = 0.0;         // mean daily return / its sample deviation x sqrt(252)
    // Sortino, Calmar and the recovery factor set a gain against a loss: with
    // a gain and no loss they are infinite (HUGE_VAL), as the profit factor is.
    double sortino = 0.0;        // mean daily return / downside deviation x sqrt(252)
    double calmar = 0.0;         // CAGR % / maximal drawdown %
    double sqn = 0.0;            // sqrt(trades) x mean trade profit / its sample deviation
    double recoveryFactor = 0.0;  // total net profit / maximal drawdown in money
    // The longest time the equity at a bar's close stayed below an earlier
    // peak: from the peak's bar to the first bar back at it (or to the last
    // bar, when it never got back).
    int64_t drawdownSeconds = 0;
    int64_t drawdownFrom = 0;
    int64_t drawdownTo = 0;
    bool drawdownRecovered = true;
    double exposurePercent = 0.0;  // bars with an order open / all bars x 100
    int days = 0;                  // the daily equity's days
    std::vector<MonthReturn> months;
};

// The figures of a replay over `bars` whose account at each bar's close is
// `account` (one entry a bar), with the closes `rows` and the tick-sampled
// `drawdowns`, on a deposit above 0. A figure that would divide by 0 is 0,
// but for a gain over no loss.
EquityFigures computeEquityFigures(const std::vector<Bar>& bars, const AccountHistory& account, const TradeRows& rows,
                                   double deposit, const Drawdowns& drawdowns);

// The drawdown at each bar's close: the highest equity at a close so far
// (the deposit at first) less the bar's, 0 or more.
std::vector<double> barDrawdowns(const AccountHistory& account, double deposit);

}  // namespace replay

#endif
