#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/base/sha256.h"
#include "replay/session/replay_session.h"
#include "replay/session/run_file.h"
#include "replay/refusal.h"
#include "replay/replay_api.h"

namespace {

namespace fs = std::filesystem;

std::string written(const std::string& name, const std::string& text) {
    const fs::path path = fs::temp_directory_path() / ("tradelib-run-file-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// A settings file's option rows leave the settings' rows on their own line
// numbers, so that a refused setting is named where it stands.
TEST(RunFile, OptionRowsAreTakenOutOfTheSettings) {
    const std::string path = written("settings.txt",
                                     "# a run\n"
                                     "history = my history.csv\n"
                                     "from = 2019.03.01 00:00\n"
                                     "spread = 25\n"
                                     "spread = 1.5\n");
    const replay::RunFile file = replay::readRunFile(path);
    ASSERT_EQ(file.options.size(), 2u);
    EXPECT_EQ(file.options[0].key, "history");
    EXPECT_EQ(file.options[0].value, "my history.csv");
    EXPECT_EQ(file.options[1].line, 3);
    replaytest::expectRefusal([&] { replay::loadSettings(replaytest::linkedApi(), path, {}); },
                              path + ":5: spread: not a whole number: \"1.5\"");
    fs::remove(path);
}

// The file's options come before the command line's, and an option the
// command line gives is not taken from the file.
TEST(RunFile, TheCommandLinesOptionsStandForTheFiles) {
    const std::string path = written("options.txt", "history = h.csv\nlines = l.txt\nto = 2019.03.29 23:59\n");
    // A file's path is read from the settings file's folder.
    const std::string folder = fs::path(path).parent_path().generic_string();
    EXPECT_EQ(replay::withRunFileOptions({"--lines", "mine.txt", "--settings", path}),
              (std::vector<std::string>{"--history", folder + "/h.csv", "--to", "2019.03.29 23:59", "--lines",
                                        "mine.txt", "--settings", path}));
    EXPECT_EQ(replay::withRunFileOptions({"--set", "spread=2"}), (std::vector<std::string>{"--set", "spread=2"}));
    const std::string wide = written("wide.txt", "# a run\nbar_width = 99\n");
    replaytest::expectRefusal([&] { replay::withRunFileOptions({"--settings", wide}); },
                              wide + ":2: bar_width: option --bar-width needs a whole number from 1 to 40");
    fs::remove(wide);
    // A sweep's periods stand for the run's own.
    EXPECT_EQ(replay::withRunFileOptions({"--sweep", "--period", "2019.03.01,", "--settings", path}),
              (std::vector<std::string>{"--history", folder + "/h.csv", "--lines", folder + "/l.txt", "--sweep",
                                        "--period", "2019.03.01,", "--settings", path}));
    fs::remove(path);
}

// A record names its files from the folder it is written into, so that it
// reads the same wherever that folder and its files stand together.
TEST(RunFile, ARecordNamesItsFilesFromItsOwnFolder) {
    struct Case {
        const char* path;
        const char* folder;
        const char* recorded;
    };
    const Case cases[] = {
        {"/srv/trading/data/h.csv", "/srv/trading/out/replay", "../../data/h.csv"},
        {"/srv/trading/out/replay/h.csv", "/srv/trading/out/replay", "h.csv"},
        {"/srv/trading/data/./h.csv", "/srv/trading/out/../out/replay/", "../../data/h.csv"},
        {"data/h.csv", "", "data/h.csv"},  // no folder: as given
    };
    for (const Case& c : cases) EXPECT_EQ(replay::recordedPath(c.path, c.folder), c.recorded) << c.path;
    // Folders apart keep the path whole (on Windows with its drive).
    EXPECT_EQ(replay::recordedPath("/srv/trading/data/h.csv", "/home/me/out"),
              fs::absolute("/srv/trading/data/h.csv").generic_string());
    EXPECT_EQ(replay::pathFromSettingsFile("../../data/h.csv", "out/replay/settings.txt"), "data/h.csv");
    EXPECT_EQ(replay::pathFromSettingsFile("/srv/h.csv", "out/replay/settings.txt"), "/srv/h.csv");
}

TEST(RunFile, ASummaryGivesItsRunsOptionsAndSettings) {
    const std::string path = written("summary.json",
                                     "{\n  \"trades\": 3,\n  \"run\": {\n    \"inputs\": {\n"
                                     "      \"history\": {\"file\": \"h.csv\", \"path\": \"/x/h.csv\", \"sha256\": \"ab\"},\n"
                                     "      \"lines\": {\"file\": \"l.txt\", \"path\": \"\", \"sha256\": \"cd\"}\n    },\n"
                                     "    \"options\": {\"from\": \"2019.03.01 00:00\"},\n"
                                     "    \"settings\": {\"spread\": \"25\", \"cover\": \"200:10:0:0 400:200:0:50\"}\n  }\n}\n");
    const replay::RunFile file = replay::readRunFile(path);
    ASSERT_EQ(file.options.size(), 2u);
    EXPECT_EQ(file.options[0].key + "=" + file.options[0].value, "history=/x/h.csv");  // the bundled lines have no path
    EXPECT_EQ(file.options[1].key + "=" + file.options[1].value, "from=2019.03.01 00:00");
    EXPECT_EQ(file.settingsText, "spread = 25\ncover = 200:10:0:0 400:200:0:50\n");
    fs::remove(path);

    const std::string figuresOnly = written("figures.json", "{\n  \"trades\": 3\n}\n");
    replaytest::expectRefusal([&] { replay::readRunFile(figuresOnly); },
                              figuresOnly + ": a summary.json without its run's record (\"run\")");
    fs::remove(figuresOnly);
    const std::string broken = written("broken.json", "{\n  \"run\": {\n    \"options\": [1,\n}\n");
    replaytest::expectRefusal([&] { replay::readRunFile(broken); }, broken + ":4: not JSON: unexpected '}'");
    fs::remove(broken);
}

// A file that is not the one the run recorded is replayed, with a warning.
TEST(RunFile, AnInputWhoseDigestChangedIsWarnedAbout) {
    const std::string history = written("h.csv", "2019.02.15,14:00,1.1,1.2,1.0,1.1,5\n");
    const std::string settings = written("digests.txt", "# history h.csv SHA-256 " + replay::sha256Hex("other bars") +
                                                            "\n# lines l.txt SHA-256 " + replay::fileSha256(history) + "\n");
    const replay::RunFile file = replay::readRunFile(settings);
    EXPECT_EQ(replay::changedInputs(file, settings, {{"history", history}, {"lines", history}}),
              (replay::Warnings{settings + ": the history " + history + " has the SHA-256 " + replay::fileSha256(history) +
                                ", not the " + replay::sha256Hex("other bars") + " of the run it records"}));
    fs::remove(history);
    fs::remove(settings);
}

}  // namespace
