// A Monte Carlo of a replay's result: its trades thrown again in other
// orders, some of them left out, to see how far the drawdown, the final
// balance and the longest run of losses could have gone with the same trades.
//
// Run k (from 0) takes the trades' profits in the order they closed, leaves
// each one out with the chance `skipShare` (a trade the trader might have
// missed), shuffles the rest (Fisher-Yates), and books them one after the
// other on the deposit. Its dice are seeded by the series' seed and k
// (seedOf), so that any runs can be made alone, as a shard makes its part, and
// give the same figures. Drawdowns are those of the balance after each
// trade, from its highest point so far (the deposit at first): the equity
// between closes is not resampled.
#ifndef TRADELIB_REPLAY_RESULTS_MONTE_CARLO_H
#define TRADELIB_REPLAY_RESULTS_MONTE_CARLO_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// A trade is left out of a run with this chance unless a run says otherwise.
inline constexpr double kMonteCarloSkipShare = 0.1;

struct MonteCarloRun {
    uint64_t run = 0;                // from 0
    int trades = 0;                  // booked, after those left out
    double finalBalance = 0.0;
    double maxDrawdown = 0.0;         // money, 0 or more
    double maxDrawdownPercent = 0.0;  // of the highest balance before it
    int longestLosingStreak = 0;      // trades in a row with a profit below 0
};

// The trades' profits booked on `deposit` in the order given (a run's
// figures but its number).
MonteCarloRun bookTrades(const std::vector<double>& profits, double deposit);

// Run `run` of the series seeded `seed` over `profits` on `deposit`.
MonteCarloRun monteCarloRun(const std::vector<double>& profits, double deposit, uint64_t seed, uint64_t run,
                            double skipShare = kMonteCarloSkipShare);

// Runs `first` to `first` + `count` - 1.
std::vector<MonteCarloRun> monteCarloRuns(const std::vector<double>& profits, double deposit, uint64_t seed,
                                          uint64_t first, uint64_t count, double skipShare = kMonteCarloSkipShare);

// The percentiles a Monte Carlo reports, in percent.
inline constexpr std::array<int, 5> kMonteCarloPercentiles = {5, 25, 50, 75, 95};

// The percentile `percent` of `values` by nearest rank: the value at rank
// ceil(percent / 100 * n) of the values sorted upwards (rank 1 the
// smallest); 0 for no value.
double nearestRank(std::vector<double> values, int percent);

// The series' figures: for each of final balance, maximal drawdown (money
// and percent) and longest losing streak, the percentiles of
// kMonteCarloPercentiles over `runs`, as a JSON object.
std::string monteCarloJson(const std::vector<MonteCarloRun>& runs, uint64_t seed, double skipShare);

// The same, as lines of summary text.
std::string monteCarloText(const std::vector<MonteCarloRun>& runs, uint64_t seed, double skipShare);

// Every run as a CSV row (run,trades,final_balance,max_drawdown,
// max_drawdown_percent,longest_losing_streak), and read back: shards' runs
// are joined by reading their files.
std::string monteCarloCsv(const std::vector<MonteCarloRun>& runs);
std::vector<MonteCarloRun> parseMonteCarloCsv(const std::string& text, const std::string& fileName);

}  // namespace replay

#endif
