#include "replay/results/level_segments.h"

#include <algorithm>
#include <limits>

namespace replay {

// A piece grows from its anchor while one slope keeps every value within the
// tolerance: each new value narrows the range of slopes that still do.
void LevelPieces::start(std::size_t bar, double value) {
    open_ = true;
    first_ = last_ = bar;
    anchor_ = value;
    low_ = -std::numeric_limits<double>::infinity();
    high_ = std::numeric_limits<double>::infinity();
}

bool LevelPieces::extend(std::size_t bar, double value) {
    const double span = elapsed(bar);
    const double low = std::max(low_, (value - anchor_ - tolerance_) / span);
    const double high = std::min(high_, (value - anchor_ + tolerance_) / span);
    if (low > high) return false;
    low_ = low;
    high_ = high;
    last_ = bar;
    return true;
}

LevelSegment LevelPieces::piece() const {
    if (last_ == first_) return LevelSegment{first_, last_, anchor_, anchor_};
    // Flat where flat fits, so that a level on a horizontal line stays exactly level.
    const double slope = low_ <= 0.0 && high_ >= 0.0 ? 0.0 : (low_ + high_) / 2.0;
    return LevelSegment{first_, last_, anchor_, anchor_ + slope * elapsed(last_)};
}

void LevelPieces::add(std::size_t bar, double value) {
    if (bar >= bars_.size()) return;
    // A value equal to the anchor always fits a piece whose slopes still
    // hold 0, and of a run of them the last narrows the slopes most: only
    // the last of the run is taken in, when the run ends.
    if (open_ && value == anchor_ && low_ <= 0.0 && high_ >= 0.0) {
        flat_ = bar;
        return;
    }
    settle();
    if (value == 0.0) {
        if (open_) closed_.push_back(piece());
        open_ = false;
    } else if (!open_ || !extend(bar, value)) {
        if (open_) closed_.push_back(piece());
        start(bar, value);
    }
}

void LevelPieces::settle() {
    if (flat_ == kNoBar) return;
    extend(flat_, anchor_);
    flat_ = kNoBar;
}

std::vector<LevelSegment> LevelPieces::pieces() {
    settle();
    std::vector<LevelSegment> all = closed_.vector();
    if (open_) all.push_back(piece());
    return all;
}

SpillList<LevelSegment> LevelPieces::finish() {
    settle();
    if (open_) closed_.push_back(piece());
    open_ = false;
    return std::move(closed_);
}

std::vector<LevelSegment> levelSegments(const std::vector<double>& values, const std::vector<Bar>& bars,
                                        double tolerance) {
    LevelPieces pieces(bars, tolerance);
    for (std::size_t i = 0; i < values.size() && i < bars.size(); ++i) pieces.add(i, values[i]);
    return pieces.pieces();
}

double segmentValueAt(const LevelSegment& segment, const std::vector<Bar>& bars, int64_t time) {
    if (segment.last == segment.first) return segment.from;
    const double span = static_cast<double>(bars[segment.last].time - bars[segment.first].time);
    return segment.from + (segment.to - segment.from) * static_cast<double>(time - bars[segment.first].time) / span;
}

}  // namespace replay
