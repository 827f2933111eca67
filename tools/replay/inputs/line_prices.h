// Where a chart line lies at each bar of a history.
//
// The terminal draws a chart's bars side by side: a weekend or a missing hour
// takes no room. A trend line is straight across those bar positions, and its
// price at a bar (what ObjectGetValueByShift gives an Expert Advisor) is the
// straight line through its anchors' positions, extended beyond them. An
// anchor stands at the bar that holds its time, the last bar that opens at or
// before it; before the first bar or past the last one the chart has, it goes
// on in whole periods of its timeframe. The chart has the bars up to the one
// now forming, so an anchor still ahead of it is placed by the clock, and
// moves to its bar once the bars after it have come: a line whose anchor lies
// beyond a coming weekend tilts when the weekend has passed. With
// LinePricing::time a line is straight in time instead.
#ifndef TRADELIB_REPLAY_INPUTS_LINE_PRICES_H
#define TRADELIB_REPLAY_INPUTS_LINE_PRICES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"

namespace replay {

// A trend line's anchors as positions on the chart, placed once.
struct LineAnchors {
    double position1 = 0.0;
    double position2 = 0.0;
};

// The history bars that hold a trend line's anchor times (-1 before the
// first bar), found once: from them the anchors' positions on the chart at
// any bar cost no search.
struct AnchorBars {
    std::ptrdiff_t holder1 = 0;
    std::ptrdiff_t holder2 = 0;
};

class LinePrices {
public:
    // `bars` must outlive the prices; `periodSeconds` is the timeframe's.
    LinePrices(const std::vector<Bar>& bars, int64_t periodSeconds, LinePricing pricing);

    // The chart position of `time` while the chart has bars 0 to `current`:
    // the index of the bar that holds it.
    double position(int64_t time, std::size_t current) const;
    AnchorBars anchorBars(const ChartLine& line) const;
    // A line's anchors on that chart; on the chart of the whole history
    // without `current`.
    LineAnchors anchors(const ChartLine& line, const AnchorBars& bars, std::size_t current) const;
    LineAnchors anchors(const ChartLine& line, std::size_t current) const {
        return anchors(line, anchorBars(line), current);
    }
    LineAnchors anchors(const ChartLine& line) const { return anchors(line, bars_.size() - 1); }

    // The line's price at bar `bar` of the history.
    double at(const ChartLine& line, const LineAnchors& anchors, std::size_t bar) const;
    double at(const ChartLine& line, std::size_t bar) const { return at(line, anchors(line), bar); }

private:
    std::ptrdiff_t holder(int64_t time) const;
    double position(int64_t time, std::ptrdiff_t holder, std::size_t current) const;

    const std::vector<Bar>& bars_;
    int64_t periodSeconds_;
    LinePricing pricing_;
};

// A warning for each line that lies above the history's highest high or
// below its lowest low at every bar of `bars` (those `prices` works on): its
// commands can never fire.
Warnings linesOutsideHistory(const std::vector<ChartLine>& lines, const LinePrices& prices,
                             const std::vector<Bar>& bars, const std::string& fileName);

}  // namespace replay

#endif
