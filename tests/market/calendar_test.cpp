/*
 * Checks the calendar breakdown, the trading-hour bounds and the bar opening times against known
 * values. breakDown turns the cells written by timeToTM into one Fields value, which is compared
 * as a whole, first with fixed cases and then with the C runtime. The day-number functions are
 * tested as a chain, each day against the one before it, and daysFromCivil as the inverse of
 * civilDate. The tests share no state, so their order does not matter.
 */
#include <array>
#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

#include "market/civil_date.h"
#include "tradelib.h"

namespace {

using Fields = std::array<int32_t, TL_TM_FIELDS>;

// The array has one cell more than timeToTM may fill, and every cell starts at -99. A write past
// the end changes the last cell, and a field left unwritten keeps a value that no expected case
// holds.
Fields breakDown(int32_t time) {
    std::array<int32_t, TL_TM_FIELDS + 1> cells;
    cells.fill(-99);
    timeToTM(time, cells.data());
    EXPECT_EQ(cells[TL_TM_FIELDS], -99) << "timeToTM wrote past its fields";
    return Fields{cells[TL_TM_SEC],  cells[TL_TM_MIN],  cells[TL_TM_HOUR], cells[TL_TM_MDAY], cells[TL_TM_MON],
                  cells[TL_TM_YEAR], cells[TL_TM_WDAY], cells[TL_TM_YDAY], cells[TL_TM_ISDST]};
}

TEST(Calendar, BreaksTimesIntoCalendarFields) {
    struct Case {
        int32_t time;
        Fields expected;  // sec, min, hour, mday, month, year-1900, wday, yday, dst
    };
    // 1000000000 is 11574 whole days and 6400 seconds, hence 1:46:40. Months count from 1 and
    // weekdays from Sunday as 0. Negative times round down to the earlier day: -1 is the last
    // second of day -1, not a negative second of day 0.
    const Case cases[] = {
        {0, {0, 0, 0, 1, 1, 70, 4, 0, 0}},
        {1000000000, {40, 46, 1, 9, 9, 101, 0, 251, 0}},
        {951782400, {0, 0, 0, 29, 2, 100, 2, 59, 0}},   // 2000-02-29, a leap day of a 400-year
        {1709251199, {59, 59, 23, 29, 2, 124, 4, 59, 0}},  // 2024-02-29 23:59:59
        {1735689599, {59, 59, 23, 31, 12, 124, 2, 365, 0}},  // 2024-12-31, day 365 of a leap year
        {INT32_MAX, {7, 14, 3, 19, 1, 138, 2, 18, 0}},   // 2038-01-19 03:14:07
        {-1, {59, 59, 23, 31, 12, 69, 3, 364, 0}},       // before 1970: no crash, same arithmetic
        {INT32_MIN, {52, 45, 20, 13, 12, 1, 5, 346, 0}},  // 1901-12-13 20:45:52
    };
    for (const Case& c : cases) EXPECT_EQ(breakDown(c.time), c.expected) << c.time;
}

// The step is 25987 seconds, so seconds vary as well as minutes and hours. The counter has 64 bits
// because the last step goes beyond INT32_MAX, where an int32_t would overflow before the loop
// could end.
TEST(Calendar, AgreesWithTheRuntimeOverRealTradingYears) {
    // Every 7 hours 13 minutes from 1970 to 2038 against the C runtime's UTC breakdown.
    for (int64_t t = 0; t <= INT32_MAX; t += 7 * 3600 + 13 * 60 + 7) {
        const std::time_t time = static_cast<std::time_t>(t);
        std::tm expected{};
#if defined(_WIN32)
        ASSERT_EQ(gmtime_s(&expected, &time), 0);
#else
        ASSERT_NE(gmtime_r(&time, &expected), nullptr);
#endif
        const Fields f = breakDown(static_cast<int32_t>(t));
        // The runtime counts months from 0 and the library from 1. UTC has no daylight saving
        // time, so that field is 0.
        const Fields e = {expected.tm_sec,  expected.tm_min,  expected.tm_hour, expected.tm_mday, expected.tm_mon + 1,
                          expected.tm_year, expected.tm_wday, expected.tm_yday, 0};
        ASSERT_EQ(f, e) << t;
    }
}

TEST(CivilDate, EveryDayOfTheThirtyTwoBitRangeFollowsTheDayBefore) {
    // From the day of INT32_MIN seconds (1901) to that of UINT32_MAX (2106):
    // each day is the day after the one before it, and reads back as itself.
    const int64_t first = tradelib::floorDiv(INT32_MIN, tradelib::kSecondsPerDay);
    const int64_t last = tradelib::floorDiv(UINT32_MAX, tradelib::kSecondsPerDay);
    // The chain needs a predecessor for its first day, so it is seeded with the day before the
    // range.
    tradelib::CivilDate before = tradelib::civilDate(first - 1);
    for (int64_t day = first; day <= last; ++day) {
        const tradelib::CivilDate date = tradelib::civilDate(day);
        // The loop accepts a first of the month after any day, so it cannot catch a wrong month
        // length. The checks after the loop do that.
        const bool newMonth = date.day == 1;
        const bool newYear = newMonth && date.month == 1;
        ASSERT_EQ(date.weekDay, (before.weekDay + 1) % 7) << day;
        ASSERT_EQ(date.year, before.year + (newYear ? 1 : 0)) << day;
        ASSERT_EQ(date.month, newYear ? 1 : before.month + (newMonth ? 1 : 0)) << day;
        ASSERT_EQ(date.day, newMonth ? 1 : before.day + 1) << day;
        ASSERT_EQ(date.yearDay, newYear ? 0 : before.yearDay + 1) << day;
        ASSERT_EQ(tradelib::daysFromCivil(date.year, date.month, date.day), day) << day;
        before = date;
    }
    // Month lengths, leap years of a 400-year cycle included.
    EXPECT_EQ(tradelib::civilDate(*tradelib::daysFromCivil(1904, 3, 1) - 1).day, 29);
    EXPECT_EQ(tradelib::civilDate(*tradelib::daysFromCivil(2000, 3, 1) - 1).day, 29);
    // 2100 is divisible by 100 but not by 400, so its February has 28 days, while that of 2000 has
    // 29.
    EXPECT_EQ(tradelib::civilDate(*tradelib::daysFromCivil(2100, 3, 1) - 1).day, 28);
    EXPECT_EQ(tradelib::civilDate(*tradelib::daysFromCivil(1969, 5, 1) - 1).day, 30);
    // A date that does not exist gives an empty result and does not roll over into a neighbouring
    // month.
    for (const auto& [year, month, day] : {std::array{1900, 2, 29}, std::array{2019, 4, 31}, std::array{2019, 0, 1},
                                           std::array{2019, 13, 1}, std::array{2019, 1, 0}, std::array{2019, 1, 32}}) {
        EXPECT_FALSE(tradelib::daysFromCivil(year, month, day)) << year << "-" << month << "-" << day;
    }
}

// Results are in minutes, and a negative setting means not set. A closing hour without a minute
// runs to the end of that hour: 17 gives 18 x 60 = 1080. The week's close counts from the end of
// the fifth day, 5 x 1440 = 7200, so 1200 gives 8400.
TEST(TradingHours, BoundsFromOptionalSettings) {
    EXPECT_EQ(calcDayCloseMin(17, -1), 1080);
    EXPECT_EQ(calcDayCloseMin(17, 30), 1050);
    EXPECT_EQ(calcDayCloseMin(-1, 30), 1440);
    EXPECT_EQ(calcDayOpenMin(-1, 30), 0);
    EXPECT_EQ(calcDayOpenMin(8, -5), 480);
    EXPECT_EQ(calcDayOpenMin(8, 15), 495);
    EXPECT_EQ(calcWeekOpenMin(100, 0), 1440);
    EXPECT_EQ(calcWeekOpenMin(100, -1), 100);
    EXPECT_EQ(calcWeekOpenMin(-1, -1), 0);
    EXPECT_EQ(calcWeekCloseMin(1200), 8400);
    EXPECT_EQ(calcWeekCloseMin(-1), 10080);
    EXPECT_EQ(calcWeekCloseMin(0), 7200);
}

// The period is in minutes and the time is rounded down to a multiple of it: 1000000000 is 2800
// seconds into its hour, which gives 999997200. A time already on a boundary stays.
TEST(BarTime, OpeningTimeOfTheContainingBar) {
    EXPECT_EQ(getBarTime(1000000000, 60), 999997200);
    EXPECT_EQ(getBarTime(1000000000, 1), 999999960);
    EXPECT_EQ(getBarTime(1000000000, 1440), 999993600);
    EXPECT_EQ(getBarTime(999997200, 60), 999997200);
    // Unsigned arithmetic: a time past 2038 (negative as int32) still lands on its bar.
    EXPECT_EQ(static_cast<uint32_t>(getBarTime(-1, 60)), 0xFFFFFFFFu - 0xFFFFFFFFu % 3600u);
}

TEST(BarTime, PeriodWithoutLengthReturnsTheTime) {
    EXPECT_EQ(getBarTime(1000000000, 0), 1000000000);
    EXPECT_EQ(getBarTime(1000000000, INT32_MIN), 1000000000);  // 60 x period wraps to 0
    EXPECT_EQ(getBarTime(1000000000, -1), 0);  // a bar of 2^32 - 60 seconds, starting at 0
}

}  // namespace
