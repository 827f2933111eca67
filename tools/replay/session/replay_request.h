// What one replay is of, whoever asks for it: the command line, a sweep's
// pass, a fault campaign. The session takes this, not the command line.
#ifndef TRADELIB_REPLAY_SESSION_REPLAY_REQUEST_H
#define TRADELIB_REPLAY_SESSION_REPLAY_REQUEST_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/broker/fault_plan.h"
#include "replay/inputs/history_csv.h"
#include "replay/session/market_bars.h"
#include "replay/session/options.h"

namespace replay {

// A setting given in a place of its own, such as a value a sweep varies:
// `file` and `line` name the place in errors (line 0 for an option).
struct PlacedSetting {
    std::string key;
    std::string value;
    std::string file;
    int line = 0;
};

struct ReplayRequest {
    std::string history;  // MT4 history CSV
    std::string lines;    // chart lines
    // Whether the files were named, or are the bundled ones (which the
    // run's record names without their path).
    bool historyGiven = false;
    bool linesGiven = false;
    std::string settingsFile;           // empty for none
    std::vector<std::string> sets;      // "key=value", after the file
    std::vector<PlacedSetting> placed;  // after the sets
    Period period;
    Duplicates duplicates = Duplicates::kRefuse;
    // A broker that fails: its plan as written and read, and the seed of its dice.
    std::optional<FaultPlan> faults;
    std::string faultsText;
    uint64_t faultsSeed = 1;
    int barWidth = 4;  // pixels a bar takes in the chart
    bool linePrices = false;  // line_prices.csv beside the outputs
    // Where the ticks inside each bar come from, and the finer data they come
    // from: M1 bars or a tick file; the replayed bars written as a .hst file.
    TickModel model = TickModel::chartOhlc;
    std::string ticks;
    std::string exportHst;
    uint64_t monteCarlo = 0;  // runs of a Monte Carlo of the trades, seeded by `seed`
    uint64_t seed = 1;
    bool info = false;
    bool debug = false;
    // The folder the outputs go to, from which the run's record gives the
    // paths of its files; empty: the paths as they were given.
    std::string outputFolder;
};

// The replay the command line asks for.
ReplayRequest replayRequest(const Options& options);

}  // namespace replay

#endif
