// A history's bars gathered into the terminal's coarser timeframes (M5, M15,
// M30, H1, H4, D1, W1, MN1), so that a chart of any length can show the whole
// history in few candles and the detail where it is zoomed in. Level 0 is
// the history itself; each further level holds buckets of a longer
// timeframe, and is kept only when it has markedly fewer bars than the level
// before it. A bucket's bar opens at the bucket's start, as the terminal
// times a bar of that timeframe: its open is the first history bar's open,
// its close the last one's, its high and low the extremes between.
#ifndef TRADELIB_REPLAY_OUTPUTS_BAR_PYRAMID_H
#define TRADELIB_REPLAY_OUTPUTS_BAR_PYRAMID_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/outputs/bucket_starts.h"

namespace replay {

// A week starts on Sunday 00:00; the length 0 stands for a calendar month.
inline constexpr int64_t kMonthBucket = 0;

// The start of the bucket of `seconds` (or of a month) that holds `time`,
// and the start of the next one.
int64_t bucketStart(int64_t time, int64_t seconds);
int64_t bucketEnd(int64_t time, int64_t seconds);

// A level keeps where each of its bars starts in the history, not the bars:
// a bar is gathered from its history bars when it is asked for.
struct BarLevel {
    std::string name;  // "H4"; level 0 is named by its usual step, such as "H1"
    int64_t seconds;   // the bucket's length (kMonthBucket for MN1); level 0: its usual step
    BucketStarts first;  // the history index of each bar's first history bar; empty for level 0
};

class BarPyramid {
public:
    // Keeps a reference to `history`, which must outlive the pyramid and not be empty.
    explicit BarPyramid(const std::vector<Bar>& history);

    std::size_t levels() const { return levels_.size(); }
    const BarLevel& level(std::size_t level) const { return levels_[level]; }
    std::size_t size(std::size_t level) const;
    // Bar `index` of `level`, gathered from its history bars.
    Bar bar(std::size_t level, std::size_t index) const;
    // The history bars that bar `index` of `level` gathers: first to last.
    std::size_t firstBar(std::size_t level, std::size_t index) const;
    std::size_t lastBar(std::size_t level, std::size_t index) const;
    // The bar of `level` that holds history bar `historyIndex`.
    std::size_t indexOf(std::size_t level, std::size_t historyIndex) const;

private:
    const std::vector<Bar>& history_;
    std::vector<BarLevel> levels_;
};

}  // namespace replay

#endif
