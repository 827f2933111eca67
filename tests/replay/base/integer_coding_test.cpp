#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "replay/base/integer_coding.h"

namespace {

TEST(IntegerCoding, ZigzagFoldsSignsOntoSmallNumbersAndBack) {
    const struct {
        int64_t value;
        uint64_t coded;
    } cases[] = {{0, 0}, {-1, 1}, {1, 2}, {-2, 3}, {63, 126}, {-64, 127},
                 {std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max() - 1},
                 {std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()}};
    for (const auto& c : cases) {
        EXPECT_EQ(replay::zigzag(c.value), c.coded) << c.value;
        EXPECT_EQ(replay::unzigzag(c.coded), c.value) << c.value;
    }
}

TEST(IntegerCoding, VarintsTakeSevenBitsAByteAndReadBackInTurn) {
    std::vector<unsigned char> bytes;
    const std::vector<uint64_t> values = {0, 127, 128, 300, uint64_t{1} << 35, std::numeric_limits<uint64_t>::max()};
    for (const uint64_t value : values) replay::putVarint(bytes, value);
    // 1 + 1 + 2 + 2 + 6 + 10 bytes.
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ((std::vector<unsigned char>(bytes.begin() + 2, bytes.begin() + 4)), (std::vector<unsigned char>{0x80, 0x01}));
    std::size_t at = 0;
    for (const uint64_t value : values) EXPECT_EQ(replay::getVarint(bytes, at), value);
    EXPECT_EQ(at, bytes.size());
    // A varint cut short gives what it has and stops at the end.
    const std::vector<unsigned char> cut = {0xff, 0xff};
    at = 0;
    EXPECT_EQ(replay::getVarint(cut, at), 0x3fffu);
    EXPECT_EQ(at, 2u);
}

}  // namespace
