#include "replay/results/account_history.h"

namespace replay {

void AccountHistory::push(double balance, double equity, double margin) {
    if (hasLast_) {
        balances_.push(lastBalance_);
        equities_.push(lastEquity_);
        margins_.push(lastMargin_);
    }
    setLast(balance, equity, margin);
}

void AccountHistory::setLast(double balance, double equity, double margin) {
    hasLast_ = true;
    lastBalance_ = balance;
    lastEquity_ = equity;
    lastMargin_ = margin;
}

double AccountHistory::balance(std::size_t bar) const {
    return bar < balances_.size() ? balances_.at(bar) : lastBalance_;
}

double AccountHistory::equity(std::size_t bar) const {
    return bar < equities_.size() ? equities_.at(bar) : lastEquity_;
}

double AccountHistory::margin(std::size_t bar) const { return bar < margins_.size() ? margins_.at(bar) : lastMargin_; }

std::vector<double> AccountHistory::margins() const {
    std::vector<double> all = margins_.values();
    if (hasLast_) all.push_back(lastMargin_);
    return all;
}

std::vector<double> AccountHistory::balances() const {
    std::vector<double> all = balances_.values();
    if (hasLast_) all.push_back(lastBalance_);
    return all;
}

std::vector<double> AccountHistory::equities() const {
    std::vector<double> all = equities_.values();
    if (hasLast_) all.push_back(lastEquity_);
    return all;
}

}  // namespace replay
