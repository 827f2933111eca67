// One replay from its input files to the texts of its outputs.
#ifndef TRADELIB_REPLAY_REPLAY_SESSION_H
#define TRADELIB_REPLAY_REPLAY_SESSION_H

#include <functional>
#include <string>
#include <vector>

#include "replay/history_csv.h"
#include "replay/input_error.h"
#include "replay/library_api.h"
#include "replay/options.h"
#include "replay/settings.h"

namespace replay {

// The settings: the defaults (the trader's from the library), then the
// settings file (if any), then each "key=value" in order, checked by the
// replay and by the trader. Throws InputError.
Settings loadSettings(const LibraryApi& api, const std::string& settingsFile, const std::vector<std::string>& sets);

struct ReplayInputs {
    Settings settings;
    std::vector<Bar> bars;
    Warnings warnings;
};

// The settings and the bars of a replay: the settings (loadSettings), the
// history the options name with what it tells of its symbol where the
// settings leave it (applyHistory), and its bars in the period of --from and
// --to. Throws InputError, also for a period that holds no bar.
ReplayInputs loadInputs(const LibraryApi& api, const Options& options);

struct SessionOutputs {
    Warnings warnings;    // about inputs read, perhaps not as meant; printed, not written
    std::string summary;  // summary.txt, also printed
    std::string trades;   // trades.csv
    std::string chart;    // chart.svg
    std::string texts;    // texts.txt: the library's texts asked for, empty when none was
    std::string summaryJson;  // summary.json: the statistics of summary.txt for programs
    std::string orders;       // orders.csv: every order event
    std::string report;       // report.html: the statistics, the balance and equity, the chart
};

// Takes an output as soon as it is composed: its file name ("trades.csv")
// and its text, which it may empty; the session then lets the text go, so
// that no more than one large output is held at a time.
using OutputWriter = std::function<void(const std::string& name, std::string& content)>;

// Reads the inputs the options name, replays them through `api` and
// composes the outputs. With `write`, every output but the printed ones
// (summary.txt, texts.txt) is handed to it and left empty in the result.
// Throws InputError for refused input.
SessionOutputs runSession(const LibraryApi& api, const Options& options, const OutputWriter& write = nullptr);

}  // namespace replay

#endif
