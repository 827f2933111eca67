#include "replay/inputs/resample.h"

#include <algorithm>

#include "market/civil_date.h"

namespace replay {

namespace {

using tradelib::floorDiv;
using tradelib::kSecondsPerDay;

constexpr int64_t kWeekSeconds = 7 * kSecondsPerDay;
// 1970.01.01 was a Thursday: Sunday 1970.01.04 opens the weeks.
constexpr int64_t kFirstSunday = 3 * kSecondsPerDay;

}  // namespace

const Timeframe* timeframeNamed(std::string_view name) {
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

}  // namespace replay
