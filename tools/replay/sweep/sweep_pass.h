// Any pass of a finished sweep, replayed in full (--pass K FOLDER). A sweep
// records its command line beside its results (sweep-arguments.txt: the
// folder it ran in, then one argument a line); the pass is planned again from
// it, its settings those of its row in sweep.csv, and replayed with every
// output into FOLDER/pass-K (or --out).
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_PASS_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_PASS_H

#include <string>

#include "replay/base/library_api.h"
#include "replay/session/options.h"

namespace replay {

inline constexpr const char* kSweepArgumentsFile = "sweep-arguments.txt";

// The text of sweep-arguments.txt for the sweep `options` ask for.
std::string sweepArgumentsText(const Options& options);

// Replays pass options.pass of the sweep in options.passFolder. Throws
// InputError naming the folder's file that is missing or does not read, or
// a pass the sweep does not hold.
// `defaultData` is the folder of the bundled history and lines, as for parseOptions.
void replaySweepPass(const LibraryApi& api, const Options& options, const std::string& defaultData);

}  // namespace replay

#endif
