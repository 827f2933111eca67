#include "replay/results/statistics.h"

#include <algorithm>
#include <cmath>

#include "replay/results/money.h"
#include "tradelib.h"

namespace replay {

namespace {

double ratio(double part, double whole) { return whole == 0.0 ? 0.0 : part / whole; }

int averageRun(int trades, int runs) {
    return runs == 0 ? 0 : static_cast<int>(std::floor(static_cast<double>(trades) / runs + 0.5));
}

// Keeps the longest run and the run that made (or lost) most of one kind.
class StreakRecord {
public:
    void finish(const Streak& run) {
        if (run.count == 0) return;
        ++runs_;
        const double size = std::fabs(run.money);
        if (run.count > longest_.count || (run.count == longest_.count && size > std::fabs(longest_.money))) {
            longest_ = run;
        }
        if (size > std::fabs(most_.money) || (size == std::fabs(most_.money) && run.count > most_.count)) most_ = run;
    }
    const Streak& longest() const { return longest_; }
    const Streak& most() const { return most_; }
    int runs() const { return runs_; }

private:
    Streak longest_;
    Streak most_;
    int runs_ = 0;
};

}  // namespace

double percentOf(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

Statistics computeStatistics(const TradeRows& rows, double deposit, const Drawdowns& drawdowns) {
    Statistics s;
    s.initialDeposit = deposit;
    s.drawdowns = drawdowns;
    StreakRecord wins, losses;
    Streak run;
    bool runLost = false;
    for (const TradeRow& row : rows) {
        const bool lost = row.profit < 0.0;
        const bool isShort = row.cmd == TL_OP_SELL;
        ++s.totalTrades;
        (isShort ? s.shortPositions : s.longPositions) += 1;
        if (lost) {
            ++s.lossTrades;
            s.grossLoss = cents(s.grossLoss + row.profit);
            s.largestLossTrade = std::min(s.largestLossTrade, row.profit);
        } else {
            ++s.profitTrades;
            (isShort ? s.shortWon : s.longWon) += 1;
            s.grossProfit = cents(s.grossProfit + row.profit);
            s.largestProfitTrade = std::max(s.largestProfitTrade, row.profit);
        }
        if (run.count > 0 && lost != runLost) {
            (runLost ? losses : wins).finish(run);
            run = Streak{};
        }
        runLost = lost;
        ++run.count;
        run.money = cents(run.money + row.profit);
    }
    (runLost ? losses : wins).finish(run);

    s.totalNetProfit = cents(s.grossProfit + s.grossLoss);
    // Without a loss a profit is infinitely many times the loss: such a run
    // ranks above every run with a loss.
    s.profitFactor = s.grossLoss == 0.0 && s.grossProfit > 0.0 ? HUGE_VAL : ratio(s.grossProfit, -s.grossLoss);
    s.expectedPayoff = ratio(s.totalNetProfit, s.totalTrades);
    s.averageProfitTrade = ratio(s.grossProfit, s.profitTrades);
    s.averageLossTrade = ratio(s.grossLoss, s.lossTrades);
    s.maxConsecutiveWins = wins.longest();
    s.maximalConsecutiveProfit = wins.most();
    s.maxConsecutiveLosses = losses.longest();
    s.maximalConsecutiveLoss = losses.most();
    s.averageConsecutiveWins = averageRun(s.profitTrades, wins.runs());
    s.averageConsecutiveLosses = averageRun(s.lossTrades, losses.runs());
    return s;
}

}  // namespace replay
