#include "replay/inputs/resample.h"

#include <algorithm>
#include <limits>

#include "market/civil_date.h"

namespace replay {

namespace {

constexpr int64_t kDay = tradelib::kSecondsPerDay;
constexpr int64_t kWeek = 7 * kDay;
// 1970.01.01 was a Thursday: weeks start 4 days after a Sunday boundary.
constexpr int64_t kSundayOffset = 4 * kDay;

int64_t lengthSeconds(const Timeframe& timeframe) { return int64_t{timeframe.minutes} * 60; }

}  // namespace

const Timeframe* findTimeframe(const std::string& name) {
    for (const Timeframe& timeframe : timeframes()) {
        if (name == timeframe.name) return &timeframe;
    }
    return nullptr;
}

int64_t periodStart(int64_t time, const Timeframe& timeframe) {
    if (isMonthly(timeframe)) {
        const tradelib::CivilDate date = tradelib::civilDate(tradelib::floorDiv(time, kDay));
        return *tradelib::daysFromCivil(date.year, date.month, 1) * kDay;
    }
    if (lengthSeconds(timeframe) == kWeek) {
        return tradelib::floorDiv(time + kSundayOffset, kWeek) * kWeek - kSundayOffset;
    }
    const int64_t length = lengthSeconds(timeframe);
    return tradelib::floorDiv(time, length) * length;
}

std::optional<std::string> resampleRefusal(const Timeframe& from, const Timeframe& to) {
    if (to.minutes < from.minutes) {
        return std::string(to.name) + " is finer than the history's " + from.name + " bars";
    }
    // Every month starts on a day boundary, but not on a week's.
    const bool whole = isMonthly(to) ? lengthSeconds(from) <= kDay : lengthSeconds(to) % lengthSeconds(from) == 0;
    if (!whole) return std::string(to.name) + " is not a whole number of the history's " + from.name + " bars";
    return std::nullopt;
}

std::vector<Bar> resampleBars(const std::vector<Bar>& bars, const Timeframe& to) {
    std::vector<Bar> coarse;
    for (const Bar& bar : bars) {
        const int64_t start = periodStart(bar.time, to);
        if (coarse.empty() || coarse.back().time != start) {
            coarse.push_back(Bar{start, bar.open, bar.high, bar.low, bar.close, bar.volume});
            continue;
        }
        Bar& into = coarse.back();
        into.high = std::max(into.high, bar.high);
        into.low = std::min(into.low, bar.low);
        into.close = bar.close;
        into.volume += bar.volume;
    }
    return coarse;
}

const Timeframe* timeframeOfSteps(const std::vector<Bar>& bars) {
    int64_t shortest = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 1; i < bars.size(); ++i) shortest = std::min(shortest, bars[i].time - bars[i - 1].time);
    for (const Timeframe& timeframe : timeframes()) {
        if (!isMonthly(timeframe) && lengthSeconds(timeframe) == shortest) return &timeframe;
    }
    return nullptr;
}

}  // namespace replay
