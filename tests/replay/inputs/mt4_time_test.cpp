#include <gtest/gtest.h>

#include "replay/inputs/mt4_time.h"

namespace {

TEST(Mt4Time, DatesAndTimesReadAndWriteBack) {
    const auto date = replay::parseDate("2019.02.15");
    const auto clock = replay::parseClock("14:05");
    ASSERT_TRUE(date && clock);
    EXPECT_EQ(*date + *clock, 1550239500);
    EXPECT_EQ(replay::formatTime(*date + *clock), "2019.02.15 14:05");
    EXPECT_EQ(replay::formatTime(0), "1970.01.01 00:00");
    EXPECT_EQ(*replay::parseDate("2037.12.31"), 2145830400);
    EXPECT_EQ(*replay::parseDate("2016.02.29"), 1456704000);
}

TEST(Mt4Time, RefusesDatesThatDoNotExistOrDoNotFit) {
    for (const char* text : {"2019.02.29", "2019.04.31", "2019.00.10", "1969.12.31", "2038.01.01", "2019.2.15",
                             "2019/02/15", "2019.02.1x", ""}) {
        EXPECT_FALSE(replay::parseDate(text)) << text;
    }
    for (const char* text : {"24:00", "12:60", "1:00", "12:00:00", "ab:cd"}) EXPECT_FALSE(replay::parseClock(text)) << text;
}

TEST(Mt4Time, ADateCoversItsDayAndATimeItsMinute) {
    const auto day = replay::parseDateOrMinute("2019.02.15");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->first, 1550188800);
    EXPECT_EQ(day->last, 1550188800 + 86399);
    const auto minute = replay::parseDateOrMinute("2019.02.15 14:05");
    ASSERT_TRUE(minute);
    EXPECT_EQ(minute->first, 1550239500);
    EXPECT_EQ(minute->last, 1550239559);
    for (const char* text : {"2019.02.15 ", "2019.02.15 14", "2019.02.15,14:05", "2019.02.15  14:05", "2019.02.30",
                             "2019.02.15 24:00", ""}) {
        EXPECT_FALSE(replay::parseDateOrMinute(text)) << text;
    }
}

TEST(Mt4Time, WeekdaysCountFromSunday) {
    EXPECT_EQ(replay::weekday(*replay::parseDate("2019.02.15")), 5);  // a Friday
    EXPECT_EQ(replay::weekday(*replay::parseDate("2019.02.17") + 82800), 0);
    EXPECT_EQ(replay::weekday(0), 4);
}

}  // namespace
