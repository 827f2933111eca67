// The frame every trend-line signal filter runs in: the chart's bars, the
// filter settings, the caller's last-signal pairs, the texts handed back, the
// order in which lines are scanned and the distance measured in the direction
// of a command. The filters themselves only add their own decisions.
#ifndef TRADELIB_FILTERS_FILTER_FRAME_H
#define TRADELIB_FILTERS_FILTER_FRAME_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "commands/order_cmd.h"
#include "frame/caller_memory.h"
#include "frame/text_buffer.h"
#include "frame/text_builder.h"
#include "market/market_info.h"
#include "market/numeric.h"
#include "tradelib.h"
#include "trendlines/trend_command.h"
#include "trendlines/trend_core.h"
#include "trendlines/trend_table.h"

namespace tradelib {

// The chart's bars as the terminal hands them over: `count` packed records of
// TL_BAR_BYTES bytes, oldest first, addressed by shift as on the chart (shift
// 0 is the bar still forming, shift 1 the last closed bar). Only bars for
// which has() holds may be read.
class BarSeries {
public:
    BarSeries(const void* rates, int32_t count) : rates_(rates), count_(count) {}

    int32_t count() const { return count_; }
    bool has(int32_t shift) const { return shift >= 0 && shift < count_; }
    double open(int32_t shift) const { return field(shift, TL_BAR_OPEN); }
    double close(int32_t shift) const { return field(shift, TL_BAR_CLOSE); }

private:
    double field(int32_t shift, std::ptrdiff_t offset) const {
        return rates_.load<double>(recordOffset(int64_t{count_} - 1 - shift, TL_BAR_BYTES) + offset);
    }

    ConstCallerBytes rates_;
    int32_t count_;
};

// The filters' integer settings; the elements the header does not name are
// the caller's and never read.
class FilterSettings {
public:
    explicit FilterSettings(const int32_t* settings) : settings_(settings) {}
    int32_t breakWindow() const { return settings_.intElement(TL_FILTER_BREAK_BARS); }
    int32_t pullbackWindow() const { return settings_.intElement(TL_FILTER_PULLBACK_BARS); }
    int32_t reversalWindow() const { return settings_.intElement(TL_FILTER_REVERSAL_BARS); }
    int32_t stopRemoveDistance() const { return settings_.intElement(TL_FILTER_STOP_REMOVE_POINTS); }

private:
    ConstCallerBytes settings_;
};

// The first element of the last-signal pair of an order command's direction
// in the caller's TL_LAST_TREND_INTS ints; -1 for a command without a
// direction.
constexpr std::ptrdiff_t lastTrendPairStart(OrderCmd orderCmd) {
    const int32_t entry = cmdIndex(orderCmd);
    return entry < 0 ? -1 : entry == 0 ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL;
}

// The caller's last-signal pair of an order command's direction: record index
// and command kind, -1 and -1 for none. A command without a direction (a
// pending command, -1 or an invalid value) has no pair: nothing is read or
// written for it.
class LastTrendPair {
public:
    static constexpr int32_t kNone = -1;

    LastTrendPair(int32_t* lastTrend, OrderCmd orderCmd) {
        const std::ptrdiff_t start = lastTrendPairStart(orderCmd);
        if (lastTrend != nullptr && start >= 0) pair_ = CallerBytes(lastTrend + start);
    }

    void set(int32_t index, TrendCommand kind) const {
        if (!pair_) return;
        pair_->setIntElement(TL_LAST_TREND_RECORD, index);
        pair_->setIntElement(TL_LAST_TREND_KIND, kind);
    }
    void reset() const { set(kNone, kNone); }

private:
    std::optional<CallerBytes> pair_;
};

// A text a filter builds and the caller's buffer it goes to. The buffer is
// emptied when the text is opened (a buffer of no elements is never written);
// each write() prints what was added since the last one at the buffer's
// current position.
class FilterText {
public:
    FilterText(int32_t* buffer, int32_t size) : writer_(TextBufferWriter::replacing(buffer, size)) {}
    TextBuilder& text() { return text_; }
    void write() { writer_.flush(text_); }

private:
    TextBufferWriter writer_;
    TextBuilder text_;
};

// The symbol and the caller's lines the filters price.
struct FilterLineArgs {
    int32_t symbolIndex;
    const double* markets;
    const MqlString* strings;
    const double* table;
    int32_t count;  // records in use
};

// The distance from y to x in the direction of a command, rounded at the
// power of the symbol's Digits: x - y for the buy side, y - x for the sell
// side, 0 for any other command.
class DirectedDistance {
public:
    DirectedDistance(OrderCmd direction, double power) : side_(cmdSide(direction)), power_(power) {}

    double operator()(double x, double y) const {
        const double difference = side_ == CmdSide::Buy ? x - y : side_ == CmdSide::Sell ? y - x : 0.0;
        return roundAtPower(difference, power_);
    }

private:
    CmdSide side_;
    double power_;
};

// Whether a line scan goes on with the next line.
enum class LineScan { Next, Stop };

// Levels of the lines that carry a command, at a bar shift, for the symbol.
class FilterLines {
public:
    explicit FilterLines(const FilterLineArgs& args)
        : symbolIndex_(args.symbolIndex),
          markets_(args.markets),
          market_(args.markets, args.symbolIndex),
          strings_(args.strings),
          table_(args.table),
          count_(args.count) {}

    const MarketInfoRow& market() const { return market_; }
    // The chart object name of a line, for the texts.
    const char* name(int32_t index) const { return strings_.name(index); }

    // Visits the records that carry `kind` in the scan order of `direction`
    // (ascending for the buy side, descending for the sell side, none for any
    // other command) until `visit(index)` answers Stop.
    template <typename Visit>
    void scan(OrderCmd direction, TrendCommand kind, Visit visit) const {
        const TrendScan order(direction, count_);
        for (int32_t n = 0; n < order.visits(); ++n) {
            const int32_t index = order.at(n);
            if (!table_.record(index).hasCommand(kind)) continue;
            if (visit(index) == LineScan::Stop) return;
        }
    }

    // The levels of a command kind on a line (the limit is the level at the
    // second value of an entry or reversal command), priced for the symbol.
    LineLevels levels(int32_t index, TrendCommand kind) const {
        return LineLevels(CommandPricing(symbolIndex_, markets_, kind), table_.record(index), kind);
    }
    // The command's level on the line at its distance at one shift.
    double cmdPrice(int32_t index, TrendCommand kind, int32_t shift) const {
        return getTRCmdPrice(symbolIndex_, markets_, table_, index, kind, shift, TL_TR_PARAM_DISTANCE);
    }
    // The command's distance and second value as stored; a value that is no
    // command kind has no parameter cells: 0.
    double distance(int32_t index, TrendCommand kind) const { return param(index, kind, TL_TR_PARAM_DISTANCE); }
    double second(int32_t index, TrendCommand kind) const { return param(index, kind, TL_TR_PARAM_SECOND); }

private:
    double param(int32_t index, TrendCommand kind, int32_t which) const {
        return isTrendCommand(kind) ? table_.record(index).param(kind, which) : 0.0;
    }

    int32_t symbolIndex_;
    const double* markets_;
    MarketInfoRow market_;
    ConstTrendLineStrings strings_;
    ConstTrendLineTable table_;
    int32_t count_;
};

}  // namespace tradelib

#endif
