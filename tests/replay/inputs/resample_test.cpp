#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/resample.h"

namespace {

using replay::Bar;

const replay::Timeframe& named(const char* name) { return *replay::timeframeNamed(name); }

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

}  // namespace
