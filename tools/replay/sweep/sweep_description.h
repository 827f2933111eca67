// What a sweep's results are of, written beside them as sweep.txt: the
// number of passes, this folder's shard, the ranking rule, the sample, the
// histories and every varied setting with its values. tradelib-replay
// --merge reads it to check that the shards it joins are parts of one sweep,
// and both a run and a merge show their results from it.
//
//   # tradelib-replay sweep
//   passes = 100
//   shard = 1/4
//   sort = total_net_profit:desc
//   sample = 100, seed 1        (only for a sampled grid)
//   history = data/EURUSD60.csv
//   vary break_window = 3,4,5,6
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_DESCRIPTION_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_DESCRIPTION_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/sweep/sweep_plan.h"

namespace replay {

struct SweepDescription {
    uint64_t passes = 0;
    int shard = 1;
    int shards = 1;
    SweepOrder order;
    std::string sample;  // "N, seed S" for a sampled grid, else empty
    std::string search;  // "genetic, budget N, seed S" for a genetic search, else empty
    std::vector<std::string> histories;
    struct Axis {
        std::string key;
        std::vector<std::string> values;
    };
    std::vector<Axis> axes;
};

SweepDescription describeSweep(const SweepPlan& plan);

// The text of sweep.txt.
std::string descriptionText(const SweepDescription& description);

// A sweep.txt; throws InputError naming `file` and the line that does not read.
SweepDescription readDescription(std::string_view text, const std::string& file);

}  // namespace replay

#endif
