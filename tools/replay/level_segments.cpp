#include "replay/level_segments.h"

#include <algorithm>
#include <limits>

namespace replay {

namespace {

// A piece grows from its anchor while one slope keeps every value within the
// tolerance: each new value narrows the range of slopes that still do.
class PieceBuilder {
public:
    PieceBuilder(const std::vector<Bar>& bars, double tolerance) : bars_(bars), tolerance_(tolerance) {}

    void start(std::size_t bar, double value) {
        first_ = last_ = bar;
        anchor_ = value;
        low_ = -std::numeric_limits<double>::infinity();
        high_ = std::numeric_limits<double>::infinity();
    }

    // Takes the value of `bar` into the piece; false when no slope fits it too.
    bool extend(std::size_t bar, double value) {
        const double span = elapsed(bar);
        const double low = std::max(low_, (value - anchor_ - tolerance_) / span);
        const double high = std::min(high_, (value - anchor_ + tolerance_) / span);
        if (low > high) return false;
        low_ = low;
        high_ = high;
        last_ = bar;
        return true;
    }

    LevelSegment piece() const {
        if (last_ == first_) return LevelSegment{first_, last_, anchor_, anchor_};
        // Flat where flat fits, so that a level on a horizontal line stays exactly level.
        const double slope = low_ <= 0.0 && high_ >= 0.0 ? 0.0 : (low_ + high_) / 2.0;
        return LevelSegment{first_, last_, anchor_, anchor_ + slope * elapsed(last_)};
    }

private:
    double elapsed(std::size_t bar) const { return static_cast<double>(bars_[bar].time - bars_[first_].time); }

    const std::vector<Bar>& bars_;
    double tolerance_;
    std::size_t first_ = 0, last_ = 0;
    double anchor_ = 0.0, low_ = 0.0, high_ = 0.0;
};

}  // namespace

std::vector<LevelSegment> levelSegments(const std::vector<double>& values, const std::vector<Bar>& bars,
                                        double tolerance) {
    std::vector<LevelSegment> pieces;
    PieceBuilder builder(bars, tolerance);
    bool open = false;
    for (std::size_t i = 0; i < values.size() && i < bars.size(); ++i) {
        if (values[i] == 0.0) {
            if (open) pieces.push_back(builder.piece());
            open = false;
        } else if (!open || !builder.extend(i, values[i])) {
            if (open) pieces.push_back(builder.piece());
            builder.start(i, values[i]);
            open = true;
        }
    }
    if (open) pieces.push_back(builder.piece());
    return pieces;
}

double segmentValueAt(const LevelSegment& segment, const std::vector<Bar>& bars, int64_t time) {
    if (segment.last == segment.first) return segment.from;
    const double span = static_cast<double>(bars[segment.last].time - bars[segment.first].time);
    return segment.from + (segment.to - segment.from) * static_cast<double>(time - bars[segment.first].time) / span;
}

}  // namespace replay
