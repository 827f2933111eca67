// A command level of one line over a replay, as the outputs draw it: the
// straight pieces that reproduce it bar by bar (for the report, which draws
// it at any zoom), and its exact values at the bars the chart draws. Built as
// the replay goes, so that a track's memory grows with its pieces and the
// chart's width, not with the history's bars.
#ifndef TRADELIB_REPLAY_RESULTS_LEVEL_TRACK_H
#define TRADELIB_REPLAY_RESULTS_LEVEL_TRACK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/results/level_samples.h"
#include "replay/results/level_segments.h"

namespace replay {

struct LevelTrack {
    int32_t line;
    int32_t kind;
    SpillList<LevelSegment> segments;  // within half a point of the level on every bar
    LevelSamples samples;                // the level at each bar the chart draws (0 where none)
};

// Takes a level bar by bar.
class LevelTrackBuilder {
public:
    // `chartBars` (ascending history indexes) are the bars whose values the
    // chart draws; `point` and `digits` are the symbol's. Keeps references to
    // `bars` and `chartBars`, which must outlive the builder. The pieces go
    // to `file` as they close (LevelPieces).
    LevelTrackBuilder(int32_t line, int32_t kind, const std::vector<Bar>& bars, double point, int32_t digits,
                      const std::vector<std::size_t>& chartBars, std::shared_ptr<SpillFile> file = nullptr);

    // The level at the next bar, `bar` (0 where there is none); bars come
    // in order, none left out.
    void add(std::size_t bar, double value);

    int32_t line() const { return line_; }
    int32_t kind() const { return kind_; }
    // The track; call once, after the last bar.
    LevelTrack track();

private:
    int32_t line_;
    int32_t kind_;
    LevelPieces pieces_;
    LevelSamples samples_;
    const std::vector<std::size_t>& chartBars_;
    std::size_t nextChartBar_ = 0;  // the index in chartBars_ of the next bar to keep
};

// The track of a level given for every bar of `bars`.
LevelTrack levelTrackOf(int32_t line, int32_t kind, const std::vector<double>& values, const std::vector<Bar>& bars,
                        double point, int32_t digits, const std::vector<std::size_t>& chartBars);

}  // namespace replay

#endif
