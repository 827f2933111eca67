/*
 * Pins down rounding to a number of decimal digits and the comparison of two values at that
 * precision. The powers of ten behind the scaling are checked directly, past nine digits, below
 * zero and up to overflow.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "market/numeric.h"
#include "tradelib.h"

namespace {

// Bit-for-bit equality: every target must round to the same double.
::testing::AssertionResult sameBits(double actual, double expected) {
    // Comparing bytes tells -0.0 from 0.0, which == treats as equal; the -0.4 case depends on it.
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << actual << " != " << expected;
}

TEST(Normalize, RoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        int32_t digits;
        double expected;
    };
    // 0.125 is exact in binary, so it is a true half and goes up to 0.13. 123456789 scaled by 1e9
    // exceeds the 53 bits of a double's mantissa and must still come back unchanged.
    const Case cases[] = {
        {2.5, 0, 3.0},          {-2.5, 0, -3.0},          {2.4999, 0, 2.0},       {-0.4, 0, -0.0},
        {1.23456, 4, 1.2346},   {1.23454, 4, 1.2345},     {-1.23456, 4, -1.2346}, {0.125, 2, 0.13},
        {1.13005, 5, 1.13005},  {1.12955 + 1e-12, 5, 1.12955},
        {123456789.0, 9, 123456789.0}, {0.0, 3, 0.0},
    };
    for (const Case& c : cases) EXPECT_TRUE(sameBits(_NormalizeDouble(c.value, c.digits), c.expected)) << c.value;
}

TEST(Normalize, PowersAboveNineAreComputed) {
    EXPECT_EQ(tradelib::powerOfTen(9), 1e9);
    EXPECT_EQ(tradelib::powerOfTen(10), 1e10);
    EXPECT_EQ(tradelib::powerOfTen(12), 1e12);
    EXPECT_EQ(tradelib::powerOfTen(15), 1e15);
    EXPECT_TRUE(sameBits(_NormalizeDouble(1.2345678901234, 12), 1.234567890123));
    EXPECT_TRUE(std::isinf(tradelib::powerOfTen(400)));
}

// Negative digits count as 0, so 1.4 and 1.2 both round to 1 and compare equal.
TEST(Normalize, NegativeDigitsStayInsideThePowerTable) {
    EXPECT_EQ(tradelib::powerOfTen(-1), 1.0);
    EXPECT_EQ(tradelib::powerOfTen(INT32_MIN), 1.0);
    EXPECT_TRUE(sameBits(_NormalizeDouble(2.5, -3), 3.0));
    EXPECT_EQ(dCompare(1.4, 1.2, -2), 0);
}

TEST(Compare, EqualWhenBothRoundAlike) {
    struct Case {
        double a, b;
        int32_t digits, expected;
    };
    // Only the rounded values count: at 0 digits 0.1 and 0.2 are equal, while 0.5 and 0.4 become 1
    // and 0.
    const Case cases[] = {
        {1.23454, 1.23449, 4, 0}, {1.23456, 1.2345, 4, 1}, {1.2345, 1.23456, 4, -1},
        {0.1, 0.2, 0, 0},         {0.5, 0.4, 0, 1},       {1.3020 - 1.3000, 0.0020, 4, 0},
        {0.57, 0.5700001, 2, 0},  {-1.0, 1.0, 2, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(dCompare(c.a, c.b, c.digits), c.expected) << c.a << " vs " << c.b;
}

// The result 0 therefore does not prove that two values are equal.
TEST(Compare, NaNIsNeitherAboveNorBelow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(dCompare(nan, 1.0, 2), 0);
    EXPECT_EQ(dCompare(1.0, nan, 2), 0);
}

}  // namespace
