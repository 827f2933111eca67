#include "replay/inputs/resample.h"

#include <algorithm>
#include <limits>

#include "market/civil_date.h"

namespace replay {

namespace {

using tradelib::floorDiv;
using tradelib::kSecondsPerDay;

constexpr int64_t kWeekSeconds = 7 * kSecondsPerDay;
// 1970.01.01 was a Thursday: Sunday 1970.01.04 opens the weeks.
constexpr int64_t kFirstSunday = 3 * kSecondsPerDay;

}  // namespace

const Timeframe* findTimeframe(std::string_view name) {
    for (const Timeframe& timeframe : timeframes()) {
        if (name == timeframe.name) return &timeframe;
    }
    return nullptr;
}

int64_t barBoundary(int64_t time, const Timeframe& timeframe) {
    if (isMonthly(timeframe)) {
        const tradelib::CivilDate date = tradelib::civilDate(floorDiv(time, kSecondsPerDay));
        return *tradelib::daysFromCivil(date.year, date.month, 1) * kSecondsPerDay;
    }
    const int64_t length = int64_t{timeframe.minutes} * 60;
    if (length == kWeekSeconds) return floorDiv(time - kFirstSunday, kWeekSeconds) * kWeekSeconds + kFirstSunday;
    return floorDiv(time, length) * length;
}

int64_t nextBarBoundary(int64_t boundary, const Timeframe& timeframe) {
    if (isMonthly(timeframe)) {
        const tradelib::CivilDate date = tradelib::civilDate(floorDiv(boundary, kSecondsPerDay));
        const int32_t month = date.month == 12 ? 1 : date.month + 1;
        return *tradelib::daysFromCivil(date.month == 12 ? date.year + 1 : date.year, month, 1) * kSecondsPerDay;
    }
    return boundary + int64_t{timeframe.minutes} * 60;
}

void BarBuilder::add(const Bar& finer) {
    if (!bars_.empty() && finer.time < end_) {
        Bar& bar = bars_.back();
        bar.high = std::max(bar.high, finer.high);
        bar.low = std::min(bar.low, finer.low);
        bar.close = finer.close;
        bar.volume += finer.volume;
        return;
    }
    const int64_t boundary = barBoundary(finer.time, timeframe_);
    bars_.push_back(finer);
    bars_.back().time = boundary;
    end_ = nextBarBoundary(boundary, timeframe_);
}

std::vector<Bar> resampleBars(const std::vector<Bar>& bars, const Timeframe& to) {
    BarBuilder builder(to);
    for (const Bar& bar : bars) builder.add(bar);
    return builder.take();
}

std::optional<std::string> resampleRefusal(const Timeframe& from, const Timeframe& to) {
    if (to.minutes < from.minutes) {
        return std::string(to.name) + " is finer than the history's " + from.name + " bars";
    }
    const int64_t fromLength = int64_t{from.minutes} * 60, toLength = int64_t{to.minutes} * 60;
    // Every month starts on a day boundary, but not on a week's.
    const bool whole = isMonthly(to) ? fromLength <= kSecondsPerDay : toLength % fromLength == 0;
    if (!whole) return std::string(to.name) + " is not a whole number of the history's " + from.name + " bars";
    return std::nullopt;
}

const Timeframe* timeframeOfSteps(const std::vector<Bar>& bars) {
    int64_t shortest = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 1; i < bars.size(); ++i) shortest = std::min(shortest, bars[i].time - bars[i - 1].time);
    for (const Timeframe& timeframe : timeframes()) {
        if (!isMonthly(timeframe) && int64_t{timeframe.minutes} * 60 == shortest) return &timeframe;
    }
    return nullptr;
}

}  // namespace replay
