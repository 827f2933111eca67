// A walk-forward (--walk-forward IS:OOS[:STEP], --anchored): for each window
// of the history (walk_forward_windows.h) the sweep's grid is run on the
// in-sample stretch, and its best pass by --sort is replayed on the
// out-of-sample stretch that follows, with every bar before it as look-back.
// The out-of-sample replays are joined into one account: each starts with
// the balance the one before ended with (its orders still open closed at its
// end), their trades make one list and their equity one course, from which
// the statistics are computed. Per window it reports the chosen settings,
// the in-sample and out-of-sample net profit and annualised return, and the
// walk-forward efficiency: the out-of-sample annualised return over the
// in-sample one (none when the in-sample one is not above 0).
//
// A return is annualised linearly: net profit / starting balance x 365.25
// days / the stretch's days (from its first bar's open to its last bar's,
// at least one day).
#ifndef TRADELIB_REPLAY_SWEEP_WALK_FORWARD_H
#define TRADELIB_REPLAY_SWEEP_WALK_FORWARD_H

#include "replay/base/library_api.h"
#include "replay/session/options.h"

namespace replay {

// Runs the walk-forward the options ask for and writes walkforward.json,
// walkforward.html, trades.csv, equity.csv and summary.txt into --out
// (default out/walkforward). Throws InputError or UsageError.
void runWalkForward(const LibraryApi& api, const Options& options);

// A stretch's return per year, linearly, in percent.
double annualisedPercent(double netProfit, double startBalance, int64_t firstTime, int64_t lastTime);

}  // namespace replay

#endif
