// The windows of a walk-forward: stretches of the history on which a grid is
// swept (in-sample), each followed by the stretch its best pass is then
// replayed on (out-of-sample).
//
// `--walk-forward IS:OOS[:STEP]` gives the lengths, each a number of bars
// ("500") or of calendar months ("6m"); STEP, how far each window moves on,
// is OOS unless given, so that the out-of-sample stretches follow each other
// without a gap or an overlap. A stretch of N months runs from its first bar
// to the last bar before the start of the Nth month after the one it starts
// in; the first window starts with the history's first bar, the next ones
// with the first bar of the month STEP, 2 STEP, ... months after the first
// bar's month. A rolling walk-forward moves
// its in-sample stretch on by STEP; an anchored one keeps it starting at the
// first bar and lengthens it by STEP. The windows stop where an out-of-sample
// stretch would start past the last bar; the last one may be cut short by
// the history's end.
#ifndef TRADELIB_REPLAY_SWEEP_WALK_FORWARD_WINDOWS_H
#define TRADELIB_REPLAY_SWEEP_WALK_FORWARD_WINDOWS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"

namespace replay {

// A length of a walk-forward, in bars or in calendar months.
struct WalkLength {
    int64_t count = 0;
    bool months = false;
};

struct WalkForwardPlan {
    WalkLength inSample;
    WalkLength outOfSample;
    WalkLength step;
    bool anchored = false;
};

// "IS:OOS[:STEP]"; throws UsageError naming the option for anything else.
WalkForwardPlan parseWalkForward(const std::string& text, bool anchored);

// One window, by bar index of the history, both ends included.
struct WalkWindow {
    std::size_t inFirst, inLast;
    std::size_t outFirst, outLast;
    bool operator==(const WalkWindow&) const = default;
};

// The windows of `plan` over `bars` (oldest first); none when the history
// holds no whole in-sample stretch with an out-of-sample bar after it.
std::vector<WalkWindow> walkForwardWindows(const std::vector<Bar>& bars, const WalkForwardPlan& plan);

}  // namespace replay

#endif
