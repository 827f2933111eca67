#include <gtest/gtest.h>

#include "replay/inputs/line_prices.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/mt4_time.h"
#include "replay/replay_api.h"

namespace {

using replay::Bar;
using replay::ChartLine;
using replay::LinePricing;
using replay::LinePrices;

constexpr int64_t kHour = 3600;

int64_t at(const char* date, const char* time) { return *replay::parseDate(date) + *replay::parseClock(time); }

// H1 bars from Friday evening over the weekend into Monday: five bars, the
// weekend taking no place between the second and the third.
const std::vector<Bar> kWeekend = {
    {at("2019.09.13", "20:00"), 1, 1, 1, 1, 1}, {at("2019.09.13", "21:00"), 1, 1, 1, 1, 1},
    {at("2019.09.15", "21:00"), 1, 1, 1, 1, 1}, {at("2019.09.15", "22:00"), 1, 1, 1, 1, 1},
    {at("2019.09.15", "23:00"), 1, 1, 1, 1, 1}};

ChartLine trend(int64_t time1, double price1, int64_t time2, double price2) {
    return ChartLine{"T", TL_TR_TYPE_TREND, time1, price1, time2, price2, "buyStart", 1};
}

TEST(LinePrices, ATimeStandsAtTheBarThatHoldsItAndBeyondTheHistoryInWholePeriods) {
    const LinePrices prices(kWeekend, kHour, LinePricing::bars);
    const struct {
        const char* date;
        const char* time;
        double position;
    } cases[] = {
        {"2019.09.13", "20:00", 0},  {"2019.09.13", "20:59", 0},  // inside a bar: the bar
        {"2019.09.14", "12:00", 1},                              // in the weekend: the last bar before it
        {"2019.09.15", "22:00", 3},  {"2019.09.15", "23:00", 4},
        {"2019.09.16", "01:30", 6},                              // past the last bar: whole hours on
        {"2019.09.13", "19:00", -1}, {"2019.09.13", "18:30", -2},  // before the first bar
    };
    for (const auto& one : cases) {
        EXPECT_EQ(prices.position(at(one.date, one.time), kWeekend.size() - 1), one.position) << one.date << " " << one.time;
    }
}

// On Friday's last bar the chart has not shown the weekend yet: an anchor on
// Sunday's second bar stands 49 hours on by the clock, and moves to its bar
// once that bar has come, tilting the line.
TEST(LinePrices, AnAnchorAheadOfTheChartStandsByTheClockUntilItsBarComes) {
    const LinePrices prices(kWeekend, kHour, LinePricing::bars);
    const ChartLine line = trend(kWeekend[0].time, 1.1000, kWeekend[3].time, 1.1030);
    const struct {
        std::size_t current;
        double position2;
    } cases[] = {{1, 50}, {2, 3}, {3, 3}, {4, 3}};
    for (const auto& one : cases) {
        const replay::LineAnchors anchors = prices.anchors(line, one.current);
        EXPECT_EQ(anchors.position1, 0) << one.current;
        EXPECT_EQ(anchors.position2, one.position2) << one.current;
    }
    EXPECT_NEAR(prices.at(line, prices.anchors(line, 1), 1), 1.1000 + 0.0030 / 50, 1e-12);
    EXPECT_NEAR(prices.at(line, prices.anchors(line, 3), 1), 1.1010, 1e-12);
}

TEST(LinePrices, ATrendLineIsStraightAcrossBarPositionsAndGoesOnBeyondItsAnchors) {
    // Anchored on the first bar and on the first bar after the weekend: two bars apart, 49 hours apart.
    const ChartLine line = trend(kWeekend[0].time, 1.1000, kWeekend[2].time, 1.1020);
    const LinePrices byBars(kWeekend, kHour, LinePricing::bars), byTime(kWeekend, kHour, LinePricing::time);
    const double expectedByBars[] = {1.1000, 1.1010, 1.1020, 1.1030, 1.1040};
    for (std::size_t bar = 0; bar < kWeekend.size(); ++bar) {
        EXPECT_NEAR(byBars.at(line, bar), expectedByBars[bar], 1e-12) << bar;
    }
    // In time the line has moved only a 49th of its rise by Friday's second bar.
    EXPECT_NEAR(byTime.at(line, 1), 1.1000 + 0.0020 / 49, 1e-12);
    EXPECT_NEAR(byTime.at(line, 4), 1.1000 + 0.0020 * 51 / 49, 1e-12);
    // A horizontal line has one price; anchors within one bar give the first anchor's.
    const ChartLine level{"H", TL_TR_TYPE_HLINE, 0, 1.2500, 0, 0.0, "buySL 5", 2};
    EXPECT_EQ(byBars.at(level, 3), 1.2500);
    EXPECT_EQ(byBars.at(trend(kWeekend[0].time, 1.1, kWeekend[0].time + 600, 1.2), 4), 1.1);
}

TEST(LinePrices, ALineThatNeverComesWithinTheHistoryIsWarnedOf) {
    const std::vector<replay::Bar> bars = {{1550239200, 1.10, 1.12, 1.09, 1.11, 1}, {1550325600, 1.11, 1.13, 1.10, 1.12, 1}};
    const auto lines = replay::parseLines(
        "IN hline 1.1 buySL 5\n"
        "HIGH hline 1.2 buySL 5\n"
        "LOW hline 1.0 buySL 5\n"
        "CROSS trend 2019.02.15 14:00 1.0 2019.02.16 14:00 1.2 buySL 5\n"
        "FALL trend 2019.02.15 14:00 1.05 2019.02.16 14:00 1.04 buySL 5\n",
        "l.txt", replaytest::commandWords());
    const replay::LinePrices prices(bars, 3600, replay::LinePricing::bars);
    const replay::Warnings warnings = replay::linesOutsideHistory(lines, prices, bars, "l.txt");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "l.txt:2: price: line HIGH lies above the history's prices (1.09000 to 1.13000) at every bar: "
                           "its commands never fire");
    EXPECT_NE(warnings[1].find("line LOW lies below"), std::string::npos);
    EXPECT_NE(warnings[2].find("l.txt:5: price: line FALL lies below"), std::string::npos);
}

}  // namespace
