// The drawdowns of an equity sampled one value after another, as the tester
// reports them: the largest fall from a peak in money and in percent of the
// peak, and how far the equity fell below the deposit. The peak starts at
// the deposit, which is above 0.
#ifndef TRADELIB_REPLAY_RESULTS_DRAWDOWN_TRACKER_H
#define TRADELIB_REPLAY_RESULTS_DRAWDOWN_TRACKER_H

#include "replay/results/replay_result.h"

namespace replay {

class DrawdownTracker {
public:
    explicit DrawdownTracker(double deposit) : deposit_(deposit), peak_(deposit) { drawdowns_.lowestEquity = deposit; }

    // Takes the next sample of the equity (in cents).
    void mark(double equity);

    const Drawdowns& drawdowns() const { return drawdowns_; }

private:
    double deposit_;
    double peak_;
    Drawdowns drawdowns_;
};

}  // namespace replay

#endif
