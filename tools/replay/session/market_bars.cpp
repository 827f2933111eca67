#include "replay/session/market_bars.h"

#include <algorithm>
#include <limits>

#include "replay/base/input_error.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/symbol_inference.h"

namespace replay {

const Timeframe* historyTimeframe(const HistoryFile& history, const std::string& path) {
    if (const std::optional<HistoryName> name = historyName(path)) return findTimeframe(name->timeframe);
    return timeframeOfSteps(history.bars);
}

std::optional<std::vector<Bar>> resampledBars(const HistoryFile& history, const std::string& path, Settings& settings) {
    const Timeframe* own = historyTimeframe(history, path);
    if (own == nullptr) return std::nullopt;
    // Without a setting the bars are of their own timeframe.
    if (settings.sources.count("timeframe") == 0) settings.timeframe = own->name;
    const Timeframe* wanted = findTimeframe(settings.timeframe);
    if (wanted == nullptr || own == wanted) return std::nullopt;
    if (const std::optional<std::string> refusal = resampleRefusal(*own, *wanted)) {
        const auto source = settings.sources.find("timeframe");
        const SettingSource where = source == settings.sources.end() ? SettingSource{"settings", 0} : source->second;
        throw InputError(where.file, where.line, "timeframe", *refusal + " (" + path + ")");
    }
    return resampleBars(history.bars, *wanted);
}

MarketBars periodBars(std::vector<Bar> bars, const std::string& path, const Period& period) {
    const int64_t from = period.from.value_or(std::numeric_limits<int64_t>::min());
    const int64_t to = period.to.value_or(std::numeric_limits<int64_t>::max());
    const auto byTime = [](const Bar& bar, int64_t time) { return bar.time < time; };
    const auto begin = std::lower_bound(bars.begin(), bars.end(), from, byTime);
    const auto end = std::upper_bound(begin, bars.end(), to, [](int64_t time, const Bar& bar) { return time < bar.time; });
    if (begin == end) {
        const std::string span = period.from && period.to ? "from " + formatTime(from) + " to " + formatTime(to)
                                 : period.from             ? "from " + formatTime(from) + " on"
                                                           : "up to " + formatTime(to);
        throw InputError(period.source, 0, "",
                         "no bar of " + path + " lies " + span + " (its bars run from " + formatTime(bars.front().time) +
                             " to " + formatTime(bars.back().time) + ")");
    }
    MarketBars market;
    market.first = static_cast<std::size_t>(begin - bars.begin());
    bars.erase(end, bars.end());
    market.bars = std::move(bars);
    return market;
}

}  // namespace replay
