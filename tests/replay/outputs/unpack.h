// The page's decoder of packed numbers (report_page.js's unpack), in C++.
#ifndef TRADELIB_TESTS_REPLAY_OUTPUTS_UNPACK_H
#define TRADELIB_TESTS_REPLAY_OUTPUTS_UNPACK_H

#include <cstdint>
#include <string>
#include <vector>

namespace replaytest {

inline std::vector<int64_t> unpack(const std::string& text) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::vector<int64_t> values;
    uint64_t value = 0;
    int shift = 0;
    for (const char c : text) {
        const auto digit = static_cast<uint64_t>(digits.find(c));
        value |= (digit & 31u) << shift;
        shift += 5;
        if (digit >= 32) continue;
        values.push_back(value % 2 == 0 ? static_cast<int64_t>(value / 2) : -static_cast<int64_t>((value + 1) / 2));
        value = 0;
        shift = 0;
    }
    return values;
}

}  // namespace replaytest

#endif
