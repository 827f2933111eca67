// A fault campaign: the same replay under a failing broker for many seeds
// of its dice, on every core, each checked on every tick for the rules that
// must hold whatever the broker, the server and the user's hands do.
#ifndef TRADELIB_REPLAY_SWEEP_FAULT_CAMPAIGN_H
#define TRADELIB_REPLAY_SWEEP_FAULT_CAMPAIGN_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/session/options.h"

namespace replay {

// A seed whose replay broke a rule, or stopped with an error.
struct BrokenSeed {
    uint64_t seed;
    std::string what;  // the first rule it broke, or the error
};

struct CampaignResult {
    uint64_t seeds = 0;
    std::vector<BrokenSeed> broken;  // by seed
};

// Replays options.faultsCampaign seeds from options.faultsSeed on
// options.jobs threads (0: one a core).
CampaignResult runFaultCampaign(const LibraryApi& api, const Options& options);

// The command line that replays `seed` alone, with the plan as given.
std::string seedCommand(const Options& options, uint64_t seed);

}  // namespace replay

#endif
