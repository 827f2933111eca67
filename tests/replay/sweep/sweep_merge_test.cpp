#include <filesystem>

#include <gtest/gtest.h>

#include "replay/base/input_error.h"
#include "replay/replay_api.h"
#include "replay/sweep/sweep_command.h"

namespace {

std::string folder(const std::string& name) { return testing::TempDir() + "sweep-merge-test/" + name; }

replay::Options options(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--vary", "factor=0:12:3", "--vary", "spread=0,20"});
    return replay::parseOptions(arguments, TRADELIB_DATA_DIR);
}

void runShard(const std::string& shard, const std::string& out, const std::string& lots = "0.1") {
    replay::runSweep(replaytest::linkedApi(),
                     options({"--sweep", "--shard", shard, "--vary", "lots=" + lots, "--out", folder(out)}));
}

std::string mergeError(const std::vector<std::string>& shards) {
    std::vector<std::string> arguments = {"--out", folder("merged"), "--merge"};
    for (const std::string& shard : shards) arguments.push_back(folder(shard));
    try {
        replay::mergeSweep(replay::parseOptions(arguments, TRADELIB_DATA_DIR));
    } catch (const replay::InputError& error) {
        // The message after the file it names (a Windows path holds a colon of its own).
        const std::string text = error.what();
        return text.substr(text.find(": ") + 2);
    }
    return "merged";
}

// A merge joins every shard of one sweep, once each, or refuses.
TEST(SweepMerge, JoinsEveryShardOfOneSweepOnly) {
    std::filesystem::remove_all(folder(""));
    runShard("1/3", "a");
    runShard("2/3", "b");
    runShard("3/3", "c");
    runShard("3/3", "other", "0.2");  // another sweep
    EXPECT_EQ(mergeError({"a", "b"}), "shard 3 of 3 is missing from the merge");
    EXPECT_EQ(mergeError({"a", "b", "a", "c"}), "shard 1 again (also in " + folder("a") + ")");
    EXPECT_EQ(mergeError({"a", "b", "other"}), "not a shard of the sweep of " + folder("a"));
    EXPECT_EQ(mergeError({"c", "a", "b"}), "merged");
    EXPECT_TRUE(std::filesystem::exists(folder("merged") + "/best/report.html"));
}

}  // namespace
