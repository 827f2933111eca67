// The reversal filter: bar 1 closes beyond a reversal line's command level
// for the first time after the price came back into the band between the
// line and the level, and before that had been beyond the level, all within
// the reversal window; a close through the line itself cancels the signal.
#include "filters/bar_filter.h"
#include "frame/formatter.h"

namespace tradelib {

namespace {

class Reversal {
public:
    explicit Reversal(const BarFilterArgs& args)
        : run_(args, "_TR_filterTrendReversal", groupKind(TrendGroup::Reversal, args.orderCmd), args.orderCmd) {}

    int32_t run() {
        if (!run_.begin(int64_t{1} + run_.settings().reversalWindow())) return -1;
        return run_.scanLines([this](int32_t index) { return judge(index); });
    }

private:
    LineVerdict judge(int32_t index) {
        const BarFilterRun::Line line = run_.line(index);
        const bool twoSided = line.levels.second() > 0.0;
        const BarFilterRun::BarOne bar1 = run_.judgeBarOne(line, twoSided);
        if (!bar1.judged) return bar1.verdict;
        if (!(bar1.dClose0 >= 0.0 && bar1.r1 >= 0.0)) return LineVerdict::Next;
        const double cmdPrice1 = bar1.cmdPrice1;

        const BarSeries& bars = run_.bars();
        const LineLevels& levels = line.levels;
        const DirectedDistance& dist = line.dist;
        bool touched = false;
        bool fulfilled = false;
        const int32_t end = run_.searchEnd(line);
        for (int32_t shift = 2; shift < end; ++shift) {
            const double open = bars.open(shift);
            const double close = bars.close(shift);
            const double level = levels.level(shift);
            const double b = dist(close, level);
            const double r = twoSided ? dist(levels.limit(shift), close) : 0.0;
            if (dist(close, levels.linePrice(shift)) < 0.0) {
                // Closed through the line itself, on its far side.
                if (!fulfilled) run_.remark(index, cmdPrice1, shift, kClosedOutside);
                return LineVerdict::Next;
            }
            if (!touched) {
                if (b >= 0.0 && r >= 0.0) {
                    fulfilled = true;  // beyond the level, within the limit
                } else if (r < 0.0) {
                    return LineVerdict::Next;  // beyond the limit
                } else {
                    touched = true;  // back in the band between the line and the level
                }
                continue;
            }
            // After the touch the start bar opens and closes strictly beyond
            // the level; the limit no longer counts.
            if (!(dist(open, level) > 0.0 && b > 0.0)) continue;
            if (fulfilled) {
                run_.remark(index, cmdPrice1, shift, kAlreadyFulfilled);
                return LineVerdict::Next;
            }
            run_.signal(index);
            appendFormatted(run_.debug(),
                            " --- debug: _TR_filterTrendReversal(): %s%s  |  trendline=%s at %.5f  |  "
                            "reversalStart=bar[%d]  |  open=%.5f | dClose0=%.5f\n",
                            run_.cmdText(), run_.kindText(), run_.lines().name(index), cmdPrice1, shift, open,
                            bar1.dClose0);
            return LineVerdict::Signal;
        }
        return LineVerdict::Next;
    }

    BarFilterRun run_;
};

}  // namespace

int32_t filterTrendReversal(const BarFilterArgs& args) { return Reversal(args).run(); }

}  // namespace tradelib
