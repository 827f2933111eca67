#include <gtest/gtest.h>

#include <tuple>

#include "replay/session/options.h"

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

TEST(Options, APeriodRunsFromTheFirstSecondOfFromToTheLastOfTo) {
    const auto options = parseOptions({"--from", "2019.03.01", "--to", "2019.03.29"}, "/data");
    EXPECT_EQ(options.from, 1551398400);
    EXPECT_EQ(options.to, 1553903999);
    const auto oneMinute = parseOptions({"--from", "2019.03.01 14:00", "--to", "2019.03.01 14:00"}, "/data");
    EXPECT_EQ(oneMinute.from, 1551448800);
    EXPECT_EQ(oneMinute.to, 1551448859);
    EXPECT_FALSE(parseOptions({"--to", "2019.03.01"}, "/data").from);
    EXPECT_FALSE(parseOptions({}, "/data").to);
}

// --faults-seed wins over the plan's seed=, which wins over 1; --jobs goes
// with a campaign as with a sweep.
TEST(Options, AFaultPlansSeedAndCampaign) {
    const std::vector<std::tuple<std::vector<std::string>, uint64_t>> cases = {
        {{"--faults", "busy=1%"}, 1},
        {{"--faults", "busy=1%,seed=9"}, 9},
        {{"--faults", "busy=1%,seed=9", "--faults-seed", "0"}, 0},
        {{"--faults-seed", "12", "--faults", "seed=9"}, 12},
    };
    for (const auto& [arguments, seed] : cases) {
        const auto options = parseOptions(arguments, "/data");
        ASSERT_TRUE(options.faults);
        EXPECT_EQ(options.faultsSeed, seed);
    }
    const auto campaign = parseOptions({"--faults", "busy=1%", "--faults-campaign", "1000", "--jobs", "4"}, "/data");
    EXPECT_EQ(campaign.faultsCampaign, 1000u);
    EXPECT_EQ(campaign.jobs, 4u);
    EXPECT_EQ(campaign.faultsText, "busy=1%");
    EXPECT_DOUBLE_EQ(campaign.faults->rate(replay::Fault::Busy), 0.01);
}

TEST(Options, ABadCommandLineSaysWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"--lines"}, "option --lines needs a value"},
        {{"--set", "spread"}, "option --set needs KEY=VALUE, not \"spread\""},
        {{"--bar-width", "0"}, "option --bar-width needs a whole number from 1 to 40"},
        {{"--out", ""}, "option --out needs a folder"},
        {{"lines.txt"}, "unknown option \"lines.txt\""},
        {{"--from", "2019.3.1"}, "option --from needs a date YYYY.MM.DD or \"YYYY.MM.DD HH:MM\", not \"2019.3.1\""},
        {{"--to", "2019.03.01T10:00"},
         "option --to needs a date YYYY.MM.DD or \"YYYY.MM.DD HH:MM\", not \"2019.03.01T10:00\""},
        {{"--from", "2019.03.02", "--to", "2019.03.01 23:59"},
         "option --from \"2019.03.02\" lies after --to \"2019.03.01 23:59\""},
        {{"--faults", "timeout=2"}, "option --faults: \"timeout=2\": a rate from 0 to 1 (or 0% to 100%) is needed"},
        {{"--faults-seed", "3"}, "options --faults-seed and --faults-campaign need --faults"},
        {{"--faults-campaign", "10"}, "options --faults-seed and --faults-campaign need --faults"},
        {{"--faults", "busy=1%", "--faults-campaign", "0"}, "option --faults-campaign needs a whole number above 0, not \"0\""},
        {{"--faults", "busy=1%", "--sweep"}, "option --faults does not go with --sweep"},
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

// A duplicated bar is refused unless --duplicates skip says to drop it.
TEST(Options, DuplicatesAreRefusedOrSkipped) {
    EXPECT_EQ(parseOptions({}, "/data").duplicates, replay::Duplicates::kRefuse);
    EXPECT_EQ(parseOptions({"--duplicates", "skip"}, "/data").duplicates, replay::Duplicates::kSkip);
    EXPECT_EQ(parseOptions({"--duplicates", "skip", "--duplicates", "refuse"}, "/data").duplicates,
              replay::Duplicates::kRefuse);
    try {
        parseOptions({"--duplicates", "drop"}, "/data");
        ADD_FAILURE() << "accepted";
    } catch (const replay::UsageError& error) {
        EXPECT_STREQ(error.what(), "option --duplicates needs skip or refuse, not \"drop\"");
    }
}

// N shards started together on one machine share its cores; each has one
// thread at least.
TEST(Options, AShardsDefaultThreadsAreItsShareOfTheCores) {
    EXPECT_EQ(replay::defaultSweepJobs(16, 1), 16u);
    EXPECT_EQ(replay::defaultSweepJobs(16, 4), 4u);
    EXPECT_EQ(replay::defaultSweepJobs(15, 4), 3u);
    EXPECT_EQ(replay::defaultSweepJobs(4, 8), 1u);
    EXPECT_EQ(replay::defaultSweepJobs(0, 1), 1u);  // the cores unknown
}

}  // namespace
