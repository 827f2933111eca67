// Bars of one timeframe gathered into a coarser one at the terminal's
// boundaries: every timeframe up to D1 from midnight in steps of its length
// (H4 at 00:00, 04:00, 08:00, ...), W1 from Sunday 00:00, MN1 from the 1st of
// the month. A coarse bar opens at its boundary, whatever its first bar's
// time, with that bar's open; its high and low are the highest high and the
// lowest low, its close the last bar's close, its volume their sum.
#ifndef TRADELIB_REPLAY_INPUTS_RESAMPLE_H
#define TRADELIB_REPLAY_INPUTS_RESAMPLE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/timeframes.h"

namespace replay {

// The timeframe named `name` ("H4"); nullptr for none.
const Timeframe* findTimeframe(const std::string& name);

// The open time of the bar of `timeframe` that holds `time`.
int64_t periodStart(int64_t time, const Timeframe& timeframe);

// Why bars of `from` cannot be made into bars of `to`: `to` is finer, or
// not a whole number of `from` bars (W1 into MN1); nullopt when they can.
std::optional<std::string> resampleRefusal(const Timeframe& from, const Timeframe& to);

// The bars gathered into `to` (the bars ascending in time).
std::vector<Bar> resampleBars(const std::vector<Bar>& bars, const Timeframe& to);

// The timeframe whose length is the shortest step between two bars, which
// a whole history of that timeframe shows; nullptr when no step is one.
const Timeframe* timeframeOfSteps(const std::vector<Bar>& bars);

}  // namespace replay

#endif
