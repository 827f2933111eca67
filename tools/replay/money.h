// Money as the broker books it: rounded to cents.
#ifndef TRADELIB_REPLAY_MONEY_H
#define TRADELIB_REPLAY_MONEY_H

#include <cmath>
#include <cstdint>

namespace replay {

// Money rounded to cents, halves away from zero, and never -0.
double cents(double money);

// The whole number of cents in an amount of money (the report's packed form).
inline int64_t wholeCents(double money) { return std::llround(money * 100.0); }

}  // namespace replay

#endif
