// The command line of tradelib-replay.
#ifndef TRADELIB_REPLAY_SESSION_OPTIONS_H
#define TRADELIB_REPLAY_SESSION_OPTIONS_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/broker/fault_plan.h"
#include "replay/inputs/history_csv.h"
#include "replay/broker/tick_source.h"

namespace replay {

struct Options {
    std::string history;         // MT4 history CSV
    std::string lines;           // chart lines
    std::string settings;        // settings file, empty for none
    std::vector<std::string> sets;  // "key=value", in order
    std::string out = "out/replay";
    std::string library;         // empty: beside the program
    bool info = false;
    bool debug = false;
    bool showSettings = false;
    bool help = false;
    bool version = false;
    int barWidth = 4;
    bool linePrices = false;  // --line-prices: line_prices.csv beside the outputs
    uint64_t monteCarlo = 0;  // --monte-carlo N: runs of the trades resampled (seeded by --seed)
    // The period of the history to replay, both ends included: from the
    // first second of --from, to the last second of --to (a date is its
    // whole day, a time its minute). Unset ends leave the history's.
    std::optional<int64_t> from;
    std::optional<int64_t> to;
    bool outGiven = false;  // --out was given (a sweep's default folder is another)
    Duplicates duplicates = Duplicates::kRefuse;  // --duplicates: a second bar at a bar's time
    // Where the ticks inside each bar come from (--model), and the finer
    // data they come from (--ticks): M1 bars, or a tick file.
    TickModel model = TickModel::chartOhlc;
    std::string ticks;
    std::string exportHst;  // --export-hst: the replayed bars as a terminal's history file

    // A sweep (--sweep): replays of every combination of the varied settings.
    bool sweep = false;
    std::vector<std::string> histories;   // every --history, in order
    std::vector<std::string> linesFiles;  // every --lines, in order
    std::vector<std::string> periods;     // every --period FROM,TO, in order
    std::vector<std::string> varies;      // every --vary KEY=RANGE, in order
    std::string sweepFile;                // rows KEY = RANGE, empty for none
    std::optional<uint64_t> sample;       // a random sample of the grid of this many passes
    uint64_t seed = 1;                    // the sample's seed
    // --pass K [FOLDER]: replays pass K of the sweep in FOLDER (default out/sweep) in full.
    uint64_t pass = 0;
    std::string passFolder = "out/sweep";
    // The command line as given, which a sweep records so that any pass of it can be replayed.
    std::vector<std::string> arguments;
    std::string walkForward;              // --walk-forward IS:OOS[:STEP], empty for none
    bool anchored = false;                // --anchored: each in-sample stretch starts at the first bar
    bool genetic = false;                 // --search genetic: a seeded genetic search of the grid
    uint64_t budget = 0;                  // --budget N: the passes a genetic search runs
    std::string sort;                     // the statistic the passes are ranked by, [:asc|:desc]
    unsigned jobs = 0;                    // threads; 0: one a core, shared out among --shard's parts (shardJobs)
    int shard = 1;                        // --shard K/N: the K-th of N parts of the passes
    int shards = 1;
    // --merge FOLDER...: joins the results of the shards in these folders.
    bool merge = false;
    std::vector<std::string> mergeFolders;

    // A broker that fails (--faults PLAN): its plan, and the seed of its dice
    // (--faults-seed, else the plan's seed=, else 1).
    std::optional<FaultPlan> faults;
    std::string faultsText;  // as written, to name a seed's run
    uint64_t faultsSeed = 1;
    // --faults-campaign N: replays of seeds faultsSeed to faultsSeed + N - 1,
    // the rules checked on every tick of each.
    uint64_t faultsCampaign = 0;
};

// The threads a sweep runs its passes on by default: one a core, and with
// --shard K/N a part of them, so that N shards started on one machine
// together take its cores once (at least one thread each).
unsigned defaultSweepJobs(unsigned cores, int shards);

// A command line that does not read.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `defaultData` is the folder of the bundled history and example lines.
Options parseOptions(const std::vector<std::string>& arguments, const std::string& defaultData);

std::string usageText();

}  // namespace replay

#endif
