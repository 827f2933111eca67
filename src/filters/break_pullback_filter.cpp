// The break-and-pullback filter: bar 1 closes beyond a line's command level
// for the first time after the price was on the near side of the line within
// the break window, optionally after an overshoot beyond the command's limit
// that has been pulled back from within the pullback window.
#include "filters/bar_filter.h"
#include "frame/formatter.h"

namespace tradelib {

namespace {

// A stop-loss on close is judged as a break against the position.
OrderCmd scanCommand(OrderCmd orderCmd, bool isCloseSL) { return isCloseSL ? cmdOpposite(orderCmd) : orderCmd; }

class BreakAndPullback {
public:
    BreakAndPullback(const BarFilterArgs& args, TrendCommand kind)
        : isAdd_(kind == groupKind(TrendGroup::Add, args.orderCmd)),
          isCloseSL_(kind == groupKind(TrendGroup::CloseSL, args.orderCmd)),
          run_(args, "_TR_filterTrendClose", kind, scanCommand(args.orderCmd, isCloseSL_)) {}

    int32_t run() {
        const FilterSettings& settings = run_.settings();
        if (!run_.begin(int64_t{1} + settings.breakWindow() + settings.pullbackWindow())) return -1;
        return run_.scanLines([this](int32_t index) { return judge(index); });
    }

private:
    LineVerdict judge(int32_t index) {
        const BarFilterRun::Line line = run_.line(index);
        // Additions and stop-losses on close never have a limit.
        const bool twoSided = !isCloseSL_ && !isAdd_ && line.levels.second() > 0.0;
        const BarFilterRun::BarOne bar1 = run_.judgeBarOne(line, twoSided);
        if (!bar1.judged) return bar1.verdict;
        if (bar1.dClose0 < 0.0) return LineVerdict::Next;  // not broken at bar 1
        if (bar1.r1 < 0.0) {
            appendFormatted(run_.info(), "%s break beyound limit! Waiting for a pullback during the next %d bars.\n",
                            run_.lines().name(index), run_.settings().pullbackWindow());
            run_.writeInfo();
            return LineVerdict::Next;
        }
        return searchBreakStart(line, twoSided, bar1);
    }

    // Bar 1 closed inside the zone from the level to the limit (beyond the
    // level for a one-sided line): walks back from bar 2 for the bar where
    // the break started.
    LineVerdict searchBreakStart(const BarFilterRun::Line& line, bool twoSided, const BarFilterRun::BarOne& bar1) {
        const FilterSettings& settings = run_.settings();
        const int32_t breakWindow = settings.breakWindow();
        const int32_t pullbackWindow = settings.pullbackWindow();
        const BarSeries& bars = run_.bars();
        const LineLevels& levels = line.levels;
        const DirectedDistance& dist = line.dist;
        int32_t pullback = 0;
        bool fulfilled = false;
        const int32_t end = run_.searchEnd(line);
        for (int32_t shift = 2; shift < end; ++shift) {
            const double close = bars.close(shift);
            const double b = dist(close, levels.level(shift));
            const double r = twoSided ? dist(levels.limit(shift), close) : 0.0;
            if (b >= 0.0 && r >= 0.0) {
                fulfilled = true;  // this bar too closed inside the zone
                continue;
            }
            const int32_t reference = pullback != 0 ? pullback : 1;
            if (shift - reference > breakWindow) {
                if (!fulfilled) run_.remark(line.index, bar1.cmdPrice1, shift, kBreakOutOfRange);
                return LineVerdict::Next;
            }
            if (twoSided && r < 0.0) {
                // An overshoot beyond the limit.
                if (shift - 1 > pullbackWindow) {
                    if (!fulfilled) run_.remark(line.index, bar1.cmdPrice1, shift, kPullbackOutOfRange);
                    return LineVerdict::Next;
                }
                pullback = shift;
                continue;
            }
            // The bar closed short of the level; unless the line is a
            // stop-loss on close, it must lie wholly on the near side of the
            // line itself.
            if (!isCloseSL_) {
                const double linePrice = levels.linePrice(shift);
                if (!(dist(linePrice, bars.open(shift)) > 0.0 && dist(linePrice, close) > 0.0)) continue;
            }
            if (fulfilled) {
                // The break was complete before bar 1.
                if (!isCloseSL_) run_.remark(line.index, bar1.cmdPrice1, shift, kAlreadyFulfilled);
                return LineVerdict::Next;
            }
            run_.signal(line.index);
            appendFormatted(
                run_.debug(),
                " --- debug: _TR_filterTrendClose(): %s%s  |  trendline=%s at %.5f  |  breakStart=bar[%d] | "
                "pullback=bar[%d]  |  open=%.5f | dClose0=%.5f\n",
                run_.cmdText(), run_.kindText(), run_.lines().name(line.index), bar1.cmdPrice1, shift, pullback,
                bars.open(shift), bar1.dClose0);
            return LineVerdict::Signal;
        }
        return LineVerdict::Next;
    }

    bool isAdd_;
    bool isCloseSL_;
    BarFilterRun run_;
};

}  // namespace

int32_t filterTrendClose(const BarFilterArgs& args, TrendCommand kind) { return BreakAndPullback(args, kind).run(); }

}  // namespace tradelib
