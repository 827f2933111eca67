#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/inputs/mt4_time.h"
#include "replay/inputs/tick_csv.h"
#include "replay/refusal.h"

namespace {

using replay::Tick;
using replay::TickReader;

std::vector<Tick> ticksOf(const std::string& text) {
    TickReader reader(text, "t.csv");
    std::vector<Tick> ticks;
    Tick tick{};
    while (reader.next(tick)) ticks.push_back(tick);
    return ticks;
}

// 2019.02.15 14:00:00.123
constexpr int64_t kTime = 1550239200LL * 1000 + 123;

TEST(TickCsv, TheCommonFormsRead) {
    const std::vector<std::string> rows = {
        "2019.02.15 14:00:00.123,1.12525,1.12535",
        "2019-02-15 14:00:00.123,1.12525,1.12535,1.5,2",
        "2019/02/15 14:00:00.123;1.12525;1.12535;0",
        "2019.02.15,14:00:00.123,1.12525,1.12535,3",
        "20190215 14:00:00.123,1.12525,1.12535,3,4",
        "20190215 140000123,1.12525,1.12535,3",
        "2019.02.15\t14:00:00.123456\t1.12525\t1.12535",
        "2019-02-15T14:00:00.1239,1.12525,1.12535",
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        const std::vector<Tick> ticks = ticksOf(row + "\n");
        ASSERT_EQ(ticks.size(), 1u);
        EXPECT_EQ(ticks[0].milliseconds, kTime);
        EXPECT_EQ(ticks[0].seconds(), 1550239200);
        EXPECT_DOUBLE_EQ(ticks[0].bid, 1.12525);
        EXPECT_DOUBLE_EQ(ticks[0].ask, 1.12535);
    }
    // Without milliseconds, after a header, with equal times and a bid equal to its ask.
    const std::vector<Tick> ticks = ticksOf(
        "\xEF\xBB\xBFTime,Bid,Ask,Volume\r\n20190215 140000,1.1,1.2,0\r\n\r\n20190215 140000,1.2,1.2,0");
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[1].milliseconds, 1550239200LL * 1000);
}

TEST(TickCsv, WhatDoesNotReadIsRefusedWithItsLine) {
    const std::string first = "2019.02.15 14:00:00.500,1.1,1.2\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2019.02.15 14:00:00.000,1.3,1.2", "t.csv:2: bid: the bid 1.3 lies above the ask 1.2"},
        {"2019.02.15 14:00:00.499,1.1,1.2",
         "t.csv:2: time: the time goes backwards: 2019.02.15 14:00:00.499 is before 2019.02.15 14:00:00.500 on line 1"},
        {"2019.02.15 14:00:00.600,1.1", "t.csv:2: expected the date and time, the bid, the ask and up to two volumes, found 2 fields"},
        {"2019.02.15 14:00:00.600,1.1,1.2,1,2,3",
         "t.csv:2: expected the date and time, the bid, the ask and up to two volumes, found 6 fields"},
        {"2019.02.30 14:00:00,1.1,1.2",
         "t.csv:2: date: expected a date YYYY.MM.DD (or YYYY-MM-DD, YYYYMMDD) from 1970 to 2037, found \"2019.02.30\""},
        {"2019.02.15 24:00:00,1.1,1.2", "t.csv:2: time: expected a time HH:MM:SS.mmm (or HHMMSSmmm), found \"24:00:00\""},
        {"2019.02.15 14:00,1.1,1.2", "t.csv:2: time: expected a time HH:MM:SS.mmm (or HHMMSSmmm), found \"14:00\""},
        {"2019.02.15 14:00:01,1.1,x", "t.csv:2: ask: not a number: \"x\""},
        {"2019.02.15 14:00:01,0,1.2", "t.csv:2: bid: a price must be above 0, not \"0\""},
        {"2019.02.15 14:00:01,1.1,1.2,-1", "t.csv:2: volume: expected a volume of 0 or more, found \"-1\""},
    };
    for (const auto& [row, message] : cases) {
        replaytest::expectRefusal([&] { ticksOf(first + row); }, message);
    }
}

TEST(TickCsv, AWeekThatOpensAnHourEarlierIsStated) {
    // Weeks opening Sunday 23:00, 23:04 (the same hour), then 22:00.
    const std::string text =
        "2019.03.01 21:59:00,1.1,1.2\n2019.03.03 23:00:00,1.1,1.2\n"
        "2019.03.08 21:59:00,1.1,1.2\n2019.03.10 23:04:00,1.1,1.2\n"
        "2019.03.15 20:59:00,1.1,1.2\n2019.03.17 22:00:00,1.1,1.2\n";
    TickReader reader(text, "t.csv");
    Tick tick{};
    while (reader.next(tick)) {
    }
    ASSERT_EQ(reader.warnings().size(), 1u);
    EXPECT_EQ(reader.warnings()[0],
              "t.csv:6: time: the week opens at Sunday 22:00, an hour earlier than the week before (Sunday "
              "23:00): the data's clock may move with daylight saving; the replay takes the times as written");
}

TEST(TickCsv, AFileIsReadABlockAtATime) {
    // Over 2 MB, so that rows and "\r\n" pairs fall across blocks.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tradelib-ticks.csv";
    constexpr int kTicks = 70001;
    {
        std::ofstream out(path, std::ios::binary);
        char row[64];
        for (int i = 0; i < kTicks; ++i) {
            std::snprintf(row, sizeof row, "2019.02.15 14:%02d:%02d.%03d,1.1,1.2\r\n", i / 60000, i / 1000 % 60, i % 1000);
            out << row;
        }
    }
    {
        TickReader reader(path.string());
        Tick tick{};
        int count = 0;
        while (reader.next(tick)) ++count;
        EXPECT_EQ(count, kTicks);
        EXPECT_EQ(reader.line(), kTicks);
    }
    std::filesystem::remove(path);
}

}  // namespace
