// Rounding and comparison at a number of decimals: every price calculation of
// the library goes through these two (prices at the symbol's Digits, lot sizes
// at 2 decimals).
#ifndef TRADELIB_MARKET_NUMERIC_H
#define TRADELIB_MARKET_NUMERIC_H

#include <cstdint>

namespace tradelib {

// 10^digits: tabulated for 0..9, by repeated squaring above. Negative digits
// are outside the contract and count as 0.
double powerOfTen(int32_t digits);

// `value` rounded to `digits` decimals, halves away from zero.
double normalizeDouble(double value, int32_t digits);

// -1, 0 or 1: the sign of the difference of the two values, each rounded to
// `digits` decimals, rounded again. A NaN difference gives 0.
int32_t compareAtDigits(double a, double b, int32_t digits);

}  // namespace tradelib

#endif
