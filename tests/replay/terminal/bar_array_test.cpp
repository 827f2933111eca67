#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "replay/terminal/bar_array.h"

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

// Bar after bar, its forming state first and then closed, the window shows
// the history from its start while it is short, then its last kShownBars
// bars, the current one last, as they were stored.
TEST(RateWindow, ShowsTheLastBarsUpToTheCurrentOneAsStored) {
    replay::RateWindow window;
    EXPECT_EQ(window.count(), 0);
    const std::size_t shown = replay::RateWindow::kShownBars;
    const auto bar = [](std::size_t i, double close) {
        return replay::Bar{1550239200 + 60 * static_cast<int64_t>(i), 1.0, 2.0, 0.5, close, static_cast<double>(i)};
    };
    for (std::size_t i = 0; i < 5 * shown + 7; ++i) {
        window.store(i, bar(i, 1.5));  // forming
        window.store(i, bar(i, 1.0 + static_cast<double>(i) / 1e4));
        const std::size_t count = std::min(i + 1, shown);
        ASSERT_EQ(window.count(), static_cast<int32_t>(count)) << i;
        const auto* first = static_cast<const unsigned char*>(window.data());
        for (const std::size_t back : {std::size_t{0}, count / 2, count - 1}) {
            const std::size_t index = i - back;
            uint32_t time;
            double close;
            std::memcpy(&time, first + (count - 1 - back) * TL_BAR_BYTES + TL_BAR_TIME, sizeof time);
            std::memcpy(&close, first + (count - 1 - back) * TL_BAR_BYTES + TL_BAR_CLOSE, sizeof close);
            ASSERT_EQ(time, static_cast<uint32_t>(1550239200 + 60 * index)) << i << " " << back;
            ASSERT_EQ(close, 1.0 + static_cast<double>(index) / 1e4) << i << " " << back;
        }
        ASSERT_EQ(window.load(i).volume, static_cast<double>(i));
    }
}

}  // namespace
