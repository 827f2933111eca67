// Chart bars made from finer data at the terminal's bar boundaries: a bar
// of M1 to H4 opens at a whole multiple of its minutes since midnight (H4
// at 00:00, 04:00, 08:00 ...), D1 at midnight, W1 on Sunday at midnight and
// MN1 on the 1st of the month at midnight. A bar's time is its boundary,
// as the terminal's are, whenever its first finer bar or tick came; a
// period without data has no bar. A coarse bar opens with its first bar's
// open; its high and low are the highest high and the lowest low, its close
// the last bar's close, its volume their sum.
#ifndef TRADELIB_REPLAY_INPUTS_RESAMPLE_H
#define TRADELIB_REPLAY_INPUTS_RESAMPLE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/timeframes.h"

namespace replay {

// The timeframe named `name` ("H4"); nullptr for a name that is none.
const Timeframe* findTimeframe(std::string_view name);

// The boundary at or before `time` of the bars of `timeframe`.
int64_t barBoundary(int64_t time, const Timeframe& timeframe);
// The boundary after the one at `boundary`.
int64_t nextBarBoundary(int64_t boundary, const Timeframe& timeframe);

// Gathers prices, oldest first, into bars of one timeframe.
class BarBuilder {
public:
    explicit BarBuilder(const Timeframe& timeframe) : timeframe_(timeframe) {}

    // A finer bar, or a tick (open, high, low and close one price, volume 1).
    void add(const Bar& finer);
    // The bars so far, the last one still open to more.
    const std::vector<Bar>& bars() const { return bars_; }
    std::vector<Bar> take() { return std::move(bars_); }

private:
    const Timeframe& timeframe_;
    std::vector<Bar> bars_;
    int64_t end_ = 0;  // the boundary the last bar ends at
};

// The bars of `to` made of `bars` (of a shorter timeframe): the first open,
// the highest high, the lowest low, the last close and the volumes added up.
std::vector<Bar> resampleBars(const std::vector<Bar>& bars, const Timeframe& to);

// Why bars of `from` cannot be made into bars of `to`: `to` is finer, or
// not a whole number of `from` bars (W1 into MN1); nullopt when they can.
std::optional<std::string> resampleRefusal(const Timeframe& from, const Timeframe& to);

// The timeframe whose length is the shortest step between two bars, which
// a whole history of that timeframe shows; nullptr when no step is one.
const Timeframe* timeframeOfSteps(const std::vector<Bar>& bars);

}  // namespace replay

#endif
