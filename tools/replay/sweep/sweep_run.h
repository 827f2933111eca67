// The passes of a sweep, run at once on worker threads. Each pass is an
// ordinary replay of its settings (the simulation and the statistics, not the
// chart or the report) on the histories and lines, which are read once and
// shared, unchanged, by every pass. The library keeps no state between calls
// but its read-only tables, and each pass replays on arrays of its own, so
// passes share nothing they write.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_RUN_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_RUN_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/base/library_api.h"
#include "replay/broker/tick_source.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/session/market_bars.h"
#include "replay/session/options.h"
#include "replay/sweep/sweep_plan.h"

namespace replay {

// What one pass gave.
struct PassResult {
    uint64_t pass = 0;  // from 1
    std::size_t market = 0;
    std::vector<std::string> values;   // the value of each varied setting
    std::vector<std::string> figures;  // the summary's, in the order of summaryKeys(); empty when it failed
    std::string error;                 // why the pass was refused
    Warnings warnings;                 // about its inputs
};

// The histories and lines of a sweep's markets, each file read once.
class SweepInputs {
public:
    // Throws InputError for a history or lines file that is refused, or a
    // period that holds no bar of its history.
    SweepInputs(const LibraryApi& api, const Options& options, const SweepPlan& plan);

    struct Market {
        const HistoryFile* history;
        std::string historyPath;
        Period period;
        MarketBars bars;  // of the period at the history's own timeframe, with its look-back
        const LinesFile* lines;
    };
    // The inputs of the plan's market `index`.
    const Market& market(std::size_t index) const { return markets_[index]; }
    // The lines files' warnings, in the markets' order, each file's once.
    const Warnings& warnings() const { return warnings_; }
    // --model and --ticks: read once, shared by every pass on every thread.
    const FinerData& finer() const { return finer_; }

private:
    // A varied timeframe that cannot be made from the history's bars is
    // refused before any pass runs, under its --vary or sweep file row.
    static void refuseTimeframes(const SweepPlan& plan, const HistoryFile& history, const std::string& path);

    std::map<std::string, HistoryFile> histories_;
    std::map<std::string, LinesFile> lines_;
    std::vector<Market> markets_;
    Warnings warnings_;
    FinerData finer_;
};

// One pass: its settings (the options', then its varied values), its history
// (gathered into the pass's timeframe where that is another) and its replay.
// A refused setting makes a failed result with the error.
PassResult runPass(const LibraryApi& api, const Options& options, const SweepPlan& plan, const SweepInputs& inputs,
                   uint64_t pass);

// The passes numbered `passes`, on `jobs` threads that each take the next
// pass not yet taken; their results in the order of `passes`. With
// `progress`, a progress bar on the standard error.
std::vector<PassResult> runPasses(const LibraryApi& api, const Options& options, const SweepPlan& plan,
                                  const SweepInputs& inputs, const std::vector<uint64_t>& passes, unsigned jobs,
                                  bool progress);

}  // namespace replay

#endif
