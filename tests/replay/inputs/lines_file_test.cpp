#include <gtest/gtest.h>

#include "replay/base/input_error.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/mt4_time.h"
#include "replay/refusal.h"
#include "replay/replay_api.h"

namespace {

std::vector<replay::ChartLine> parse(const char* text) {
    return replay::parseLines(text, "l.txt", replaytest::commandWords());
}

TEST(LinesFile, ReadsHorizontalAndTrendLinesWithTheirDescriptions) {
    const auto lines = parse(
        "# resistance and a falling trend line\n"
        "\n"
        "R1\thline 1.13700   sellReversal 5, 20  sellSL(15)\r\n"
        "  T1 trend 2019.03.20 13:00 1.14478 2019.04.17 10:00 1.13234 Falling: sellStart 3 sellSL 20\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "R1");
    EXPECT_EQ(lines[0].type, TL_TR_TYPE_HLINE);
    EXPECT_DOUBLE_EQ(lines[0].price1, 1.137);
    EXPECT_EQ(lines[0].description, "sellReversal 5, 20  sellSL(15)");
    EXPECT_EQ(lines[0].row, 3);
    EXPECT_EQ(lines[1].type, TL_TR_TYPE_TREND);
    EXPECT_EQ(replay::formatTime(lines[1].time1), "2019.03.20 13:00");
    EXPECT_DOUBLE_EQ(lines[1].price1, 1.14478);
    EXPECT_EQ(replay::formatTime(lines[1].time2), "2019.04.17 10:00");
    EXPECT_DOUBLE_EQ(lines[1].price2, 1.13234);
    EXPECT_EQ(lines[1].description, "Falling: sellStart 3 sellSL 20");
}

TEST(LinesFile, CommandWordsAreFoundWhateverTheirCase) {
    EXPECT_EQ(parse("A hline 1.1 BUYSTART 5 buysl\n").size(), 1u);
}

TEST(LinesFile, TheBundledExampleReads) {
    EXPECT_FALSE(replay::readLines(TRADELIB_DATA_DIR "/EURUSD60-lines.txt", replaytest::commandWords()).empty());
}

struct RefusedLines {
    const char* text;
    const char* message;
};

class LinesFileRefuses : public ::testing::TestWithParam<RefusedLines> {};

TEST_P(LinesFileRefuses, NamingTheFileLineAndField) {
    replaytest::expectRefusal([] { parse(GetParam().text); }, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesFileRefuses,
    ::testing::Values(
        RefusedLines{"# fine\nR1 hlin 1.137 sellSL 15\n",
                     "l.txt:2: type: unknown line type \"hlin\" (expected hline or trend)"},
        RefusedLines{"R1\n", "l.txt:1: type: missing (expected hline or trend after the name)"},
        RefusedLines{"R1 hline\n", "l.txt:1: price: missing"},
        RefusedLines{"R1 hline 1,137 sellSL 15\n", "l.txt:1: price: not a number: \"1,137\""},
        RefusedLines{"R1 hline -1.1 sellSL 15\n", "l.txt:1: price: a price must be above 0, not \"-1.1\""},
        RefusedLines{"R1 hline 1.137\n", "l.txt:1: description: missing (expected command words such as buyStart)"},
        RefusedLines{"R1 hline 1.137 buyStrat 5 buySL 10\n",
                     "l.txt:1: description: unknown command word \"buyStrat\" at column 16 (did you mean buyStart?)"},
        RefusedLines{"R1 hline 1.137 support sellSl 15 sellRevrsal\n",
                     "l.txt:1: description: unknown command word \"sellRevrsal\" at column 34 (did you mean "
                     "sellReversal?)"},
        RefusedLines{"R1 hline 1.137 buyers wanted\n",
                     "l.txt:1: description: unknown command word \"buyers\" at column 16 (command words: buyStart, "
                     "sellStart, buyAdd, sellAdd, buyCloseSL, sellCloseSL, buySL, sellSL, buyTP, sellTP, buyProfitSL, "
                     "sellProfitSL, buyReversal, sellReversal, buyStop, sellStop, buyLimit, sellLimit)"},
        RefusedLines{"R1 hline 1.137 support\n",
                     "l.txt:1: description: no command word in \"support\" (command words: buyStart, sellStart, "
                     "buyAdd, sellAdd, buyCloseSL, sellCloseSL, buySL, sellSL, buyTP, sellTP, buyProfitSL, "
                     "sellProfitSL, buyReversal, sellReversal, buyStop, sellStop, buyLimit, sellLimit)"},
        RefusedLines{"T1 trend 2019.03.20 1.14 2019.04.17 10:00 1.13 sellSL\n",
                     "l.txt:1: time1: expected a time HH:MM after the date, found \"1.14\""},
        RefusedLines{"T1 trend 2019.13.20 10:00 1.14 2019.04.17 10:00 1.13 sellSL\n",
                     "l.txt:1: time1: expected a date YYYY.MM.DD from 1970 to 2037, found \"2019.13.20\""},
        RefusedLines{"T1 trend 2019.03.20 10:00 1.14\n", "l.txt:1: time2: missing (expected YYYY.MM.DD HH:MM)"},
        RefusedLines{"T1 trend 2019.03.20 10:00 1.14 2019.03.20 10:00 1.13 sellSL\n",
                     "l.txt:1: time2: the two anchors lie at the same time"},
        RefusedLines{"R1 hline 1.1 buySL\nR1 hline 1.2 sellSL\n", "l.txt:2: name: \"R1\" is used already on line 1"},
        RefusedLines{"R1 hline 1.1 buySL \xE9t\xE9\n",
                     "l.txt:1: row: column 20 (byte 0xE9) is not printable ASCII"}));

TEST(LinesFile, EveryLineBreakAndAByteOrderMarkRead) {
    for (const std::string start : {"", "\xEF\xBB\xBF"}) {
        for (const std::string lineBreak : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE("start " + std::to_string(start.size()) + ", line break " + std::to_string(lineBreak.size()));
            const std::string text = start + "A hline 1.1 buySL 5" + lineBreak + "B hline 1.2 sellSL 5" + lineBreak;
            const auto lines = replay::parseLines(text, "l.txt", replaytest::commandWords());
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].name, "A");
            EXPECT_EQ(lines[1].description, "sellSL 5");
        }
    }
}

TEST(LinesFile, AFileWithoutALineIsRefused) {
    for (const char* text : {"", "\n\n", "# only a comment\n  # and another\n"}) {
        replaytest::expectRefusal([&] { parse(text); },
                                  "l.txt: the file holds no line (expected rows NAME hline PRICE DESCRIPTION or NAME "
                                  "trend DATE TIME PRICE DATE TIME PRICE DESCRIPTION)");
    }
}

// The numbers after a command word are checked where the library reads them:
// what it would read otherwise than written is refused, with its column (the
// description starts at column 14 of "R1 hline 1.1 ...").
struct DescriptionCase {
    const char* description;
    const char* message;
};

class DescriptionsRefused : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionsRefused, WithTheColumnOfTheNumber) {
    const std::string text = std::string("R1 hline 1.1 ") + GetParam().description + "\n";
    replaytest::expectRefusal([&] { parse(text.c_str()); }, std::string("l.txt:1: description: ") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionsRefused,
    ::testing::Values(
        // A negative distance would put the level on the other side of the line.
        DescriptionCase{"sellSL -5", "\"-5\" at column 21 after sellSL: a distance must not be negative (did you mean 5?)"},
        DescriptionCase{"buyStart 5  buySL(-15)",
                        "\"-15\" at column 32 after buySL: a distance must not be negative (did you mean 15?)"},
        // What does not read as a number becomes a default, a prefix or 0.
        DescriptionCase{"sellStart ten", "\"ten\" at column 24 after sellStart: not a number (did you mean 10?)"},
        DescriptionCase{"sellStart(Twenty)", "\"Twenty\" at column 24 after sellStart: not a number (did you mean 20?)"},
        DescriptionCase{"buySL 1.2.3", "\"1.2.3\" at column 20 after buySL: not a number (the library reads 1.2)"},
        DescriptionCase{"buySL 5-3", "\"5-3\" at column 20 after buySL: not a number (the library reads 5)"},
        DescriptionCase{"buySL -", "\"-\" at column 20 after buySL: not a number (the library reads 0)"},
        DescriptionCase{"buyTP 10, 5..0", "\"5..0\" at column 24 after buyTP: not a number (the library reads 5)"},
        DescriptionCase{"buySL 9999999",
                        "\"9999999\" at column 20 after buySL: the library takes this number for one not given, so the "
                        "default applies"},
        // A number the command does not take.
        DescriptionCase{"buySL 15, 40", "\"40\" at column 24 after buySL: buySL takes one number, its distance"},
        DescriptionCase{"buySL 15 1.1350", "\"1.1350\" at column 23 after buySL: buySL takes one number, its distance"},
        DescriptionCase{"buyTP 10, 50, 3", "\"3\" at column 28 after buyTP: buyTP takes two numbers at most"},
        DescriptionCase{"buyStart(5, 30 2)", "\"2\" at column 29 after buyStart: buyStart takes two numbers at most"},
        DescriptionCase{"buySL 15 - 40", "\"40\" at column 25 after buySL: the library does not read it"},
        DescriptionCase{"buyTP 10% 50", "\"50\" at column 24 after buyTP: the library does not read a number after the "
                                       "\"%\""},
        DescriptionCase{"buySL , 20",
                        "\"20\" at column 22 after buySL: the comma before it makes it the second number, and the "
                        "distance is missing"},
        // A take profit's percent, a limit and a second distance.
        DescriptionCase{"buyTP 10, 150%", "\"150\" at column 24 after buyTP: a percent must lie from 0 to 100"},
        DescriptionCase{"sellTP(10, -5%)", "\"-5\" at column 25 after sellTP: a percent must lie from 0 to 100"},
        DescriptionCase{"buyStart 5, -20", "\"-20\" at column 26 after buyStart: a limit must not be negative"},
        DescriptionCase{"sellProfitSL 10, -3",
                        "\"-3\" at column 31 after sellProfitSL: a second number must not be negative"},
        DescriptionCase{"buyAdd 5, -100", "\"-100\" at column 24 after buyAdd: a second number must not be negative"},
        // The first occurrence of each word counts, wherever the words stand.
        DescriptionCase{"support sellTP 10 sellSL -5 sellSL 5",
                        "\"-5\" at column 39 after sellSL: a distance must not be negative (did you mean 5?)"}));

struct WarnedDescription {
    const char* description;
    std::vector<std::string> warnings;
};

class DescriptionsWarned : public ::testing::TestWithParam<WarnedDescription> {};

TEST_P(DescriptionsWarned, NamingTheLineAndColumn) {
    const std::string text = std::string("# the line\nR1 hline 1.1 ") + GetParam().description + "\n";
    const replay::LinesFile file = replay::parseLinesFile(text, "l.txt", replaytest::commandWords());
    ASSERT_EQ(file.lines.size(), 1u);
    std::vector<std::string> expected;
    for (const std::string& warning : GetParam().warnings) expected.push_back("l.txt:2: description: " + warning);
    EXPECT_EQ(file.warnings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionsWarned,
    ::testing::Values(
        // What the library reads as written raises no warning.
        WarnedDescription{"buyStart 5, 20  buySL(15)  Support", {}},
        WarnedDescription{"BUYSTART(5,5) buystart", {"buyStart at column 28 is not read: the library reads the first "
                                                     "buyStart of a line only"}},
        WarnedDescription{"buyStart buySL 20 buyTP 30, 50%", {}},
        WarnedDescription{"sellSL 25 - resistance  sellTP +30 sellProfitSL(10 20)", {}},
        WarnedDescription{"buyTP 20 50% buySL 0", {}},
        // A word where the distance would be leaves the default.
        WarnedDescription{"sellSL resistance",
                          {"\"resistance\" at column 21 after sellSL: not a number, so sellSL takes its default distance"}},
        // Second numbers the trader does not use, or a limit the library drops.
        WarnedDescription{"buyAdd 5, 50%",
                          {"\"50\" at column 24 after buyAdd: the trader does not use a second number of buyAdd"}},
        WarnedDescription{"sellCloseSL 10 5",
                          {"\"5\" at column 29 after sellCloseSL: the trader does not use a second number of sellCloseSL"}},
        WarnedDescription{"buyStart 30, 20",
                          {"\"20\" at column 27 after buyStart: a limit within the distance 30 is no limit: the library "
                           "drops it"}},
        // A '%' does not make a take profit's only number a percent.
        WarnedDescription{"buyTP 20%",
                          {"\"20\" at column 20 after buyTP: a \"%\" after the only number leaves it the distance, and "
                           "the percent 0 (a percent comes second: buyTP DISTANCE, 20%)"}},
        // The library reads the first of a command word only.
        WarnedDescription{"buySL 10 sellSL 5 buySL 20",
                          {"buySL at column 32 is not read: the library reads the first buySL of a line only"}}));

TEST(LinesFile, TheTableHoldsFiveHundredLinesAtMost) {
    std::string text;
    for (int i = 0; i < 501; ++i) {
        text += 'L';
        text += std::to_string(i);
        text += " hline 1.1 buySL\n";
    }
    replaytest::expectRefusal([&] { parse(text.c_str()); },
                              "l.txt:501: row: more than 500 lines (the trend-line table holds 500)");
    text.resize(text.rfind("L500"));
    EXPECT_EQ(parse(text.c_str()).size(), 500u);
}

}  // namespace
