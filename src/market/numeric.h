// Rounding and comparison at a number of decimals: every price calculation of
// the library goes through these two (prices at the symbol's Digits, lot sizes
// at 2 decimals).
#ifndef TRADELIB_MARKET_NUMERIC_H
#define TRADELIB_MARKET_NUMERIC_H

#include <cmath>
#include <cstdint>

namespace tradelib {

// 10^digits: tabulated for 0..9, by repeated squaring above. Negative digits
// are outside the contract and count as 0.
double powerOfTen(int32_t digits);

// `value` rounded at `power`, a power of ten from powerOfTen: halves away
// from zero. normalizeDouble is this at powerOfTen(digits); a loop that
// rounds many values at the same Digits takes the power once.
inline double roundAtPower(double value, double power) {
    const double scaled = value * power;
    const double rounded = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
    return rounded / power;
}

// `value` rounded to `digits` decimals, halves away from zero.
inline double normalizeDouble(double value, int32_t digits) { return roundAtPower(value, powerOfTen(digits)); }

// -1, 0 or 1: the sign of the difference of the two values, each rounded to
// `digits` decimals, rounded again. A NaN difference gives 0.
int32_t compareAtDigits(double a, double b, int32_t digits);

}  // namespace tradelib

#endif
