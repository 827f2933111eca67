// The checks of the programs that play the terminal's part: each compares
// what came with what the step expects and throws StepFailure, naming both,
// on the first difference.
#ifndef TRADELIB_TESTS_TERMINAL_STEP_CHECKS_H
#define TRADELIB_TESTS_TERMINAL_STEP_CHECKS_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace terminal {

// A check that failed: what was compared, what came and what was expected.
struct StepFailure : std::exception {
    explicit StepFailure(std::string what) : detail(std::move(what)) {}
    std::string detail;
};

// A text in quotes, with its line ends, quotes and backslashes escaped.
inline std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        if (c == '\n') {
            result += "\\n";
        } else if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

inline void expect(bool holds, const std::string& what) {
    if (!holds) throw StepFailure(what);
}
inline void expectInt(const std::string& what, long long actual, long long expected) {
    expect(actual == expected, what + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}
// Doubles bit for bit: every target rounds alike.
inline void expectDouble(const std::string& what, double actual, double expected) {
    char text[96];
    std::snprintf(text, sizeof text, ": got %.17g, expected %.17g", actual, expected);
    expect(std::memcmp(&actual, &expected, sizeof actual) == 0, what + text);
}
// Prices and lots to well below a point: every target rounds alike, but sums of lots need not be exact.
inline void expectNear(const std::string& what, double actual, double expected) {
    char text[96];
    std::snprintf(text, sizeof text, ": got %.10g, expected %.10g", actual, expected);
    expect(std::fabs(actual - expected) < 1e-9, what + text);
}
inline void expectText(const std::string& what, const std::string& actual, const std::string& expected) {
    expect(actual == expected, what + ": got " + quoted(actual) + ", expected " + quoted(expected));
}

}  // namespace terminal

#endif
