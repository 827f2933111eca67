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
        EXPECT_EQ(replay::formatTime(replay::barBoundary(at(c.time), *findTimeframe(c.timeframe))), c.start)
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

// Bars made by hand at the terminal's boundaries.
namespace made_by_hand {

using replay::Bar;

const replay::Timeframe& named(const char* name) { return *replay::findTimeframe(name); }

// "YYYY.MM.DD HH:MM" rows of the bars, with their prices.
std::vector<std::string> rows(const std::vector<Bar>& bars) {
    std::vector<std::string> text;
    for (const Bar& bar : bars) {
        char prices[96];
        std::snprintf(prices, sizeof prices, " %.2f %.2f %.2f %.2f %g", bar.open, bar.high, bar.low, bar.close, bar.volume);
        text.push_back(replay::formatTime(bar.time) + prices);
    }
    return text;
}

int64_t at(const char* text) { return replay::parseDateOrMinute(text)->first; }

TEST(Resample, M1BarsMakeTheHandMadeH1AndH4Bars) {
    // M1 bars across 03:00-05:00 on Friday 2019.03.01, a gap from 03:02 to
    // 03:58, and a bar at 04:00 that opens both the H1 and the H4 bar.
    const std::vector<Bar> m1 = {
        {at("2019.03.01 03:00"), 1.10, 1.12, 1.09, 1.11, 5}, {at("2019.03.01 03:01"), 1.11, 1.15, 1.10, 1.14, 3},
        {at("2019.03.01 03:58"), 1.14, 1.14, 1.05, 1.06, 2}, {at("2019.03.01 03:59"), 1.06, 1.08, 1.06, 1.07, 1},
        {at("2019.03.01 04:00"), 1.07, 1.09, 1.07, 1.08, 4}, {at("2019.03.01 05:30"), 1.08, 1.20, 1.08, 1.19, 6},
    };
    EXPECT_EQ(rows(replay::resampleBars(m1, named("H1"))),
              (std::vector<std::string>{"2019.03.01 03:00 1.10 1.15 1.05 1.07 11", "2019.03.01 04:00 1.07 1.09 1.07 1.08 4",
                                        "2019.03.01 05:00 1.08 1.20 1.08 1.19 6"}));
    EXPECT_EQ(rows(replay::resampleBars(m1, named("H4"))),
              (std::vector<std::string>{"2019.03.01 00:00 1.10 1.15 1.05 1.07 11", "2019.03.01 04:00 1.07 1.20 1.07 1.19 10"}));
}

TEST(Resample, DaysWeeksAndMonthsOpenAtTheTerminalsBoundaries) {
    // Wednesday 2019.01.30 to Monday 2019.02.04, one H1 bar a day at 23:00.
    std::vector<Bar> h1;
    for (const char* time : {"2019.01.30 23:00", "2019.01.31 23:00", "2019.02.01 23:00", "2019.02.03 23:00", "2019.02.04 23:00"}) {
        h1.push_back({at(time), 1.1, 1.2, 1.0, 1.1, 1});
    }
    const auto times = [&h1](const char* timeframe) {
        std::vector<std::string> opened;
        for (const Bar& bar : replay::resampleBars(h1, named(timeframe))) opened.push_back(replay::formatTime(bar.time));
        return opened;
    };
    EXPECT_EQ(times("D1"), (std::vector<std::string>{"2019.01.30 00:00", "2019.01.31 00:00", "2019.02.01 00:00",
                                                     "2019.02.03 00:00", "2019.02.04 00:00"}));
    // The week of Friday 2019.02.01 began on Sunday 2019.01.27; Sunday 2019.02.03 opens the next.
    EXPECT_EQ(times("W1"), (std::vector<std::string>{"2019.01.27 00:00", "2019.02.03 00:00"}));
    EXPECT_EQ(times("MN1"), (std::vector<std::string>{"2019.01.01 00:00", "2019.02.01 00:00"}));
    EXPECT_EQ(replay::nextBarBoundary(at("2019.12.01 00:00"), named("MN1")), at("2020.01.01 00:00"));
    EXPECT_EQ(replay::nextBarBoundary(at("2020.02.01 00:00"), named("MN1")), at("2020.03.01 00:00"));
}

}  // namespace made_by_hand
