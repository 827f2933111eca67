#include "replay/results/money.h"

#include <cmath>
#include <cstdint>

#include "replay/base/plain_text.h"

namespace replay {

namespace {

// std::round, halves away from zero, without a library call for the sums
// an account holds: below 2^52 the truncation through an integer and the
// remainder are exact.
double roundHalfAway(double value) {
    if (!(std::fabs(value) < 4503599627370496.0)) return std::round(value);
    double whole = static_cast<double>(static_cast<int64_t>(value));
    const double remainder = value - whole;
    if (remainder >= 0.5) whole += 1.0;
    if (remainder <= -0.5) whole -= 1.0;
    return whole;
}

}  // namespace

double cents(double money) {
    const double rounded = roundHalfAway(money * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

double tenths(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

std::string twoDecimals(double value) {
    std::string text;
    appendFormat(text, "%.2f", cents(value));
    return text;
}

}  // namespace replay
