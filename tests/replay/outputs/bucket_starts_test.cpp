#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "replay/outputs/bucket_starts.h"

namespace {

// Against the plain vector: steps of 0, small ones, and steps past a byte,
// across several marks, looked up by place and by every value around them.
TEST(BucketStarts, FindsEachIndexByPlaceAndByValue) {
    for (const std::size_t count : {0u, 1u, 31u, 32u, 33u, 1000u}) {
        std::vector<uint32_t> plain;
        replay::BucketStarts starts;
        uint32_t state = 7u + static_cast<uint32_t>(count), index = 3;
        for (std::size_t i = 0; i < count; ++i) {
            state = state * 1664525u + 1013904223u;
            const uint32_t pick = state >> 24;
            index += pick < 16 ? 0 : pick < 200 ? pick % 7 : pick < 250 ? 254 + pick : 100000 + pick;
            plain.push_back(index);
            starts.push(index);
        }
        starts.shrinkToFit();
        ASSERT_EQ(starts.size(), count);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(starts[i], plain[i]) << count << " " << i;
        std::vector<std::size_t> values = {0, 2, 3, 4};
        for (const uint32_t value : plain) values.insert(values.end(), {value - 1u, value, value + 1u});
        for (const std::size_t value : values) {
            const auto expected = static_cast<std::size_t>(std::upper_bound(plain.begin(), plain.end(), value) - plain.begin());
            ASSERT_EQ(starts.countAtOrBelow(value), expected) << count << " " << value;
        }
    }
}

}  // namespace
