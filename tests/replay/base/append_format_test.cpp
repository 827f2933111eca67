#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "replay/base/plain_text.h"

namespace {

// What vsnprintf writes for the same format and arguments.
template <typename... Arguments>
std::string printed(const char* format, Arguments... arguments) {
    static char text[8192];
    const int length = std::snprintf(text, sizeof text, format, arguments...);
    return std::string(text, static_cast<std::size_t>(length));
}

template <typename... Arguments>
void expectAsPrintf(const char* format, Arguments... arguments) {
    std::string out = "kept|";
    replay::appendFormat(out, format, arguments...);
    EXPECT_EQ(out, "kept|" + printed(format, arguments...)) << format;
}

TEST(AppendFormat, WritesFixedDecimalsAsPrintfDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,    -0.0,    0.05,   0.25,    0.35,    -0.25,   -0.04,     2.5,
                             1.10005, 1.100045, 123.456, -987.65, 1e15,    1e300,   -1e300,    5e-324,
                             inf,    -inf,    std::numeric_limits<double>::quiet_NaN(), 0.1 + 0.2, 1.0 / 3.0};
    for (const double value : values) {
        expectAsPrintf("%.1f", value);
        expectAsPrintf("%.0f", value);
        expectAsPrintf("%.2f|%.5f", value, value);
        for (int precision = 0; precision <= 12; ++precision) expectAsPrintf("<%.*f>", precision, value);
        expectAsPrintf("%.*f", -1, value);  // a negative precision counts as none
        expectAsPrintf("%.*f", 60, value);  // past the fast path's decimals
        std::string many;
        replay::appendDecimal(many, value, 2000);
        EXPECT_EQ(many, printed("%.*f", 2000, value));
    }
    // Ties in binary, rounded to even as printf rounds them.
    for (const double value : {2.125, 2.375, -2.125, 1.125, 0.125, 1.005, 1.015, 2.5, 3.5, -4.5, 1.25, 1.75, 999999.995,
                               1125899906842.62, 1125899906842624.0}) {
        expectAsPrintf("%.0f %.1f %.2f", value, value, value);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-20000.0, 20000.0);
    for (int i = 0; i < 20000; ++i) {
        const double value = spread(random);
        expectAsPrintf("M%.1f %.1fV%.1f", value, value / 7.0, std::round(value * 20.0) / 20.0);
        expectAsPrintf("%.2f %.0f %.2f", value / 1000.0, value, std::round(value * 800.0) / 800.0);
        const double wide = std::ldexp(spread(random) / 20000.0, static_cast<int>(random() % 110) - 20);
        expectAsPrintf("%.0f|%.1f|%.2f", wide, wide, wide);
    }
}

TEST(AppendFormat, WritesWholesTextsAndOtherDirectivesAsPrintfDoes) {
    for (const int value : {0, 7, -7, 42, -2147483647 - 1, 2147483647}) {
        expectAsPrintf("%d|%02d|%04d|%5d", value, value, value, value);
        expectAsPrintf("%04x|%02X|% o", static_cast<unsigned>(value), static_cast<unsigned>(value),
                       static_cast<unsigned>(value));  // left to vsnprintf
    }
    for (const long long value : {0LL, -5LL, 9223372036854775807LL, -9223372036854775807LL - 1}) {
        expectAsPrintf("%lld %02lld", value, value);
    }
    expectAsPrintf("%zu of %zu", static_cast<std::size_t>(3), static_cast<std::size_t>(-1));
    expectAsPrintf("%s and %s, 100%%", "one", "");
    expectAsPrintf("%.10g", 1.0 / 3.0);
    expectAsPrintf("no directive at all");
    expectAsPrintf("%s=%.1f (%d) %s", "x", 2.25, 3, "end");
    std::string out;
    replay::appendFormat(out, "%s|%d", static_cast<const char*>(nullptr), 1);
    EXPECT_EQ(out, "(null)|1");
    // Longer than any piece kept on the stack.
    const std::string wide(3000, 'w');
    expectAsPrintf("[%s] %.1f", wide.c_str(), 1.25);
}

}  // namespace
