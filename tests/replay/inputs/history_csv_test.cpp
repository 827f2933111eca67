#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "replay/base/input_error.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/mt4_time.h"
#include "replay/refusal.h"

namespace {

using replay::parseHistory;

TEST(HistoryCsv, ReadsTheTerminalExportWithItsHeaderAndLineBreaks) {
    const auto bars = parseHistory(
        "Date,Time,Open,High,Low,Close,Volume\r\n"
        "2019.02.15,14:00,1.12525,1.12851,1.12514,1.12686,9915\r\n"
        "\r\n"
        "2019.02.15,22:05,1.1269,1.1276,1.12574,1.12628,7985",
        "h.csv");
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(replay::formatTime(bars[0].time), "2019.02.15 14:00");
    EXPECT_EQ(bars[0].time, 1550239200);
    EXPECT_DOUBLE_EQ(bars[0].open, 1.12525);
    EXPECT_DOUBLE_EQ(bars[0].high, 1.12851);
    EXPECT_DOUBLE_EQ(bars[0].low, 1.12514);
    EXPECT_DOUBLE_EQ(bars[0].close, 1.12686);
    EXPECT_DOUBLE_EQ(bars[0].volume, 9915);
    EXPECT_EQ(replay::formatTime(bars[1].time), "2019.02.15 22:05");
}

TEST(HistoryCsv, EveryLineBreakAndAByteOrderMarkRead) {
    const std::string rows[] = {"Date,Time,Open,High,Low,Close,Volume", "2019.02.15,14:00,1.1,1.2,1.0,1.1,5",
                                "2019.02.15,15:00,1.1,1.2,1.0,1.1,5"};
    for (const std::string start : {"", "\xEF\xBB\xBF"}) {
        for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE("start " + std::to_string(start.size()) + ", line break " + std::to_string(lineBreak.size()));
            const std::string text = start + rows[0] + lineBreak + rows[1] + lineBreak + rows[2] + lineBreak;
            const auto bars = parseHistory(text, "h.csv");
            ASSERT_EQ(bars.size(), 2u);
            EXPECT_EQ(replay::formatTime(bars[1].time), "2019.02.15 15:00");
            // Read from a file, the pieces of a "\r\n" may fall into two reads.
            const std::filesystem::path path = std::filesystem::temp_directory_path() / "tradelib-line-breaks.csv";
            std::ofstream(path, std::ios::binary) << text;
            EXPECT_EQ(replay::readHistory(path.string()).size(), 2u);
            std::filesystem::remove(path);
        }
    }
}

TEST(HistoryCsv, AHeaderIsOptional) {
    EXPECT_EQ(parseHistory("2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n", "h.csv").size(), 1u);
}

TEST(HistoryCsv, TheBundledHistoryReads) {
    const auto bars = replay::readHistory(TRADELIB_DATA_DIR "/EURUSD60.csv");
    ASSERT_EQ(bars.size(), 3728u);
    EXPECT_EQ(replay::formatTime(bars.front().time), "2019.02.15 14:00");
    EXPECT_EQ(replay::formatTime(bars.back().time), "2019.09.20 20:00");
}

TEST(HistoryCsv, NotesTheFirstPriceOfEachNumberOfDecimals) {
    const auto history = replay::parseHistoryFile(
        "2019.02.15,14:00,110.5,110.52,110.4,110.5,5\n"
        "2019.02.15,18:00,110.5,110.613,110.49,110.6,5\n"
        "2019.02.15,22:00,110.6,110.7,110.5,1106e-1,5\n"
        "2019.02.16,02:00,110.6,110.7,110.5,110.6000,5\n",
        "h.csv");
    EXPECT_EQ(history.mostDecimals(), 4);
    EXPECT_EQ(history.firstWithDecimals[0].line, 0);
    EXPECT_EQ(history.firstWithDecimals[1].line, 1);
    EXPECT_STREQ(history.firstWithDecimals[1].field, "Open");
    EXPECT_EQ(history.firstWithDecimals[2].line, 1);
    EXPECT_STREQ(history.firstWithDecimals[2].field, "High");
    EXPECT_EQ(history.firstWithDecimals[3].line, 2);
    EXPECT_EQ(history.firstWithDecimals[3].text, "110.613");
    // Trailing zeros are written decimals too.
    EXPECT_EQ(history.firstWithDecimals[4].text, "110.6000");
    ASSERT_NE(history.firstBeyond(2), nullptr);
    EXPECT_EQ(history.firstBeyond(2)->text, "110.613");
    EXPECT_EQ(history.firstBeyond(3)->line, 4);
    EXPECT_EQ(history.firstBeyond(4), nullptr);
    EXPECT_EQ(history.firstBeyond(0)->line, 1);
}

TEST(HistoryCsv, AnExponentMovesTheDecimals) {
    const auto decimalsOf = [](const std::string& price) {
        return replay::parseHistoryFile("2019.02.15,14:00,10,1e3," + price + ",10,5\n", "h.csv").mostDecimals();
    };
    EXPECT_EQ(decimalsOf("1e-5"), 5);
    EXPECT_EQ(decimalsOf("1.25e-3"), 5);
    EXPECT_EQ(decimalsOf("0.5E1"), 0);
    EXPECT_EQ(decimalsOf("1e-12"), replay::kMostDigits + 1);
    EXPECT_EQ(decimalsOf("0.0000000001"), replay::kMostDigits + 1);
}

TEST(HistoryCsv, TheBundledHistoryHasFiveDigits) {
    EXPECT_EQ(replay::readHistoryFile(TRADELIB_DATA_DIR "/EURUSD60.csv").mostDecimals(), 5);
}

TEST(HistoryCsv, APeriodHoldsTheBarsFromItsFirstToItsLastSecond) {
    const auto bars = parseHistory(
        "2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n2019.02.15,15:00,1.1,1.2,1.0,1.1,5\n2019.02.15,16:00,1.1,1.2,1.0,1.1,5\n",
        "h.csv");
    const int64_t at15 = bars[1].time;
    EXPECT_EQ(replay::barsBetween(bars, at15, at15).size(), 1u);
    EXPECT_EQ(replay::barsBetween(bars, at15 - 1, at15 + 3600).size(), 2u);
    EXPECT_EQ(replay::barsBetween(bars, at15 + 1, at15 + 3599).size(), 0u);
    EXPECT_EQ(replay::barsBetween(bars, 0, at15 - 1).front().time, bars[0].time);
    EXPECT_EQ(replay::barsBetween(bars, at15 + 7200 + 1, at15 + 9000).size(), 0u);
}

struct RefusedHistory {
    const char* text;
    const char* message;
};

class HistoryCsvRefuses : public ::testing::TestWithParam<RefusedHistory> {};

TEST_P(HistoryCsvRefuses, NamingTheFileLineAndField) {
    replaytest::expectRefusal([] { parseHistory(GetParam().text, "h.csv"); }, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryCsvRefuses,
    ::testing::Values(
        RefusedHistory{"", "h.csv: the history holds no bars"},
        RefusedHistory{"Date,Time,Open\n", "h.csv:1: header: expected Date,Time,Open,High,Low,Close,Volume or a first "
                                           "bar, found \"Date,Time,Open\""},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1\n",
                       "h.csv:1: expected 7 fields (Date,Time,Open,High,Low,Close,Volume), found 6"},
        RefusedHistory{"2019.02.30,14:00,1.1,1.2,1.0,1.1,5\n",
                       "h.csv:1: Date: expected a date YYYY.MM.DD from 1970 to 2037, found \"2019.02.30\""},
        RefusedHistory{"2019-02-15,14:00,1.1,1.2,1.0,1.1,5\n",
                       "h.csv:1: Date: expected a date YYYY.MM.DD from 1970 to 2037, found \"2019-02-15\""},
        RefusedHistory{"2019.02.15,24:00,1.1,1.2,1.0,1.1,5\n", "h.csv:1: Time: expected a time HH:MM, found \"24:00\""},
        RefusedHistory{"2019.02.15,14:00,1.1x,1.2,1.0,1.1,5\n", "h.csv:1: Open: not a number: \"1.1x\""},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,,5\n", "h.csv:1: Close: not a number: \"\""},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,nan,5\n", "h.csv:1: Close: not a number: \"nan\""},
        RefusedHistory{"2019.02.15,14:00,0,1.2,1.0,1.1,5\n", "h.csv:1: Open: a price must be above 0, not \"0\""},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1,-5\n",
                       "h.csv:1: Volume: expected a volume of 0 or more, found \"-5\""},
        RefusedHistory{"2019.02.15,14:00,1.1,1.05,1.0,1.1,5\n",
                       "h.csv:1: High: the high 1.05000 lies below the bar's open, low or close"},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.15,1.12,5\n",
                       "h.csv:1: Low: the low 1.15000 lies above the bar's open or close"},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n\n2019.02.15,13:00,1.1,1.2,1.0,1.1,5\n",
                       "h.csv:3: Time: the time goes backwards: 2019.02.15 13:00 is not after 2019.02.15 14:00 on line 1"},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n",
                       "h.csv:2: Time: a second bar at 2019.02.15 14:00: line 1 holds the first (--duplicates skip keeps the first "
                       "and drops later copies)"},
        // A lone "\r" ends a line: the second row is line 2.
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1,5\rrubbish\r",
                       "h.csv:2: expected 7 fields (Date,Time,Open,High,Low,Close,Volume), found 1"},
        RefusedHistory{"2019.02.15,14:00,1.1,1.2,1.0,1.1,5\nrubbish\n",
                       "h.csv:2: expected 7 fields (Date,Time,Open,High,Low,Close,Volume), found 1"}));

// --duplicates skip: the first bar at a time stands, its later copies go and
// are counted; a time that goes backwards is refused all the same.
TEST(HistoryCsv, SkippingDuplicatesKeepsTheFirstBarAtATime) {
    const std::string text =
        "2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n"
        "2019.02.15,15:00,1.1,1.3,1.0,1.2,6\n"
        "2019.02.15,15:00,1.5,1.6,1.4,1.5,7\n"
        "2019.02.15,15:00,1.5,1.6,1.4,1.5,7\n"
        "2019.02.15,16:00,1.2,1.3,1.1,1.2,8\n";
    const replay::HistoryFile history = replay::parseHistoryFile(text, "h.csv", replay::Duplicates::kSkip);
    ASSERT_EQ(history.bars.size(), 3u);
    EXPECT_EQ(history.bars[1].high, 1.3);
    EXPECT_EQ(history.bars[2].volume, 8);
    EXPECT_EQ(history.skippedDuplicates, 2);
    EXPECT_EQ(history.firstSkippedLine, 3);
    replaytest::expectRefusal(
        [&] { replay::parseHistoryFile(text + "2019.02.15,15:00,1.2,1.3,1.1,1.2,8\n", "h.csv", replay::Duplicates::kSkip); },
        "h.csv:6: Time: the time goes backwards: 2019.02.15 15:00 is not after 2019.02.15 16:00 on line 5");
}

TEST(HistoryCsv, AMissingFileIsNamed) {
    try {
        replay::readHistory("/nonexistent/h.csv");
        FAIL() << "accepted";
    } catch (const replay::InputError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("/nonexistent/h.csv: cannot open the file", 0), 0u) << error.what();
    }
}

// A file is read in chunks: rows cut by a chunk's end, CR-LF line breaks and
// a last row without one read as the same text parsed whole, and a refusal
// past the first chunk names its line.
TEST(HistoryCsv, AFileReadInChunksReadsAsItsWholeText) {
    std::string text = "Date,Time,Open,High,Low,Close,Volume\r\n";
    int64_t minutes = 0;
    for (int row = 0; row < 60000; ++row, ++minutes) {
        const int64_t day = minutes / 1440, minute = minutes % 1440;
        char line[96];
        std::snprintf(line, sizeof line, "2019.%02d.%02d,%02d:%02d,1.1%04d,1.2,1.0,1.15,%d%s", static_cast<int>(1 + day / 28),
                      static_cast<int>(1 + day % 28), static_cast<int>(minute / 60), static_cast<int>(minute % 60), row % 10000,
                      row, row % 3 == 0 ? "\r\n" : "\n");
        text += line;
    }
    text += "2019.03.28,00:00,1.3,1.3,1.3,1.3,1";  // no line break
    ASSERT_GT(text.size(), 2u << 20);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                      ("tradelib-history-chunks-" + std::to_string(std::random_device{}()) + ".csv");
    std::ofstream(path, std::ios::binary) << text;
    const replay::HistoryFile read = replay::readHistoryFile(path.string());
    const replay::HistoryFile parsed = replay::parseHistoryFile(text, path.string());
    ASSERT_EQ(read.bars.size(), 60001u);
    ASSERT_EQ(read.bars.size(), parsed.bars.size());
    for (std::size_t i = 0; i < read.bars.size(); ++i) {
        ASSERT_EQ(read.bars[i].time, parsed.bars[i].time) << i;
        ASSERT_EQ(read.bars[i].open, parsed.bars[i].open) << i;
        ASSERT_EQ(read.bars[i].volume, parsed.bars[i].volume) << i;
    }
    EXPECT_EQ(read.bars[59999].volume, 59999.0);
    EXPECT_EQ(read.bars.back().close, 1.3);
    EXPECT_EQ(read.mostDecimals(), parsed.mostDecimals());

    std::ofstream(path, std::ios::binary) << text << "\n2019.03.28,00:01,1.3,1.2,1.3,1.3,1\n";
    try {
        replay::readHistoryFile(path.string());
        FAIL() << "accepted";
    } catch (const replay::InputError& error) {
        EXPECT_NE(std::string(error.what()).find(".csv:60003: High:"), std::string::npos) << error.what();
    }
    std::filesystem::remove(path);
}

}  // namespace
