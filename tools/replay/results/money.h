// Money as the broker books it: rounded to cents.
#ifndef TRADELIB_REPLAY_RESULTS_MONEY_H
#define TRADELIB_REPLAY_RESULTS_MONEY_H

#include <cmath>
#include <cstdint>
#include <string>

namespace replay {

// Money rounded to cents, halves away from zero, and never -0.
double cents(double money);

// The whole number of cents in an amount of money (the report's packed form).
inline int64_t wholeCents(double money) { return std::llround(money * 100.0); }

// Points to one decimal, halves away from zero, and never -0.0.
double tenths(double value);

// Money or a percent as every output writes it: two decimals, rounded to
// cents first so that a half rounds away from zero on every target's printf.
std::string twoDecimals(double value);

}  // namespace replay

#endif
