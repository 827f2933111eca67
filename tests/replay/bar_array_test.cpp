#include <cstring>

#include <gtest/gtest.h>

#include "replay/bar_array.h"

namespace {

TEST(BarArray, RecordsArePackedBarsInTheTerminalsFieldOrder) {
    replay::BarArray rates(3);
    rates.store(1, replay::Bar{1550239200, 1.1, 1.3, 1.0, 1.2, 77});
    const auto* bytes = static_cast<const unsigned char*>(rates.data()) + TL_BAR_BYTES;
    uint32_t time;
    double open, low, high, close, volume;
    std::memcpy(&time, bytes + TL_BAR_TIME, sizeof time);
    std::memcpy(&open, bytes + TL_BAR_OPEN, sizeof open);
    std::memcpy(&low, bytes + TL_BAR_LOW, sizeof low);
    std::memcpy(&high, bytes + TL_BAR_HIGH, sizeof high);
    std::memcpy(&close, bytes + TL_BAR_CLOSE, sizeof close);
    std::memcpy(&volume, bytes + TL_BAR_VOLUME, sizeof volume);
    EXPECT_EQ(time, 1550239200u);
    EXPECT_EQ(open, 1.1);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 1.3);
    EXPECT_EQ(close, 1.2);
    EXPECT_EQ(volume, 77);
    EXPECT_EQ(rates.size(), 3u);
}

}  // namespace
