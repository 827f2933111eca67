#include <gtest/gtest.h>

#include "replay/inputs/mt4_time.h"
#include "replay/session/options.h"
#include "replay/sweep/walk_forward_windows.h"

namespace {

using replay::WalkWindow;

// Daily bars from 2019.01.15 to 2019.06.30 (167 bars).
std::vector<replay::Bar> days() {
    std::vector<replay::Bar> bars;
    for (int64_t t = *replay::parseDate("2019.01.15"); t <= *replay::parseDate("2019.06.30"); t += 86400) {
        bars.push_back(replay::Bar{t, 1, 1, 1, 1, 1});
    }
    return bars;
}

TEST(WalkForwardWindows, RollingInBarsFollowEachOtherAndTheLastIsCutShort) {
    const auto windows = replay::walkForwardWindows(days(), replay::parseWalkForward("60:40", false));
    // 0..59 then 60..99; 40..99 then 100..139; 80..139 then 140..166 (cut short).
    const std::vector<WalkWindow> expected = {{0, 59, 60, 99}, {40, 99, 100, 139}, {80, 139, 140, 166}};
    EXPECT_EQ(windows, expected);
}

TEST(WalkForwardWindows, MonthsFollowTheCalendarAndAnchoredOnesGrow) {
    // Two months in sample, one out: from 01.15 (bar 0) to 02.28 (bar 44), then
    // March (bars 45..75); from 02.01 (bar 17) to 03.31, then April; ...
    const auto rolling = replay::walkForwardWindows(days(), replay::parseWalkForward("2m:1m", false));
    const std::vector<WalkWindow> expected = {
        {0, 44, 45, 75}, {17, 75, 76, 105}, {45, 105, 106, 136}, {76, 136, 137, 166}};
    EXPECT_EQ(rolling, expected);
    const auto anchored = replay::walkForwardWindows(days(), replay::parseWalkForward("2m:1m", true));
    ASSERT_EQ(anchored.size(), expected.size());
    for (std::size_t i = 0; i < anchored.size(); ++i) {
        EXPECT_EQ(anchored[i].inFirst, 0u);
        EXPECT_EQ(anchored[i].inLast, expected[i].inLast);
        EXPECT_EQ(anchored[i].outFirst, expected[i].outFirst);
    }
    // A step shorter than the out-of-sample stretch lets them overlap; one
    // longer than the history leaves a single window.
    EXPECT_EQ(replay::walkForwardWindows(days(), replay::parseWalkForward("100:50:30", false)).size(), 3u);
    EXPECT_EQ(replay::walkForwardWindows(days(), replay::parseWalkForward("200:10", false)).size(), 0u);
}

TEST(WalkForwardWindows, ALengthThatDoesNotReadIsRefused) {
    for (const char* text : {"60", "60:", "0:10", "6m:x", "6:1:2:3", "-5:10", "6 m:1m"}) {
        EXPECT_THROW(replay::parseWalkForward(text, false), replay::UsageError) << text;
    }
}

}  // namespace
