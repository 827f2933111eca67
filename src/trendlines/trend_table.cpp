#include "trendlines/trend_table.h"

#include "frame/caller_string.h"

namespace tradelib {

template <typename Element>
const char* TrendLineStringsView<Element>::text(std::ptrdiff_t element) const {
    const char* characters = stringElementText(elements_, element);
    return characters == nullptr ? "" : characters;
}

template class TrendLineStringsView<MqlString>;
template class TrendLineStringsView<const MqlString>;

namespace {

constexpr std::size_t rowBytes(int32_t rows) { return static_cast<std::size_t>(rows) * TrendLineStrings::kRowBytes; }
constexpr std::size_t recordBytes(int32_t records) { return static_cast<std::size_t>(records) * TrendLineRecord::kBytes; }

// Moves string row `from` to `to` after shifting the rows in between by one
// towards `from`: a rotation, so that every descriptor stays exactly once.
void rotateRows(RawBytes rows, int32_t from, int32_t to) {
    unsigned char kept[TrendLineStrings::kRowBytes];
    std::memcpy(kept, rows.at(rowBytes(from)), sizeof kept);
    if (from > to) {
        rows.move(rowBytes(to + 1), rowBytes(to), rowBytes(from - to));
    } else {
        rows.move(rowBytes(from), rowBytes(from + 1), rowBytes(to - from));
    }
    std::memcpy(rows.at(rowBytes(to)), kept, sizeof kept);
}

}  // namespace

bool insertEmptyTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos) {
    if (count >= kTrendLineRecords || pos < 0 || pos > count) return false;
    // The first free string row becomes row pos.
    rotateRows(RawBytes(strings.elements()), count, pos);
    const RawBytes records(table.cells());
    records.move(recordBytes(pos + 1), recordBytes(pos), recordBytes(count - pos));
    records.clear(recordBytes(pos), TrendLineRecord::kBytes);
    // The new end mark; the rest of that record is left as it is.
    if (count + 1 < kTrendLineRecords) table.record(count + 1).setCell(TrendLineRecord::kType, 0.0);
    return true;
}

bool removeTrendLine(TrendLineStrings strings, TrendLineTable table, int32_t count, int32_t pos) {
    if (count <= 0 || count > kTrendLineRecords || pos < 0 || pos >= count) return false;
    // The removed object's descriptors become the first free row.
    rotateRows(RawBytes(strings.elements()), pos, count - 1);
    const RawBytes records(table.cells());
    records.move(recordBytes(pos), recordBytes(pos + 1), recordBytes(count - 1 - pos));
    records.clear(recordBytes(count - 1), TrendLineRecord::kBytes);
    return true;
}

}  // namespace tradelib
