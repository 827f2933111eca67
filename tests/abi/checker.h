// Collects the differences between what an export returned and what the
// native unit tests expect, for the load tests of every target.
#ifndef TRADELIB_TESTS_ABI_CHECKER_H
#define TRADELIB_TESTS_ABI_CHECKER_H

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace loadcheck {

class Checker {
public:
    void expectInt(const char* what, long long actual, long long expected) {
        if (actual != expected) fail(what, std::to_string(actual), std::to_string(expected));
    }
    // Doubles are compared bit for bit: every target must round alike.
    void expectDouble(const char* what, double actual, double expected) {
        if (std::memcmp(&actual, &expected, sizeof actual) != 0) {
            char a[64], e[64];
            std::snprintf(a, sizeof a, "%.17g", actual);
            std::snprintf(e, sizeof e, "%.17g", expected);
            fail(what, a, e);
        }
    }
    void expectText(const char* what, const char* actual, const char* expected) {
        if (actual == nullptr || std::strcmp(actual, expected) != 0) fail(what, quoted(actual), quoted(expected));
    }
    const std::vector<std::string>& failures() const { return failures_; }

private:
    static std::string quoted(const char* text) {
        if (text == nullptr) return "(null)";
        std::string result(1, '"');
        result.append(text).push_back('"');
        return result;
    }
    void fail(const char* what, const std::string& actual, const std::string& expected) {
        failures_.push_back(std::string(what) + ": got " + actual + ", expected " + expected);
    }
    std::vector<std::string> failures_;
};

}  // namespace loadcheck

#endif
