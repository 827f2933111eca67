#include "replay/inputs/line_prices.h"

#include <algorithm>
#include <cmath>

#include "replay/base/plain_text.h"

namespace replay {

namespace {

// Whole periods from `from` to `time`, rounded down, so that a time inside a
// period beyond the history counts with the period's start.
double periodsFrom(int64_t from, int64_t time, int64_t period) {
    return std::floor(static_cast<double>(time - from) / static_cast<double>(period));
}

}  // namespace

LinePrices::LinePrices(const std::vector<Bar>& bars, int64_t periodSeconds, LinePricing pricing)
    : bars_(bars), periodSeconds_(periodSeconds > 0 ? periodSeconds : 1), pricing_(pricing) {}

std::ptrdiff_t LinePrices::holder(int64_t time) const {
    const auto after = std::upper_bound(bars_.begin(), bars_.end(), time, [](int64_t t, const Bar& bar) { return t < bar.time; });
    return (after - bars_.begin()) - 1;
}

double LinePrices::position(int64_t time, std::ptrdiff_t holder, std::size_t current) const {
    if (holder < 0) return periodsFrom(bars_.front().time, time, periodSeconds_);
    // The chart has not yet shown the bar after the holder: the time lies in
    // or after the current bar, where the chart counts by the clock.
    if (static_cast<std::size_t>(holder) < current) return static_cast<double>(holder);
    return static_cast<double>(current) + periodsFrom(bars_[current].time, time, periodSeconds_);
}

double LinePrices::position(int64_t time, std::size_t current) const {
    if (bars_.empty()) return 0.0;
    return position(time, holder(time), std::min(current, bars_.size() - 1));
}

AnchorBars LinePrices::anchorBars(const ChartLine& line) const {
    if (line.type != TL_TR_TYPE_TREND || bars_.empty()) return {};
    return {holder(line.time1), holder(line.time2)};
}

LineAnchors LinePrices::anchors(const ChartLine& line, const AnchorBars& bars, std::size_t current) const {
    if (line.type != TL_TR_TYPE_TREND || bars_.empty()) return {};
    if (pricing_ == LinePricing::time) {
        return {static_cast<double>(line.time1), static_cast<double>(line.time2)};
    }
    current = std::min(current, bars_.size() - 1);
    return {position(line.time1, bars.holder1, current), position(line.time2, bars.holder2, current)};
}

double LinePrices::at(const ChartLine& line, const LineAnchors& anchors, std::size_t bar) const {
    if (line.type != TL_TR_TYPE_TREND) return line.price1;
    // Two anchors on one bar stand one above the other: the line gives its first price.
    if (anchors.position2 == anchors.position1) return line.price1;
    const double rise = line.price2 - line.price1, run = anchors.position2 - anchors.position1;
    if (pricing_ == LinePricing::time) {
        return line.price1 + rise / run * (static_cast<double>(bars_[bar].time) - anchors.position1);
    }
    return line.price1 + rise * (static_cast<double>(bar) - anchors.position1) / run;
}

Warnings linesOutsideHistory(const std::vector<ChartLine>& lines, const LinePrices& prices,
                             const std::vector<Bar>& bars, const std::string& fileName) {
    Warnings warnings;
    if (bars.empty()) return warnings;
    double lowest = bars.front().low, highest = bars.front().high;
    for (const Bar& bar : bars) {
        lowest = std::min(lowest, bar.low);
        highest = std::max(highest, bar.high);
    }
    for (const ChartLine& line : lines) {
        // A line is straight over the bars, so its extremes over the history lie at its ends.
        const double first = prices.at(line, 0), last = prices.at(line, bars.size() - 1);
        const bool above = first > highest && last > highest, below = first < lowest && last < lowest;
        if (!above && !below) continue;
        std::string message;
        appendFormat(message, "line %s lies %s the history's prices (%.5f to %.5f) at every bar: its commands never fire",
                     line.name.c_str(), above ? "above" : "below", lowest, highest);
        warnings.push_back(inputWarning(fileName, line.row, "price", message));
    }
    return warnings;
}

}  // namespace replay
