// A value per bar (a command level, 0 where there is none) as the straight
// pieces in time that reproduce it: a level on a horizontal line is one flat
// piece for as long as it lasts, a level on a trend line one sloped piece,
// however many bars they span. A chart then draws a level at any bar, or at
// any bucket of bars, from a few numbers.
#ifndef TRADELIB_REPLAY_LEVEL_SEGMENTS_H
#define TRADELIB_REPLAY_LEVEL_SEGMENTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/history_csv.h"

namespace replay {

// The value runs from `from` at bar `first` to `to` at bar `last`, straight
// in time in between.
struct LevelSegment {
    std::size_t first;
    std::size_t last;
    double from;
    double to;
};

// The pieces of `values` (one per bar of `bars`) within `tolerance` of every
// non-zero value; a zero value lies in none. Each piece starts exactly at
// its first value.
std::vector<LevelSegment> levelSegments(const std::vector<double>& values, const std::vector<Bar>& bars,
                                        double tolerance);

// The value of a piece at `time`, within the piece's bars.
double segmentValueAt(const LevelSegment& segment, const std::vector<Bar>& bars, int64_t time);

}  // namespace replay

#endif
