#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/outputs/report_encoding.h"

namespace {

// The page's decoder (report_page.js), in C++.
std::vector<int64_t> unpack(const std::string& text) {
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

TEST(ReportEncoding, PacksWholeNumbersIntoLettersThatReadBack) {
    const struct {
        int64_t value;
        const char* packed;
    } cases[] = {{0, "A"}, {-1, "B"}, {1, "C"}, {15, "e"}, {-16, "f"}, {16, "gB"}, {-17, "hB"}, {512, "ggB"}};
    for (const auto& c : cases) {
        std::string text;
        replay::appendPacked(text, c.value);
        EXPECT_EQ(text, c.packed) << c.value;
    }
    const std::vector<int64_t> values = {0, 7, -7, 1000000, -1000000, int64_t{1} << 40, -(int64_t{1} << 40), 9007199254740991};
    std::string text;
    for (const int64_t value : values) replay::appendPacked(text, value);
    EXPECT_EQ(unpack(text), values);
    EXPECT_EQ(text.find_first_of("\"\\<>&"), std::string::npos);
}

}  // namespace
