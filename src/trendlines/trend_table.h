// The Expert Advisor's trend-line storage, seen through typed views:
//
//  - TrendLineTable: TL_TR_RECORDS records of TL_TR_RECORD doubles;
//  - TrendLineRecord: one record: type, command set, the anchors of the chart
//    object, a (distance, second value) pair per command kind and the line's
//    price at bar shifts 0 to TL_TR_PRICE_SHIFTS - 1;
//  - TrendLineStrings: the parallel string array of TL_TR_STRING_COLUMNS
//    strings a row, name and description of each row's chart object.
//
// Records from the count of used ones on are all zero when the table is kept
// by the editors below, so a scan that has no count stops at the first record
// whose type is 0 or less. The views are built on CallerMemory: a view of
// read-only storage has no setters.
#ifndef TRADELIB_TRENDLINES_TREND_TABLE_H
#define TRADELIB_TRENDLINES_TREND_TABLE_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/caller_memory.h"
#include "frame/caller_string.h"
#include "frame/whole_number.h"
#include "tradelib.h"
#include "trendlines/trend_command.h"

namespace tradelib {

inline constexpr int32_t kTrendLineRecords = TL_TR_RECORDS;
inline constexpr int32_t kTrendLinePrices = TL_TR_PRICE_SHIFTS;

// Chart object types a record can hold.
inline constexpr int32_t kHorizontalLine = TL_TR_TYPE_HLINE;
inline constexpr int32_t kTrendLine = TL_TR_TYPE_TREND;

template <typename Byte>
class TrendLineRecordView {
    using Memory = CallerMemory<Byte>;

public:
    static constexpr std::ptrdiff_t kWidth = TL_TR_RECORD;
    static constexpr std::ptrdiff_t kBytes = kWidth * kCellBytes;
    enum Field : std::ptrdiff_t {
        kType = TL_TR_TYPE,
        kCommands = TL_TR_COMMANDS,
        kTime1 = TL_TR_TIME1,
        kPrice1 = TL_TR_PRICE1,
        kTime2 = TL_TR_TIME2,
        kPrice2 = TL_TR_PRICE2,
    };
    static constexpr std::ptrdiff_t kParams = TL_TR_PARAMS;
    static constexpr std::ptrdiff_t kPrices = TL_TR_PRICES;
    static_assert(kParams + 2 * TL_TR_KINDS == kPrices && kPrices + kTrendLinePrices == kWidth);

    explicit TrendLineRecordView(Memory cells) : cells_(cells) {}
    template <typename Other>
        requires std::is_const_v<Byte> && (!std::is_const_v<Other>)
    TrendLineRecordView(TrendLineRecordView<Other> other) : cells_(other.bytes()) {}

    Memory bytes() const { return cells_; }

    double cell(std::ptrdiff_t offset) const { return cells_.doubleCell(offset); }
    void setCell(std::ptrdiff_t offset, double value) const
        requires Memory::kWritable
    {
        cells_.setDoubleCell(offset, value);
    }

    // `type` and `commands` are whole numbers held as doubles, truncated.
    int32_t type() const { return truncateToInt32(cell(kType)); }
    int32_t commands() const { return truncateToInt32(cell(kCommands)); }
    bool hasCommand(int32_t kind) const { return hasTrendCommand(commands(), kind); }

    // `which` is TL_TR_PARAM_DISTANCE (0) or TL_TR_PARAM_SECOND (1). Neither
    // is checked: kind must be a trend command and which 0 or 1.
    static constexpr std::ptrdiff_t paramOffset(int32_t kind, int32_t which) {
        return kParams + 2 * static_cast<std::ptrdiff_t>(kind) + which;
    }
    double param(int32_t kind, int32_t which) const { return cell(paramOffset(kind, which)); }
    // The line's price at a bar shift (0 to kTrendLinePrices - 1), as the
    // Expert Advisor stored it.
    double price(int32_t shift) const { return cell(kPrices + shift); }

    void setCommands(int32_t commands) const
        requires Memory::kWritable
    {
        setCell(kCommands, commands);
    }
    void addCommand(int32_t kind) const
        requires Memory::kWritable
    {
        setCommands(static_cast<int32_t>(static_cast<uint32_t>(commands()) | trendCommandBit(kind)));
    }
    void removeCommand(int32_t kind) const
        requires Memory::kWritable
    {
        setCommands(static_cast<int32_t>(static_cast<uint32_t>(commands()) & ~trendCommandBit(kind)));
    }
    void setParam(int32_t kind, int32_t which, double value) const
        requires Memory::kWritable
    {
        setCell(paramOffset(kind, which), value);
    }
    void setPrice(int32_t shift, double value) const
        requires Memory::kWritable
    {
        setCell(kPrices + shift, value);
    }

private:
    Memory cells_;
};

using TrendLineRecord = TrendLineRecordView<unsigned char>;
using ConstTrendLineRecord = TrendLineRecordView<const unsigned char>;

template <typename Byte>
class TrendLineTableView {
    using Memory = CallerMemory<Byte>;

public:
    explicit TrendLineTableView(typename Memory::Storage* table) : table_(table) {}
    template <typename Other>
        requires std::is_const_v<Byte> && (!std::is_const_v<Other>)
    TrendLineTableView(TrendLineTableView<Other> other) : table_(other.bytes()) {}

    Memory bytes() const { return table_; }
    TrendLineRecordView<Byte> record(int32_t index) const {
        return TrendLineRecordView<Byte>(table_.from(recordOffset(index, TrendLineRecord::kBytes)));
    }

private:
    Memory table_;
};

using TrendLineTable = TrendLineTableView<unsigned char>;
using ConstTrendLineTable = TrendLineTableView<const unsigned char>;

// Rows of TL_TR_STRING_COLUMNS string elements (name, description). Texts are
// read through the elements' pointers and never written; the editors move
// whole rows only.
template <typename Byte>
class TrendLineStringsView {
    using Memory = CallerMemory<Byte>;

public:
    static constexpr std::size_t kRowBytes = TL_TR_STRING_COLUMNS * sizeof(MqlString);

    explicit TrendLineStringsView(typename Memory::Storage* elements) : elements_(elements) {}
    template <typename Other>
        requires std::is_const_v<Byte> && (!std::is_const_v<Other>)
    TrendLineStringsView(TrendLineStringsView<Other> other) : elements_(other.bytes()) {}

    Memory bytes() const { return elements_; }

    // The chart object's name and description of a row, never null: a string
    // never assigned (a null text pointer) is an empty text.
    const char* name(int32_t row) const { return text(element(row, TL_TR_STRING_NAME)); }
    const char* description(int32_t row) const { return text(element(row, TL_TR_STRING_DESCRIPTION)); }

private:
    static constexpr std::ptrdiff_t element(int32_t row, int32_t column) {
        return TL_TR_STRING_COLUMNS * static_cast<std::ptrdiff_t>(row) + column;
    }
    const char* text(std::ptrdiff_t element) const {
        const char* characters = stringElementText(elements_.data(), element);
        return characters == nullptr ? "" : characters;
    }

    Memory elements_;
};

using TrendLineStrings = TrendLineStringsView<unsigned char>;
using ConstTrendLineStrings = TrendLineStringsView<const unsigned char>;

// A chart object's type and anchors, as the Expert Advisor reads them off its
// chart (the terminal hands anchors over as doubles).
struct ChartObject {
    int32_t type;
    double time1;
    double price1;
    double time2;
    double price2;
};

// Whether the record holds the chart object: the same type and, for a
// horizontal line, the same price, for a trend line the same two anchors.
// Compared exactly: a price that differs in its last bit is another line. A
// record of any other type holds no object.
bool holdsChartObject(const ConstTrendLineRecord& record, const ChartObject& object);

// Stores the object's type and the anchors that type has: the price of a
// horizontal line, both anchors of a trend line; the other cells stay.
void storeChartObject(const TrendLineRecord& record, const ChartObject& object);

// Opens an empty record at `pos` (0..count), moving the records and string
// rows from pos up by one; refused with false (nothing changed) when the table
// is full or pos lies outside 0..count.
bool insertEmptyTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos);

// Removes record `pos` (0..count-1), moving the later ones down; refused with
// false (nothing changed) for a count outside 1..kTrendLineRecords or pos
// outside 0..count-1.
bool removeTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos);

}  // namespace tradelib

#endif
