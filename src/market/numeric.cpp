#include "market/numeric.h"

namespace tradelib {

double powerOfTen(int32_t digits) {
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0,
                                         100000000.0, 1000000000.0};
    if (digits <= 0) return kPowers[0];
    if (digits <= 9) return kPowers[digits];
    double result = 1.0;
    double square = 10.0;
    for (uint32_t exponent = static_cast<uint32_t>(digits); exponent != 0; exponent >>= 1) {
        if ((exponent & 1u) != 0) result *= square;
        square *= square;
    }
    return result;
}

int32_t compareAtDigits(double a, double b, int32_t digits) {
    const double difference = normalizeDouble(normalizeDouble(a, digits) - normalizeDouble(b, digits), digits);
    if (difference < 0) return -1;
    if (difference > 0) return 1;
    return 0;
}

}  // namespace tradelib
