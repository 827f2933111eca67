// What a replay is of, so that its outputs tell how to make them again: the
// timeframe and the tick model of the bars, the library's version, every
// setting and option in effect, a digest of each input file, and the
// trader's warm-up. summary.txt, summary.json and the report carry it.
#ifndef TRADELIB_REPLAY_RESULTS_RUN_RECORD_H
#define TRADELIB_REPLAY_RESULTS_RUN_RECORD_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay/results/warm_up.h"

namespace replay {

// How a bar is replayed: today always its open, nearer extreme, other
// extreme and close (barTicks).
inline constexpr const char* kTickModel = "chart-ohlc";

struct RunInput {
    std::string role;    // "history", "lines"
    std::string name;    // the file's name, without its folder
    std::string path;    // as the command line or a settings file gave it; empty for the bundled file
    std::string sha256;  // of the file's bytes
};

using RunRows = std::vector<std::pair<std::string, std::string>>;

struct RunRecord {
    std::string timeframe;         // of the bars replayed
    std::string historyTimeframe;  // of the file's own bars; empty when it tells none
    std::string libraryVersion;
    std::string tickModel = kTickModel;  // where the ticks inside each bar came from (--model)
    std::vector<RunInput> inputs;
    RunRows options;   // the replay's options in effect, as a settings file writes them (from, to, ...)
    RunRows settings;  // every setting in effect, key and value as a settings file writes them
    WarmUp warmUp;
    std::string tradableFrom;  // the time of warmUp.firstTradable, empty for none
};

// The record's lines of summary.txt.
std::string runRecordText(const RunRecord& record);

// The record as the JSON object of summary.json's "run" key, indented as a
// member of its top level.
std::string runRecordJson(const RunRecord& record);

// A summary.json text with the record's object as its last member, "run".
std::string withRunRecord(const std::string& summaryJson, const RunRecord& record);

}  // namespace replay

#endif
