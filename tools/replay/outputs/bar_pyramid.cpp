#include "replay/outputs/bar_pyramid.h"

#include <algorithm>
#include <map>

#include "market/civil_date.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/timeframes.h"

namespace replay {

namespace {

using tradelib::floorDiv;
using tradelib::kSecondsPerDay;

// A timeframe's bucket length.
int64_t bucketSeconds(const Timeframe& timeframe) {
    return isMonthly(timeframe) ? kMonthBucket : int64_t{timeframe.minutes} * 60;
}

// The shortest month, below which a step is finer than a month.
constexpr int64_t kShortestMonth = 28 * kSecondsPerDay;

// The terminal's timeframe whose buckets are `seconds` long; nullptr for none.
const Timeframe* timeframeOfBucket(int64_t seconds) {
    for (const Timeframe& timeframe : timeframes()) {
        if (bucketSeconds(timeframe) == seconds) return &timeframe;
    }
    return nullptr;
}

// The step between bars that occurs most often.
int64_t usualStep(const std::vector<Bar>& history) {
    std::map<int64_t, std::size_t> counts;
    for (std::size_t i = 1; i < history.size(); ++i) ++counts[history[i].time - history[i - 1].time];
    int64_t step = 60;
    std::size_t most = 0;
    for (const auto& [length, count] : counts) {
        if (count > most) {
            most = count;
            step = length;
        }
    }
    return step;
}

std::string stepName(int64_t seconds) {
    for (const Timeframe& timeframe : timeframes()) {
        if (bucketSeconds(timeframe) == seconds) return timeframe.name;
    }
    std::string name;
    if (seconds % kSecondsPerDay == 0) {
        appendFormat(name, "D%lld", static_cast<long long>(seconds / kSecondsPerDay));
    } else if (seconds % 3600 == 0) {
        appendFormat(name, "H%lld", static_cast<long long>(seconds / 3600));
    } else if (seconds % 60 == 0) {
        appendFormat(name, "M%lld", static_cast<long long>(seconds / 60));
    } else {
        appendFormat(name, "S%lld", static_cast<long long>(seconds));
    }
    return name;
}

// Where each bucket of the timeframe starts in the history.
BarLevel gather(const std::vector<Bar>& history, const Timeframe& timeframe) {
    const int64_t seconds = bucketSeconds(timeframe);
    BarLevel level{timeframe.name, seconds, {}};
    int64_t current = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const int64_t start = bucketStart(history[i].time, seconds);
        if (!level.first.empty() && start == current) continue;
        current = start;
        level.first.push(static_cast<uint32_t>(i));  // a history holds at most kMaxBars bars
    }
    level.first.shrinkToFit();
    return level;
}

}  // namespace

// A timeframe's buckets open at the terminal's bar boundaries (inputs/resample).
int64_t bucketStart(int64_t time, int64_t seconds) {
    if (const Timeframe* timeframe = timeframeOfBucket(seconds)) return barBoundary(time, *timeframe);
    return floorDiv(time, seconds) * seconds;
}

int64_t bucketEnd(int64_t time, int64_t seconds) {
    if (const Timeframe* timeframe = timeframeOfBucket(seconds)) {
        return nextBarBoundary(barBoundary(time, *timeframe), *timeframe);
    }
    return bucketStart(time, seconds) + seconds;
}

BarPyramid::BarPyramid(const std::vector<Bar>& history) : history_(history) {
    const int64_t step = usualStep(history);
    levels_.push_back(BarLevel{stepName(step), step, {}});
    for (const Timeframe& timeframe : timeframes()) {
        const bool coarser = isMonthly(timeframe) ? step < kShortestMonth : bucketSeconds(timeframe) > step;
        if (!coarser) continue;
        BarLevel level = gather(history, timeframe);
        // A level earns its place by a third fewer bars than the one before it.
        if (level.first.size() * 3 > size(levels_.size() - 1) * 2) continue;
        levels_.push_back(std::move(level));
    }
}

std::size_t BarPyramid::size(std::size_t level) const {
    return level == 0 ? history_.size() : levels_[level].first.size();
}

// A bucket's bar opens at the bucket's start with its first bar's open,
// closes with its last bar's close, and spans their extremes.
Bar BarPyramid::bar(std::size_t level, std::size_t index) const {
    if (level == 0) return history_[index];
    const std::size_t from = firstBar(level, index), to = lastBar(level, index);
    const Bar& opening = history_[from];
    Bar bucket{bucketStart(opening.time, levels_[level].seconds), opening.open, opening.high, opening.low,
               opening.close, opening.volume};
    for (std::size_t i = from + 1; i <= to; ++i) {
        const Bar& bar = history_[i];
        bucket.high = std::max(bucket.high, bar.high);
        bucket.low = std::min(bucket.low, bar.low);
        bucket.close = bar.close;
        bucket.volume += bar.volume;
    }
    return bucket;
}

std::size_t BarPyramid::firstBar(std::size_t level, std::size_t index) const {
    return level == 0 ? index : levels_[level].first[index];
}

std::size_t BarPyramid::lastBar(std::size_t level, std::size_t index) const {
    if (level == 0) return index;
    const BucketStarts& first = levels_[level].first;
    return index + 1 < first.size() ? first[index + 1] - std::size_t{1} : history_.size() - 1;
}

std::size_t BarPyramid::indexOf(std::size_t level, std::size_t historyIndex) const {
    if (level == 0) return historyIndex;
    return levels_[level].first.countAtOrBelow(historyIndex) - 1;
}

}  // namespace replay
