// What the two filters over closed bars (break-and-pullback, reversal) share
// beyond the frame: the search window with its override and bar count test,
// the reset of the last-signal pair, and the messages both write.
#ifndef TRADELIB_FILTERS_BAR_FILTER_H
#define TRADELIB_FILTERS_BAR_FILTER_H

#include <algorithm>
#include <cstdint>

#include "filters/filter_frame.h"

namespace tradelib {

struct BarFilterArgs {
    const void* rates;
    int32_t barCount;
    FilterLineArgs lines;
    const int32_t* settings;
    int32_t* lastTrend;
    int32_t* infoBuffer;
    int32_t infoSize;
    int32_t* debugBuffer;
    int32_t debugSize;
    OrderCmd orderCmd;
    int32_t searchEnd;  // oldest bar shift to search; negative for no limit
};

// Outcome of judging one line: Signal and Error end the line scan.
enum class LineVerdict { Next, Signal, Error };

// One call of a bar filter for one command kind, whose lines are scanned and
// whose distances are signed by the command `direction`. Opening it empties
// both texts' buffers.
class BarFilterRun {
public:
    BarFilterRun(const BarFilterArgs& args, const char* filterName, TrendCommand kind, OrderCmd direction);

    // Settles the search window W (the bars of shift 0 to W - 1 take part)
    // from `window`, narrowed when the search end asks for fewer bars. With
    // fewer bars than W it writes the bar count message and answers false;
    // otherwise it resets the last-signal pair and answers true.
    bool begin(int64_t window);

    const BarSeries& bars() const { return bars_; }
    const FilterLines& lines() const { return lines_; }
    const FilterSettings& settings() const { return settings_; }
    OrderCmd orderCmd() const { return orderCmd_; }
    TrendCommand kind() const { return kind_; }

    // Judges the lines that carry the kind, in scan order, until one signals
    // or fails. Returns -1 after a failure (whose message wrote the debug
    // text); otherwise writes both texts and returns 1 after a signal, else 0.
    template <typename Judge>
    int32_t scanLines(Judge judge) {
        LineVerdict verdict = LineVerdict::Next;
        lines_.scan(direction_, kind_, [&](int32_t index) {
            verdict = judge(index);
            return verdict == LineVerdict::Next ? LineScan::Next : LineScan::Stop;
        });
        return verdict == LineVerdict::Error ? -1 : finish(verdict == LineVerdict::Signal);
    }

    // A line as a search over the bars sees it: the kind's levels on it and
    // the distance under the scan's command, what stays the same along the
    // search worked out once for the line.
    struct Line {
        int32_t index;
        LineLevels levels;
        DirectedDistance dist;
    };
    Line line(int32_t index) const {
        const LineLevels levels = lines_.levels(index, kind_);
        return {index, levels, DirectedDistance(direction_, levels.power())};
    }

    // The end (exclusive) of a line's backward search: the window, and no
    // further than the shifts the line holds prices for.
    int32_t searchEnd(const Line& line) const { return std::min(window_, line.levels.pricedShifts()); }

    TextBuilder& info() { return info_.text(); }
    TextBuilder& debug() { return debug_.text(); }
    void writeInfo() { info_.write(); }

    // A line's level (and limit, for a two-sided line) at shift 1 and how
    // bar 1 closed against them: dClose0 = dist(close, level), r1 =
    // dist(limit, close) or 0 for a one-sided line. When the line ends here,
    // `judged` is false and `verdict` says how: a level of exactly 0 is an
    // error (the invalid level message is written with the debug text), and
    // without a closed bar (one bar at most) nothing is read and the scan
    // goes on.
    struct BarOne {
        bool judged;
        LineVerdict verdict;
        double cmdPrice1;
        double dClose0;
        double r1;
    };
    BarOne judgeBarOne(const Line& line, bool twoSided);
    // Why bar `shift` ends the search of a line without a signal: the line's
    // header, then "bar[<shift>]" and the remark.
    void remark(int32_t index, double cmdPrice1, int32_t shift, const char* remark);
    // The line signals: the set message, and the pair names it.
    void signal(int32_t index);

    // The padded order command name and the kind name, which every message
    // shows side by side.
    const char* cmdText() const { return cmdName(orderCmd_); }
    const char* kindText() const { return trendCommandName(kind_); }

private:
    int32_t finish(bool signalled);

    const char* name_;
    OrderCmd orderCmd_;
    TrendCommand kind_;
    OrderCmd direction_;
    int32_t searchEndShift_;
    BarSeries bars_;
    FilterLines lines_;
    FilterSettings settings_;
    LastTrendPair pair_;
    FilterText info_;
    FilterText debug_;
    int32_t window_ = 0;
};

// Remarks that end a line's search (see BarFilterRun::remark).
inline constexpr const char* kBreakOutOfRange = ": break out of range -- no signal will be triggered!\n";
inline constexpr const char* kPullbackOutOfRange = ": pullback out of range -- no signal will be triggered!\n";
inline constexpr const char* kAlreadyFulfilled =
    " already fulfilled the requirements -- no signal will be triggered!\n";
inline constexpr const char* kClosedOutside =
    ": closed outside of the reversal trendline -- no signal will be triggered!\n";

// _TR_filterTrendClose: 1 when bar 1 is the first close beyond a line's level
// for `kind` after a break (and an optional pullback from its limit) within
// the windows, 0 without, -1 for too few bars or a line without a level.
int32_t filterTrendClose(const BarFilterArgs& args, TrendCommand kind);

// _TR_filterTrendReversal: 1 when bar 1 is the first close beyond a reversal
// line's level after the price came back into the band between the line and
// the level, 0 without, -1 as filterTrendClose.
int32_t filterTrendReversal(const BarFilterArgs& args);

}  // namespace tradelib

#endif
