#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/outputs/report_encoding.h"
#include "unpack.h"

namespace {

using replaytest::unpack;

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
