// The Expert Advisor's filter memory: per-direction filter results and the
// filter cache, each keyed by a flag, and the per-indicator value histories.
//
// A direction entry is the command's per-side index: BUY 0, SELL 1. Any other
// command, pending commands and -1 included, has no entry, and the caller's
// array is neither read nor written on its account. Flag on (non-zero) selects
// slot 0, flag off slot 1.
//
// Each view is read-only or writable by the constness of its element type.
#ifndef TRADELIB_RECORDS_FILTER_RECORDS_H
#define TRADELIB_RECORDS_FILTER_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "commands/order_cmd.h"
#include "frame/raw_memory.h"

namespace tradelib {

// Slot of a per-flag pair: a true flag selects slot 0, a false flag slot 1.
constexpr int32_t flagSlot(int32_t flag) { return flag != 0 ? 0 : 1; }

// Whether a filter of `filterType` is to be applied given the combined outcome
// `value` so far.
bool filterActive(int32_t value, int32_t filterType, int32_t flag);

// Folds one filter outcome into the combined outcome `state` (-1: not yet
// set); true when the combination lets the signal through.
bool foldFilterOutcome(int32_t& state, int32_t value, int32_t flag);

// One direction's record of the filter-result pair: 11 cells of 8 bytes, BUY
// in cells 0..10 and SELL in 11..21. Times, values and the start type are raw
// 32-bit integers in the first 4 bytes of their cells; the other 4 bytes are
// never touched. The start prices are doubles.
template <typename Byte>
class FilterResultRecordView {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, unsigned char>);
    static constexpr bool kWritable = !std::is_const_v<Byte>;
    using Storage = std::conditional_t<kWritable, void, const void>;

public:
    static constexpr std::ptrdiff_t kCells = 11;
    static constexpr std::ptrdiff_t kCellBytes = 8;
    enum Cell : std::ptrdiff_t {
        // Cells 0 and 5 are the caller's.
        kTimeFlagOff = 1,
        kValueFlagOff = 2,
        kTimeFlagOn = 3,
        kValueFlagOn = 4,
        kStartType = 6,
        kStartOpen = 7,
        kStartStopLoss = 8,
        kStartTakeProfit = 9,
        kStartTakeProfit2 = 10,
    };

    // The record of the command's direction, or nothing.
    static std::optional<FilterResultRecordView> of(Storage* records, OrderCmd cmd) {
        const int32_t entry = cmdIndex(cmd);
        if (entry < 0) return std::nullopt;
        return FilterResultRecordView(static_cast<Byte*>(records) + entry * kCells * kCellBytes);
    }

    int32_t time(int32_t flag) const { return loadInt32(flag != 0 ? kTimeFlagOn : kTimeFlagOff); }
    int32_t value(int32_t flag) const { return loadInt32(flag != 0 ? kValueFlagOn : kValueFlagOff); }
    int32_t startType() const { return loadInt32(kStartType); }
    double startOpen() const { return loadDouble(kStartOpen); }
    double startStopLoss() const { return loadDouble(kStartStopLoss); }
    double startTakeProfit() const { return loadDouble(kStartTakeProfit); }
    double startTakeProfit2() const { return loadDouble(kStartTakeProfit2); }

    void setTime(int32_t flag, int32_t time) const
        requires kWritable
    {
        storeInt32(flag != 0 ? kTimeFlagOn : kTimeFlagOff, time);
    }
    void setValue(int32_t flag, int32_t value) const
        requires kWritable
    {
        storeInt32(flag != 0 ? kValueFlagOn : kValueFlagOff, value);
    }

private:
    explicit FilterResultRecordView(Byte* cells) : cells_(cells) {}

    int32_t loadInt32(Cell cell) const {
        int32_t value;
        std::memcpy(&value, cells_ + cell * kCellBytes, sizeof value);
        return value;
    }
    double loadDouble(Cell cell) const {
        double value;
        std::memcpy(&value, cells_ + cell * kCellBytes, sizeof value);
        return value;
    }
    void storeInt32(Cell cell, int32_t value) const
        requires kWritable
    {
        std::memcpy(cells_ + cell * kCellBytes, &value, sizeof value);
    }

    Byte* cells_;
};

using FilterResultRecord = FilterResultRecordView<unsigned char>;
using ConstFilterResultRecord = FilterResultRecordView<const unsigned char>;

// One direction's entry of the 9-integer filter cache: element 0 is the
// caller's; times at 1 + 2 * entry + slot, values at 5 + 2 * entry + slot.
template <typename Int>
class FilterCacheEntryView {
    static_assert(std::is_same_v<std::remove_const_t<Int>, int32_t>);
    static constexpr bool kWritable = !std::is_const_v<Int>;

public:
    static constexpr std::ptrdiff_t kElements = 9;
    static constexpr std::ptrdiff_t kFirstTime = 1;
    static constexpr std::ptrdiff_t kFirstValue = 5;

    // The entry of the command's direction, or nothing.
    static std::optional<FilterCacheEntryView> of(Int* cache, OrderCmd cmd) {
        const int32_t entry = cmdIndex(cmd);
        if (entry < 0) return std::nullopt;
        return FilterCacheEntryView(cache, entry);
    }

    int32_t time(int32_t flag) const { return loadInt32At(cache_, element(kFirstTime, flag)); }
    int32_t value(int32_t flag) const { return loadInt32At(cache_, element(kFirstValue, flag)); }

    void setTime(int32_t flag, int32_t time) const
        requires kWritable
    {
        storeInt32At(cache_, element(kFirstTime, flag), time);
    }
    void setValue(int32_t flag, int32_t value) const
        requires kWritable
    {
        storeInt32At(cache_, element(kFirstValue, flag), value);
    }

private:
    FilterCacheEntryView(Int* cache, int32_t entry) : cache_(cache), entry_(entry) {}

    std::ptrdiff_t element(std::ptrdiff_t first, int32_t flag) const { return first + 2 * entry_ + flagSlot(flag); }

    Int* cache_;
    int32_t entry_;
};

using FilterCacheEntry = FilterCacheEntryView<int32_t>;
using ConstFilterCacheEntry = FilterCacheEntryView<const int32_t>;

// Stores `time` under the flag unless it is already there; true when it
// changed. The same rule for filter results and the filter cache.
template <typename Entry>
bool replaceTime(const Entry& entry, int32_t flag, int32_t time) {
    if (entry.time(flag) == time) return false;
    entry.setTime(flag, time);
    return true;
}

// One indicator's row of 80 doubles: element 0 the current bar, 1 the bar
// before, and so on.
template <typename Real>
class IndicatorRowView {
    static_assert(std::is_same_v<std::remove_const_t<Real>, double>);
    static constexpr bool kWritable = !std::is_const_v<Real>;

public:
    static constexpr std::ptrdiff_t kWidth = 80;

    IndicatorRowView(Real* buffers, int32_t indicator) : row_(buffers + indicator * kWidth) {}

    double at(int32_t element) const { return loadDoubleAt(row_, element); }

    void set(int32_t element, double value) const
        requires kWritable
    {
        storeDoubleAt(row_, element, value);
    }

    // Elements 1..78 move up to 2..79 in one overlapping move: the old last
    // element is lost, elements 0 and 1 keep their values.
    void shift() const
        requires kWritable
    {
        std::memmove(row_ + 2, row_ + 1, (kWidth - 2) * sizeof(double));
    }

private:
    Real* row_;
};

using IndicatorRow = IndicatorRowView<double>;
using ConstIndicatorRow = IndicatorRowView<const double>;

}  // namespace tradelib

#endif
