// tradelib-replay --sweep and --merge: a sweep's passes run and ranked, and
// the results of its shards joined.
//
// A sweep's folder (--out, default out/sweep) holds sweep.csv (one row a
// pass, in rank order), sweep.html, sweep.txt (what the results are of) and
// best/, the full replay of the best pass. A shard's folder holds the same
// for its passes; the merge of all shards' folders holds what one run of the
// whole sweep leaves, byte for byte.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_COMMAND_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_COMMAND_H

#include "replay/base/library_api.h"
#include "replay/session/options.h"

namespace replay {

// Runs the sweep's passes of this shard on --jobs threads, writes the
// results and replays the best pass in full. Throws UsageError or InputError
// before any pass runs for a sweep that does not read.
void runSweep(const LibraryApi& api, const Options& options);

// Joins the results in options.mergeFolders, which must be every shard of
// one sweep, once each. Throws InputError saying which folder is amiss.
void mergeSweep(const Options& options);

}  // namespace replay

#endif
