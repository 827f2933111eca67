#include <gtest/gtest.h>

#include "replay/input_error.h"
#include "replay/lines_file.h"
#include "replay/mt4_time.h"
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
