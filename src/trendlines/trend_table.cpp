#include "trendlines/trend_table.h"

namespace tradelib {

namespace {

constexpr std::ptrdiff_t recordBytes(int32_t records) { return recordOffset(records, TrendLineRecord::kBytes); }

// Moves string row `from` to `to` after shifting the rows in between by one
// towards `from`: a rotation, so that every descriptor stays exactly once.
void rotateRows(const TrendLineStrings& strings, int32_t from, int32_t to) {
    strings.bytes().rotateElements<TrendLineStrings::kRowBytes>(from, to);
}

}  // namespace

bool holdsChartObject(const ConstTrendLineRecord& record, const ChartObject& object) {
    if (record.type() != object.type) return false;
    switch (object.type) {
        case kHorizontalLine:
            return record.cell(TrendLineRecord::kPrice1) == object.price1;
        case kTrendLine:
            return record.cell(TrendLineRecord::kTime1) == object.time1 &&
                   record.cell(TrendLineRecord::kPrice1) == object.price1 &&
                   record.cell(TrendLineRecord::kTime2) == object.time2 &&
                   record.cell(TrendLineRecord::kPrice2) == object.price2;
        default:
            return false;
    }
}

void storeChartObject(const TrendLineRecord& record, const ChartObject& object) {
    record.setCell(TrendLineRecord::kType, object.type);
    if (object.type == kHorizontalLine || object.type == kTrendLine) {
        record.setCell(TrendLineRecord::kPrice1, object.price1);
    }
    if (object.type == kTrendLine) {
        record.setCell(TrendLineRecord::kTime1, object.time1);
        record.setCell(TrendLineRecord::kTime2, object.time2);
        record.setCell(TrendLineRecord::kPrice2, object.price2);
    }
}

bool insertEmptyTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos) {
    if (count >= kTrendLineRecords || pos < 0 || pos > count) return false;
    // The first free string row becomes row pos.
    rotateRows(strings, count, pos);
    const CallerBytes records = table.bytes();
    records.move(recordBytes(pos + 1), recordBytes(pos), recordBytes(count - pos));
    records.clear(recordBytes(pos), TrendLineRecord::kBytes);
    // The new end mark; the rest of that record is left as it is.
    if (count + 1 < kTrendLineRecords) table.record(count + 1).setCell(TrendLineRecord::kType, 0.0);
    return true;
}

bool removeTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos) {
    if (count <= 0 || count > kTrendLineRecords || pos < 0 || pos >= count) return false;
    // The removed object's descriptors become the first free row.
    rotateRows(strings, pos, count - 1);
    const CallerBytes records = table.bytes();
    records.move(recordBytes(pos), recordBytes(pos + 1), recordBytes(count - 1 - pos));
    records.clear(recordBytes(count - 1), TrendLineRecord::kBytes);
    return true;
}

}  // namespace tradelib
