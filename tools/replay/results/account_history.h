// The account at each bar's close, the balance, the equity and the margin
// the open orders take, kept as
// their changes in cents: a balance holds still between closes and an equity
// moves by a few cents a bar, so a bar takes a few bytes instead of sixteen.
#ifndef TRADELIB_REPLAY_RESULTS_ACCOUNT_HISTORY_H
#define TRADELIB_REPLAY_RESULTS_ACCOUNT_HISTORY_H

#include <cstddef>
#include <vector>

#include "replay/results/level_samples.h"

namespace replay {

class AccountHistory {
public:
    // The account at the close of the next bar.
    void push(double balance, double equity, double margin = 0.0);
    // Replaces the last bar's (after the orders left open are closed).
    void setLast(double balance, double equity, double margin = 0.0);

    std::size_t size() const { return balances_.size() + (hasLast_ ? 1 : 0); }
    // The account at the close of `bar` (below size()); reading bars in
    // order is cheapest.
    double balance(std::size_t bar) const;
    double equity(std::size_t bar) const;
    double margin(std::size_t bar) const;

    // Every bar's, in order.
    std::vector<double> balances() const;
    std::vector<double> equities() const;
    std::vector<double> margins() const;

private:
    // Money is kept at two decimals; anything else in full.
    LevelSamples balances_{2, true};
    LevelSamples equities_{2, true};
    LevelSamples margins_{2, true};
    // The last bar's, kept apart so that it can still be replaced.
    bool hasLast_ = false;
    double lastBalance_ = 0.0;
    double lastEquity_ = 0.0;
    double lastMargin_ = 0.0;
};

}  // namespace replay

#endif
