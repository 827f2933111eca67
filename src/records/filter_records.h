// The Expert Advisor's filter memory: per-direction filter results and the
// filter cache, each keyed by a flag, and the per-indicator value histories.
//
// A direction entry is the command's per-side index: BUY 0, SELL 1. Any other
// command, pending commands and -1 included, has no entry, and the caller's
// array is neither read nor written on its account. Flag on (non-zero) selects
// slot 0, flag off slot 1 (flagSlot).
//
#ifndef TRADELIB_RECORDS_FILTER_RECORDS_H
#define TRADELIB_RECORDS_FILTER_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "commands/order_cmd.h"
#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

// Whether a filter of `filterType` is to be applied given the combined outcome
// `value` so far.
bool filterActive(int32_t value, int32_t filterType, int32_t flag);

// Folds one filter outcome into the combined outcome `state` (-1: not yet
// set); true when the combination lets the signal through.
bool foldFilterOutcome(int32_t& state, int32_t value, int32_t flag);

// One direction's record of the filter-result pair: TL_FILTER_RESULT_RECORD
// cells, BUY's from TL_FILTER_RESULT_BUY on and SELL's from
// TL_FILTER_RESULT_SELL on. Times, values and the start type are raw 32-bit
// integers in the first 4 bytes of their cells; the other 4 bytes are never
// touched. The start prices are doubles.
template <typename Byte>
class FilterResultRecordView {
    using Memory = CallerMemory<Byte>;

public:
    enum Cell : std::ptrdiff_t {
        // The cells not listed are the caller's.
        kTimeFlagOff = TL_FILTER_RESULT_TIME_OFF,
        kValueFlagOff = TL_FILTER_RESULT_VALUE_OFF,
        kTimeFlagOn = TL_FILTER_RESULT_TIME_ON,
        kValueFlagOn = TL_FILTER_RESULT_VALUE_ON,
        kStartType = TL_FILTER_RESULT_START_TYPE,
        kStartOpen = TL_FILTER_RESULT_START_OPEN,
        kStartStopLoss = TL_FILTER_RESULT_START_SL,
        kStartTakeProfit = TL_FILTER_RESULT_START_TP,
        kStartTakeProfit2 = TL_FILTER_RESULT_START_TP2,
    };
    static_assert(kStartTakeProfit2 < TL_FILTER_RESULT_RECORD);
    static_assert(TL_FILTER_RESULT_BUY + TL_FILTER_RESULT_RECORD == TL_FILTER_RESULT_SELL);

    // The record of the command's direction, or nothing.
    static std::optional<FilterResultRecordView> of(typename Memory::Storage* records, OrderCmd cmd) {
        const int32_t entry = cmdIndex(cmd);
        if (entry < 0) return std::nullopt;
        const std::ptrdiff_t first = entry == 0 ? TL_FILTER_RESULT_BUY : TL_FILTER_RESULT_SELL;
        return FilterResultRecordView(Memory(records).from(first * kCellBytes));
    }

    int32_t time(int32_t flag) const { return cells_.intCell(flag != 0 ? kTimeFlagOn : kTimeFlagOff); }
    int32_t value(int32_t flag) const { return cells_.intCell(flag != 0 ? kValueFlagOn : kValueFlagOff); }
    int32_t startType() const { return cells_.intCell(kStartType); }
    double startOpen() const { return cells_.doubleCell(kStartOpen); }
    double startStopLoss() const { return cells_.doubleCell(kStartStopLoss); }
    double startTakeProfit() const { return cells_.doubleCell(kStartTakeProfit); }
    double startTakeProfit2() const { return cells_.doubleCell(kStartTakeProfit2); }

    void setTime(int32_t flag, int32_t time) const
        requires Memory::kWritable
    {
        cells_.setIntCell(flag != 0 ? kTimeFlagOn : kTimeFlagOff, time);
    }
    void setValue(int32_t flag, int32_t value) const
        requires Memory::kWritable
    {
        cells_.setIntCell(flag != 0 ? kValueFlagOn : kValueFlagOff, value);
    }

private:
    explicit FilterResultRecordView(Memory cells) : cells_(cells) {}

    Memory cells_;
};

using FilterResultRecord = FilterResultRecordView<unsigned char>;
using ConstFilterResultRecord = FilterResultRecordView<const unsigned char>;

// One direction's entry of the filter cache (TL_FILTER_CACHE_INTS ints): the
// elements not named in the header are the caller's. Each direction keeps a
// pair of times and a pair of values, flag on first.
template <typename Byte>
class FilterCacheEntryView {
    using Memory = CallerMemory<Byte>;

public:
    static constexpr std::ptrdiff_t kFirstTime = TL_FILTER_CACHE_BUY_TIME_ON;
    static constexpr std::ptrdiff_t kFirstValue = TL_FILTER_CACHE_BUY_VALUE_ON;
    static_assert(TL_FILTER_CACHE_BUY_TIME_OFF == kFirstTime + 1 && TL_FILTER_CACHE_SELL_TIME_ON == kFirstTime + 2 &&
                  TL_FILTER_CACHE_SELL_TIME_OFF == kFirstTime + 3);
    static_assert(TL_FILTER_CACHE_BUY_VALUE_OFF == kFirstValue + 1 && TL_FILTER_CACHE_SELL_VALUE_ON == kFirstValue + 2 &&
                  TL_FILTER_CACHE_SELL_VALUE_OFF == kFirstValue + 3 && TL_FILTER_CACHE_SELL_VALUE_OFF < TL_FILTER_CACHE_INTS);

    // The entry of the command's direction, or nothing.
    static std::optional<FilterCacheEntryView> of(typename Memory::Storage* cache, OrderCmd cmd) {
        const int32_t entry = cmdIndex(cmd);
        if (entry < 0) return std::nullopt;
        return FilterCacheEntryView(Memory(cache), entry);
    }

    int32_t time(int32_t flag) const { return cache_.intElement(element(kFirstTime, flag)); }
    int32_t value(int32_t flag) const { return cache_.intElement(element(kFirstValue, flag)); }

    void setTime(int32_t flag, int32_t time) const
        requires Memory::kWritable
    {
        cache_.setIntElement(element(kFirstTime, flag), time);
    }
    void setValue(int32_t flag, int32_t value) const
        requires Memory::kWritable
    {
        cache_.setIntElement(element(kFirstValue, flag), value);
    }

private:
    FilterCacheEntryView(Memory cache, int32_t entry) : cache_(cache), entry_(entry) {}

    std::ptrdiff_t element(std::ptrdiff_t first, int32_t flag) const { return first + 2 * entry_ + flagSlot(flag); }

    Memory cache_;
    int32_t entry_;
};

using FilterCacheEntry = FilterCacheEntryView<unsigned char>;
using ConstFilterCacheEntry = FilterCacheEntryView<const unsigned char>;

// Stores `time` under the flag unless it is already there; true when it
// changed. The same rule for filter results and the filter cache.
template <typename Entry>
bool replaceTime(const Entry& entry, int32_t flag, int32_t time) {
    if (entry.time(flag) == time) return false;
    entry.setTime(flag, time);
    return true;
}

// One indicator's row of TL_IND_VALUES doubles: element 0 the current bar, 1
// the bar before, and so on.
template <typename Byte>
class IndicatorRowView {
    using Memory = CallerMemory<Byte>;

public:
    static constexpr std::ptrdiff_t kWidth = TL_IND_VALUES;

    IndicatorRowView(typename Memory::Storage* buffers, int32_t indicator)
        : row_(Memory(buffers).from(recordOffset(indicator, kWidth * kCellBytes))) {}

    double at(int32_t element) const { return row_.doubleCell(element); }

    void set(int32_t element, double value) const
        requires Memory::kWritable
    {
        row_.setDoubleCell(element, value);
    }

    // Elements 1 to kWidth - 2 move up by one in one overlapping move: the old
    // last element is lost, elements 0 and 1 keep their values.
    void shift() const
        requires Memory::kWritable
    {
        row_.move(2 * kCellBytes, 1 * kCellBytes, (kWidth - 2) * kCellBytes);
    }

private:
    Memory row_;
};

using IndicatorRow = IndicatorRowView<unsigned char>;
using ConstIndicatorRow = IndicatorRowView<const unsigned char>;

}  // namespace tradelib

#endif
