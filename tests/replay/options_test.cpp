#include <gtest/gtest.h>

#include "replay/options.h"

namespace {

using replay::parseOptions;

TEST(Options, WithoutArgumentsTheBundledHistoryAndLinesReplayIntoOutReplay) {
    const auto options = parseOptions({}, "/data");
    EXPECT_EQ(options.history, "/data/EURUSD60.csv");
    EXPECT_EQ(options.lines, "/data/EURUSD60-lines.txt");
    EXPECT_EQ(options.settings, "");
    EXPECT_EQ(options.out, "out/replay");
    EXPECT_FALSE(options.info || options.debug || options.help || options.version || options.showSettings);
    EXPECT_EQ(options.barWidth, 4);
}

TEST(Options, EveryOptionIsRead) {
    const auto options = parseOptions({"--history", "h.csv", "--lines", "l.txt", "--settings", "s.txt", "--set",
                                       "spread=15", "--set", "lots = 1", "--out", "o", "--library", "lib.so", "--info",
                                       "--debug", "--bar-width", "6", "--show-settings", "--version"},
                                      "/data");
    EXPECT_EQ(options.history, "h.csv");
    EXPECT_EQ(options.lines, "l.txt");
    EXPECT_EQ(options.settings, "s.txt");
    EXPECT_EQ(options.sets, (std::vector<std::string>{"spread=15", "lots = 1"}));
    EXPECT_EQ(options.out, "o");
    EXPECT_EQ(options.library, "lib.so");
    EXPECT_TRUE(options.info && options.debug && options.showSettings && options.version);
    EXPECT_EQ(options.barWidth, 6);
}

TEST(Options, ABadCommandLineSaysWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--lines"}, "option --lines needs a value"},
        {{"--set", "spread"}, "option --set needs KEY=VALUE, not \"spread\""},
        {{"--bar-width", "0"}, "option --bar-width needs a whole number from 1 to 40"},
        {{"--out", ""}, "option --out needs a folder"},
        {{"lines.txt"}, "unknown option \"lines.txt\""},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            parseOptions(arguments, "/data");
            ADD_FAILURE() << message;
        } catch (const replay::UsageError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
