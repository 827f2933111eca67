#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/resample.h"

namespace {

using replay::Bar;
using replay::findTimeframe;

int64_t at(const char* minute) { return replay::parseDateOrMinute(minute)->first; }

// The terminal's boundaries: H4 from midnight in steps of 4 hours, D1 at
// midnight, W1 from Sunday (2019.03.03 was one), MN1 on the 1st.
TEST(Resample, EachTimeframeStartsAtTheTerminalsBoundary) {
    struct Case {
        const char* timeframe;
        const char* time;
        const char* start;
    };
    const Case cases[] = {
        {"M15", "2019.03.06 14:44", "2019.03.06 14:30"}, {"H1", "2019.03.06 14:59", "2019.03.06 14:00"},
        {"H4", "2019.03.06 03:59", "2019.03.06 00:00"},  {"H4", "2019.03.06 14:00", "2019.03.06 12:00"},
        {"H4", "2019.03.06 23:00", "2019.03.06 20:00"},  {"D1", "2019.03.06 23:59", "2019.03.06 00:00"},
        {"W1", "2019.03.06 14:00", "2019.03.03 00:00"},  {"W1", "2019.03.03 00:00", "2019.03.03 00:00"},
        {"W1", "2019.03.02 23:59", "2019.02.24 00:00"},  {"W1", "1970.01.04 00:00", "1970.01.04 00:00"},
        {"MN1", "2019.03.31 23:00", "2019.03.01 00:00"}, {"MN1", "2020.02.29 12:00", "2020.02.01 00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replay::formatTime(replay::periodStart(at(c.time), *findTimeframe(c.timeframe))), c.start)
            << c.timeframe << " " << c.time;
    }
}

// Hourly bars from Friday 22:00 to Monday 01:00 (no weekend bars) into H4,
// D1 and W1: a coarse bar opens at its boundary with its first bar's open,
// takes the highest high and the lowest low, the last close and the volumes'
// sum.
TEST(Resample, ACoarseBarGathersTheBarsOfItsPeriod) {
    const std::vector<Bar> hourly = {
        {at("2019.03.08 22:00"), 1.10, 1.12, 1.09, 1.11, 10}, {at("2019.03.08 23:00"), 1.11, 1.15, 1.10, 1.14, 20},
        {at("2019.03.11 00:00"), 1.14, 1.16, 1.13, 1.15, 30}, {at("2019.03.11 01:00"), 1.15, 1.15, 1.08, 1.09, 40},
        {at("2019.03.11 04:00"), 1.09, 1.10, 1.07, 1.10, 50},
    };
    const auto expect = [](const std::vector<Bar>& bars, const std::vector<Bar>& expected, const char* what) {
        ASSERT_EQ(bars.size(), expected.size()) << what;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(replay::formatTime(bars[i].time), replay::formatTime(expected[i].time)) << what << " " << i;
            EXPECT_EQ(bars[i].open, expected[i].open) << what << " " << i;
            EXPECT_EQ(bars[i].high, expected[i].high) << what << " " << i;
            EXPECT_EQ(bars[i].low, expected[i].low) << what << " " << i;
            EXPECT_EQ(bars[i].close, expected[i].close) << what << " " << i;
            EXPECT_EQ(bars[i].volume, expected[i].volume) << what << " " << i;
        }
    };
    expect(replay::resampleBars(hourly, *findTimeframe("H4")),
           {{at("2019.03.08 20:00"), 1.10, 1.15, 1.09, 1.14, 30},
            {at("2019.03.11 00:00"), 1.14, 1.16, 1.08, 1.09, 70},
            {at("2019.03.11 04:00"), 1.09, 1.10, 1.07, 1.10, 50}},
           "H4");
    expect(replay::resampleBars(hourly, *findTimeframe("D1")),
           {{at("2019.03.08 00:00"), 1.10, 1.15, 1.09, 1.14, 30}, {at("2019.03.11 00:00"), 1.14, 1.16, 1.07, 1.10, 120}},
           "D1");
    expect(replay::resampleBars(hourly, *findTimeframe("W1")),
           {{at("2019.03.03 00:00"), 1.10, 1.15, 1.09, 1.14, 30}, {at("2019.03.10 00:00"), 1.14, 1.16, 1.07, 1.10, 120}},
           "W1");
}

TEST(Resample, OnlyAWholeNumberOfCoarserBarsCanBeMade) {
    const auto refusal = [](const char* from, const char* to) {
        return replay::resampleRefusal(*findTimeframe(from), *findTimeframe(to)).value_or("");
    };
    EXPECT_EQ(refusal("H1", "H4"), "");
    EXPECT_EQ(refusal("H4", "D1"), "");
    EXPECT_EQ(refusal("D1", "W1"), "");
    EXPECT_EQ(refusal("D1", "MN1"), "");
    EXPECT_EQ(refusal("H1", "H1"), "");
    EXPECT_EQ(refusal("H1", "M30"), "M30 is finer than the history's H1 bars");
    EXPECT_EQ(refusal("W1", "MN1"), "MN1 is not a whole number of the history's W1 bars");
}

TEST(Resample, TheShortestStepBetweenBarsTellsTheirTimeframe) {
    const std::vector<Bar> bars = {{at("2019.03.08 22:00"), 1, 1, 1, 1, 0},
                                   {at("2019.03.11 00:00"), 1, 1, 1, 1, 0},
                                   {at("2019.03.11 04:00"), 1, 1, 1, 1, 0}};
    EXPECT_STREQ(replay::timeframeOfSteps(bars)->name, "H4");
    EXPECT_EQ(replay::timeframeOfSteps({bars[0], {at("2019.03.08 22:07"), 1, 1, 1, 1, 0}}), nullptr);
    EXPECT_EQ(replay::timeframeOfSteps({bars[0]}), nullptr);
}

}  // namespace
