// The settings file a replay writes beside its outputs (settings.txt): the
// replay's options in effect (history, lines, period, ...) and every setting,
// as "key = value" rows, so that `--settings settings.txt` replays it to the
// same outputs byte for byte. `--settings` takes such a file, any settings
// file, or a replay's summary.json, whose "run" object holds the same.
#ifndef TRADELIB_REPLAY_SESSION_RUN_FILE_H
#define TRADELIB_REPLAY_SESSION_RUN_FILE_H

#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/results/run_record.h"

namespace replay {

// The name of the file beside the outputs.
inline constexpr const char* kRunSettingsFile = "settings.txt";

// The keys of a settings file that set an option, and the option each sets.
struct RunKey {
    const char* key;     // "bar_width"
    const char* option;  // "--bar-width"
};
const std::vector<RunKey>& runKeys();

struct RunFileRow {
    std::string key;
    std::string value;
    int line = 0;
};

struct RunFile {
    std::vector<RunFileRow> options;  // rows of runKeys(), in order
    // The setting rows as a settings text; the option rows blanked, so that
    // every row keeps its line number.
    std::string settingsText;
    // The SHA-256 the run recorded of each input file, by role ("history").
    std::vector<std::pair<std::string, std::string>> digests;
};

// Warnings for the input files (role and path) whose digest is not the one
// the file recorded: the replay is then of other files than the run's.
Warnings changedInputs(const RunFile& file, const std::string& fileName,
                       const std::vector<std::pair<std::string, std::string>>& inputs);

// Reads a settings file or a summary.json (a text starting with '{').
// Throws InputError naming the file.
RunFile readRunFile(const std::string& path);

// The arguments with the options that the --settings file sets and the
// arguments do not put before them; the arguments as they are without a
// --settings (the last one counts).
std::vector<std::string> withRunFileOptions(const std::vector<std::string>& arguments);

// settings.txt of the record.
std::string runSettingsText(const RunRecord& record);

// A file's path as a record written into `folder` holds it: relative to the
// folder (with '/'), so that the record reads the same wherever the folders
// stand and however the program was started; the path as given when
// `folder` is empty, absolute where no relative path leads to it.
std::string recordedPath(const std::string& path, const std::string& folder);

// A path a settings file at `settingsFile` holds: relative paths are from the
// settings file's folder.
std::string pathFromSettingsFile(const std::string& value, const std::string& settingsFile);

}  // namespace replay

#endif
