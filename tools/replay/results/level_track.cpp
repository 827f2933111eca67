#include "replay/results/level_track.h"

namespace replay {

LevelTrackBuilder::LevelTrackBuilder(int32_t line, int32_t kind, const std::vector<Bar>& bars, double point,
                                     int32_t digits, const std::vector<std::size_t>& chartBars,
                                     std::shared_ptr<SpillFile> file)
    : line_(line), kind_(kind), pieces_(bars, point / 2.0, std::move(file)), samples_(digits), chartBars_(chartBars) {}

void LevelTrackBuilder::add(std::size_t bar, double value) {
    pieces_.add(bar, value);
    while (nextChartBar_ < chartBars_.size() && chartBars_[nextChartBar_] <= bar) {
        if (chartBars_[nextChartBar_] == bar) samples_.push(value);
        ++nextChartBar_;
    }
}

LevelTrack LevelTrackBuilder::track() {
    samples_.shrinkToFit();
    return LevelTrack{line_, kind_, pieces_.finish(), std::move(samples_)};
}

LevelTrack levelTrackOf(int32_t line, int32_t kind, const std::vector<double>& values, const std::vector<Bar>& bars,
                        double point, int32_t digits, const std::vector<std::size_t>& chartBars) {
    LevelTrackBuilder builder(line, kind, bars, point, digits, chartBars);
    for (std::size_t bar = 0; bar < values.size() && bar < bars.size(); ++bar) builder.add(bar, values[bar]);
    return builder.track();
}

}  // namespace replay
