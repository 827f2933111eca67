#include "filters/bar_filter.h"

#include <algorithm>

#include "frame/formatter.h"

namespace tradelib {

namespace {

// The window is settled in 64 bits, so that no sum of settings overflows; a
// message shows it as the nearest int.
int shown(int64_t window) { return static_cast<int>(std::clamp<int64_t>(window, INT32_MIN, INT32_MAX)); }

}  // namespace

BarFilterRun::BarFilterRun(const BarFilterArgs& args, const char* filterName, TrendCommand kind, OrderCmd direction)
    : name_(filterName),
      orderCmd_(args.orderCmd),
      kind_(kind),
      direction_(direction),
      searchEndShift_(args.searchEnd),
      bars_(args.rates, args.barCount),
      lines_(args.lines),
      settings_(args.settings),
      pair_(args.lastTrend, args.orderCmd),
      info_(args.infoBuffer, args.infoSize),
      debug_(args.debugBuffer, args.debugSize) {}

bool BarFilterRun::begin(int64_t window) {
    if (searchEndShift_ >= 0 && int64_t{searchEndShift_} + 1 < window) {
        window = int64_t{searchEndShift_} + 1;
        appendFormatted(debug(), " --- debug: %s(): %s%s search end override: %d\n", name_, cmdText(), kindText(),
                        shown(window));
    }
    if (window > bars_.count()) {
        appendFormatted(debug(), " --- debug: %s(): Bar count too low! Expected at least: %d\n", name_, shown(window));
        debug_.write();
        return false;
    }
    // At most the bar count now; a window below 3 searches no bar at all,
    // however far below it lies.
    window_ = static_cast<int32_t>(std::max<int64_t>(window, 0));
    pair_.reset();
    return true;
}

BarFilterRun::BarOne BarFilterRun::judgeBarOne(const Line& line, bool twoSided) {
    const double cmdPrice1 = line.levels.level(1);
    const double cmdLimit1 = twoSided ? line.levels.limit(1) : 0.0;
    if (cmdPrice1 == 0.0 || (twoSided && cmdLimit1 == 0.0)) {
        appendFormatted(debug(), "ERROR: %s(): invalid cmdPrice/cmdLimit value: %s = %.5f/%.5f\n", name_,
                        lines_.name(line.index), cmdPrice1, cmdLimit1);
        debug_.write();
        return {false, LineVerdict::Error, cmdPrice1, 0.0, 0.0};
    }
    if (!bars_.has(1)) return {false, LineVerdict::Next, cmdPrice1, 0.0, 0.0};
    const double close1 = bars_.close(1);
    return {true, LineVerdict::Next, cmdPrice1, line.dist(close1, cmdPrice1),
            twoSided ? line.dist(cmdLimit1, close1) : 0.0};
}

void BarFilterRun::remark(int32_t index, double cmdPrice1, int32_t shift, const char* remark) {
    appendFormatted(debug(), " --- debug: %s(): %s%s  |  trendline=%s at %.5f\nbar[%d]%s", name_, cmdText(), kindText(),
                    lines_.name(index), cmdPrice1, shift, remark);
}

void BarFilterRun::signal(int32_t index) {
    appendFormatted(debug(), " --- debug: %s(): _TR_aLastTrend SET: %d. (%s) %s%s\n", name_, index, lines_.name(index),
                    cmdText(), kindText());
    pair_.set(index, kind_);
}

int32_t BarFilterRun::finish(bool signalled) {
    info_.write();
    debug_.write();
    return signalled ? 1 : 0;
}

}  // namespace tradelib
