// A sweep as the command line and the sweep file describe it: the grid of
// histories and varied settings, the passes drawn of it, this run's shard
// and the rule that ranks the passes.
//
// A sweep file holds rows "KEY = RANGE", each as --vary takes it; blank rows
// and rows that start with '#' are skipped. Its settings vary before those
// of --vary, in the order of the rows.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_PLAN_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_PLAN_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/session/options.h"
#include "replay/session/replay_request.h"
#include "replay/sweep/sweep_grid.h"

namespace replay {

// How the passes are ranked: by one figure of summary.json, the best first;
// a failed pass after every one that ran; of equal figures, the lower pass
// number first.
struct SweepOrder {
    std::string key = "total_net_profit";
    bool descending = true;
};

// The rule of "KEY", "KEY:asc" or "KEY:desc"; an empty text is the default.
// Without a direction, the drawdowns and the counts and shares of losing
// trades rank lowest first and every other figure highest first. Throws
// UsageError for a key that is no number of summary.json.
SweepOrder sweepOrder(const std::string& text);

// "KEY:asc" or "KEY:desc".
std::string orderText(const SweepOrder& order);

// The most passes a sweep runs: every pass's results are kept until they
// are ranked.
inline constexpr uint64_t kMostPasses = 100000000;

struct SweepPlan {
    SweepGrid grid;
    SweepOrder order;
    std::optional<uint64_t> sample;
    uint64_t seed = 1;
    // A genetic search: `passes` grows as its generations are bred, up to the budget.
    bool genetic = false;
    uint64_t budget = 0;
    std::vector<uint64_t> passes;  // the grid index of each pass, by pass number - 1
    int shard = 1;
    int shards = 1;
};

// The axes of a sweep file. Throws InputError naming the file and line of an
// unknown key or a range that does not read.
std::vector<SweepAxis> readSweepFile(const std::string& path);

// The plan of the sweep the options ask for. Throws UsageError for an
// option that does not read (an unknown key of --vary among them) and
// InputError for a sweep file that does not.
SweepPlan planSweep(const Options& options);

// The period of a market, named in errors after the --period that gave it,
// else after --from and --to.
Period marketPeriod(const Options& options, const SweepMarket& market);

// The replay of one pass: the options' (settings file, --set, the texts and
// the chart asked for), on the history, lines and period of its market, with
// its varied settings after the --set options, each named by its --vary or
// sweep file row.
ReplayRequest passRequest(const Options& options, const SweepPlan& plan, uint64_t pass);

}  // namespace replay

#endif
