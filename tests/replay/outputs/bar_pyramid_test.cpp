#include <gtest/gtest.h>

#include "replay/inputs/mt4_time.h"
#include "replay/outputs/bar_pyramid.h"

namespace {

using replay::Bar;
using replay::bucketEnd;
using replay::bucketStart;

int64_t at(const char* date, const char* clock) { return *replay::parseDate(date) + *replay::parseClock(clock); }

TEST(BarPyramid, BucketsStartAsTheTerminalsBarsOfEachTimeframe) {
    struct Case {
        const char* date;
        const char* clock;
        int64_t seconds;
        const char* start;
        const char* end;
    } cases[] = {
        {"2019.02.15", "14:35", 300, "2019.02.15 14:35", "2019.02.15 14:40"},
        {"2019.02.15", "14:35", 14400, "2019.02.15 12:00", "2019.02.15 16:00"},
        {"2019.02.15", "14:35", 86400, "2019.02.15 00:00", "2019.02.16 00:00"},
        // a week runs from Sunday to Sunday
        {"2019.02.15", "14:35", 604800, "2019.02.10 00:00", "2019.02.17 00:00"},
        {"2019.02.17", "00:00", 604800, "2019.02.17 00:00", "2019.02.24 00:00"},
        {"1970.01.01", "00:00", 604800, "1969.12.28 00:00", "1970.01.04 00:00"},
        {"2020.02.29", "23:59", replay::kMonthBucket, "2020.02.01 00:00", "2020.03.01 00:00"},
        {"2019.12.31", "10:00", replay::kMonthBucket, "2019.12.01 00:00", "2020.01.01 00:00"},
    };
    for (const Case& c : cases) {
        const int64_t time = at(c.date, c.clock);
        EXPECT_EQ(replay::formatTime(bucketStart(time, c.seconds)), c.start) << c.date << " " << c.clock << " " << c.seconds;
        EXPECT_EQ(replay::formatTime(bucketEnd(time, c.seconds)), c.end) << c.date << " " << c.clock << " " << c.seconds;
    }
}

// Hourly bars from Friday 2019.02.15 09:00 to Tuesday 2019.03.05 09:00, weekends left out.
std::vector<Bar> hourlyBars() {
    std::vector<Bar> bars;
    double price = 1.1;
    for (int64_t time = at("2019.02.15", "09:00"); time <= at("2019.03.05", "09:00"); time += 3600) {
        const int day = replay::weekday(time);
        if (day == 0 || day == 6) continue;
        price += 0.0001 * static_cast<double>(bars.size() % 7) - 0.0003;
        bars.push_back(Bar{time, price, price + 0.0005, price - 0.0004, price + 0.0001, 10});
    }
    return bars;
}

TEST(BarPyramid, GathersBarsIntoEveryCoarserTimeframeThatShortensTheHistory) {
    const std::vector<Bar> history = hourlyBars();
    const replay::BarPyramid pyramid(history);
    std::vector<std::string> names;
    for (std::size_t level = 0; level < pyramid.levels(); ++level) names.push_back(pyramid.level(level).name);
    EXPECT_EQ(names, (std::vector<std::string>{"H1", "H4", "D1", "W1", "MN1"}));
    EXPECT_EQ(pyramid.size(0), history.size());

    // The first H4 bar gathers 09:00 to 11:00 and opens at 08:00; the next starts at 12:00.
    EXPECT_EQ(replay::formatTime(pyramid.bar(1, 0).time), "2019.02.15 08:00");
    EXPECT_EQ(pyramid.firstBar(1, 0), 0u);
    EXPECT_EQ(pyramid.lastBar(1, 0), 2u);
    EXPECT_EQ(pyramid.firstBar(1, 1), 3u);
    EXPECT_DOUBLE_EQ(pyramid.bar(1, 0).open, history[0].open);
    EXPECT_DOUBLE_EQ(pyramid.bar(1, 0).close, history[2].close);
    EXPECT_DOUBLE_EQ(pyramid.bar(1, 0).high, std::max({history[0].high, history[1].high, history[2].high}));
    EXPECT_DOUBLE_EQ(pyramid.bar(1, 0).low, std::min({history[0].low, history[1].low, history[2].low}));
    EXPECT_DOUBLE_EQ(pyramid.bar(1, 0).volume, 30.0);

    // Each history bar lies in the bar of each level that gathers it; the last bars end with the history.
    for (std::size_t level = 1; level < pyramid.levels(); ++level) {
        EXPECT_EQ(pyramid.lastBar(level, pyramid.size(level) - 1), history.size() - 1);
        for (std::size_t i = 0; i < history.size(); i += 5) {
            const std::size_t index = pyramid.indexOf(level, i);
            EXPECT_LE(pyramid.firstBar(level, index), i);
            EXPECT_GE(pyramid.lastBar(level, index), i);
            EXPECT_EQ(pyramid.bar(level, index).time, bucketStart(history[i].time, pyramid.level(level).seconds));
        }
    }
    // The week of Monday 2019.02.18 starts on Sunday 2019.02.17.
    EXPECT_EQ(replay::formatTime(pyramid.bar(3, 1).time), "2019.02.17 00:00");
}

// Level 0 is named by the history's usual step; a timeframe that does not
// shorten the level before it by a third is left out (M5 of M4 bars).
TEST(BarPyramid, LevelsFollowTheHistorysUsualStep) {
    struct Case {
        int64_t step;
        const char* name;
        const char* next;
    } cases[] = {{60, "M1", "M5"}, {120, "M2", "M5"}, {240, "M4", "M15"}, {86400, "D1", "W1"}, {7200, "H2", "H4"}};
    for (const Case& c : cases) {
        std::vector<Bar> bars;
        for (int64_t i = 0; i < 4000; ++i) {
            // one longer gap in a hundred does not change the usual step
            const int64_t time = at("2001.01.01", "00:00") + (i + i / 100) * c.step;
            bars.push_back(Bar{time, 1.0, 1.1, 0.9, 1.0, 1});
        }
        const replay::BarPyramid pyramid(bars);
        EXPECT_EQ(pyramid.level(0).name, c.name);
        EXPECT_EQ(pyramid.level(0).seconds, c.step);
        ASSERT_GE(pyramid.levels(), 2u);
        EXPECT_EQ(pyramid.level(1).name, c.next);
    }
}

}  // namespace
