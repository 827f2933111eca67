// The bars one replay holds: the history's, gathered into the timeframe in
// effect where it is coarser than the file's, up to the end of the period;
// the bars before the period's start are the trader's look-back.
#ifndef TRADELIB_REPLAY_SESSION_MARKET_BARS_H
#define TRADELIB_REPLAY_SESSION_MARKET_BARS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/timeframes.h"

namespace replay {

// A period of a history, both ends included; an unset end is the history's.
struct Period {
    std::optional<int64_t> from;
    std::optional<int64_t> to;
    std::string source;  // what gave it, for errors: "option --from", "option --period \"...\""
};

struct MarketBars {
    std::vector<Bar> bars;  // the look-back, then the period
    std::size_t first = 0;  // the period's first bar
};

// The timeframe of the history's own bars: its file's name's, else the
// shortest step between its bars'; nullptr when neither tells.
const Timeframe* historyTimeframe(const HistoryFile& history, const std::string& path);

// The history's bars gathered into settings.timeframe; nullopt when they are
// of that timeframe already (or the file's is unknown). Without a timeframe
// setting, the file's own becomes the setting's value. Throws
// InputError under the timeframe setting's place for a timeframe finer than
// the file's or not a whole number of its bars.
std::optional<std::vector<Bar>> resampledBars(const HistoryFile& history, const std::string& path, Settings& settings);

// `bars` (of the history at `path`) up to the period's end, the period's
// first bar marked. Throws InputError under period.source for a period that
// holds no bar.
MarketBars periodBars(std::vector<Bar> bars, const std::string& path, const Period& period);

}  // namespace replay

#endif
