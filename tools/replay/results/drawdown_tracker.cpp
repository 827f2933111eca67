#include "replay/results/drawdown_tracker.h"

#include <algorithm>

#include "replay/results/money.h"

namespace replay {

void DrawdownTracker::mark(double equity) {
    peak_ = std::max(peak_, equity);
    const double fall = cents(peak_ - equity);
    const double percent = fall / peak_ * 100.0;
    if (fall > drawdowns_.maximal) {
        drawdowns_.maximal = fall;
        drawdowns_.maximalPercent = percent;
    }
    if (percent > drawdowns_.relativePercent) {
        drawdowns_.relativePercent = percent;
        drawdowns_.relative = fall;
    }
    if (equity < drawdowns_.lowestEquity) {
        drawdowns_.lowestEquity = equity;
        drawdowns_.absolute = cents(std::max(0.0, deposit_ - equity));
    }
}

}  // namespace replay
