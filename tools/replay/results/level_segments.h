// A value per bar (a command level, 0 where there is none) as the straight
// pieces in time that reproduce it: a level on a horizontal line is one flat
// piece for as long as it lasts, a level on a trend line one sloped piece,
// however many bars they span. A chart then draws a level at any bar, or at
// any bucket of bars, from a few numbers.
#ifndef TRADELIB_REPLAY_RESULTS_LEVEL_SEGMENTS_H
#define TRADELIB_REPLAY_RESULTS_LEVEL_SEGMENTS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "replay/base/spill_list.h"
#include "replay/inputs/history_csv.h"

namespace replay {

// The value runs from `from` at bar `first` to `to` at bar `last`, straight
// in time in between.
struct LevelSegment {
    std::size_t first;
    std::size_t last;
    double from;
    double to;
};

// The pieces of a level given bar by bar, built as the values come: each
// piece lies within `tolerance` of every non-zero value it spans; a zero
// value lies in none. Each piece starts exactly at its first value.
class LevelPieces {
public:
    // Keeps a reference to `bars`, which must outlive the pieces. The pieces
    // closed go to `file` a small block at a time (to a file of their own
    // without one), so that many levels share one file.
    LevelPieces(const std::vector<Bar>& bars, double tolerance, std::shared_ptr<SpillFile> file = nullptr)
        : bars_(bars), tolerance_(tolerance), closed_(kBlockBytes, std::move(file)) {}

    // The value of the next bar, `bar`; bars come in order, none left out.
    void add(std::size_t bar, double value);

    // The pieces so far, the one still growing included.
    std::vector<LevelSegment> pieces();

    // Every piece, the one still growing included; the pieces are then empty.
    SpillList<LevelSegment> finish();

private:
    void start(std::size_t bar, double value);
    // Takes the value of `bar` into the open piece; false when no slope fits it too.
    bool extend(std::size_t bar, double value);
    LevelSegment piece() const;
    // Takes in the last of a run of values equal to the anchor.
    void settle();
    double elapsed(std::size_t bar) const { return static_cast<double>(bars_[bar].time - bars_[first_].time); }

    const std::vector<Bar>& bars_;
    double tolerance_;
    static constexpr std::size_t kBlockBytes = 512;
    SpillList<LevelSegment> closed_;
    bool open_ = false;
    std::size_t first_ = 0, last_ = 0;
    // The open piece's first value and the range of slopes that still fit it.
    double anchor_ = 0.0, low_ = 0.0, high_ = 0.0;
    static constexpr std::size_t kNoBar = static_cast<std::size_t>(-1);
    std::size_t flat_ = kNoBar;  // the last bar of a run equal to the anchor not yet taken in
};

// The pieces of `values` (one per bar of `bars`), as LevelPieces builds them.
std::vector<LevelSegment> levelSegments(const std::vector<double>& values, const std::vector<Bar>& bars,
                                        double tolerance);

// The value of a piece at `time`, within the piece's bars.
double segmentValueAt(const LevelSegment& segment, const std::vector<Bar>& bars, int64_t time);

}  // namespace replay

#endif
