// The trend-line table's editors and record setters against a shadow copy:
// a vector of records and one of string rows, moved by the rule each call
// states. After every step the caller's table and string array equal the
// shadow byte for byte, so a refused call that writes anything, a move that
// loses a descriptor or an end mark left out all show. Both arrays have
// exactly their declared size on the heap.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "tradelib.h"

namespace {

constexpr int32_t kRecords = TL_TR_RECORDS;
constexpr int32_t kWidth = TL_TR_RECORD;
constexpr std::size_t kRecordBytes = sizeof(double) * kWidth;
constexpr int32_t kRows = TL_TR_STRING_ELEMENTS / TL_TR_STRING_COLUMNS;
static_assert(kRecords * kWidth == TL_TR_TABLE_DOUBLES && kRows == kRecords);

// Characters the string elements point at; the editors never read them.
char gCharacters[TL_TR_STRING_ELEMENTS];

struct StringRow {
    MqlString columns[TL_TR_STRING_COLUMNS];
};

int32_t truncated(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t bitOf(int32_t kind) { return 1u << (static_cast<uint32_t>(kind) & 31u); }

double takeValue(fuzz::FuzzInput& input) {
    // Mostly plain prices and times, now and then any bit pattern.
    const uint8_t shape = input.take<uint8_t>();
    if (shape < 200) return input.takeIn(-100000, 100000) / 8.0;
    return input.take<double>();
}

struct Shadow {
    std::vector<double> cells = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<StringRow> rows = std::vector<StringRow>(kRows);

    double& cell(int32_t record, int32_t offset) { return cells[static_cast<std::size_t>(record) * kWidth + offset]; }

    bool insertEmpty(int32_t count, int32_t pos) {
        if (count >= kRecords || pos < 0 || pos > count) return false;
        std::rotate(rows.begin() + pos, rows.begin() + count, rows.begin() + count + 1);
        std::copy_backward(cells.begin() + pos * kWidth, cells.begin() + count * kWidth,
                           cells.begin() + (count + 1) * kWidth);
        std::fill_n(cells.begin() + pos * kWidth, kWidth, 0.0);
        if (count + 1 < kRecords) cell(count + 1, TL_TR_TYPE) = 0.0;
        return true;
    }
    bool removeAt(int32_t count, int32_t pos) {
        if (count <= 0 || count > kRecords || pos < 0 || pos >= count) return false;
        std::rotate(rows.begin() + pos, rows.begin() + pos + 1, rows.begin() + count);
        std::copy(cells.begin() + (pos + 1) * kWidth, cells.begin() + count * kWidth, cells.begin() + pos * kWidth);
        std::fill_n(cells.begin() + (count - 1) * kWidth, kWidth, 0.0);
        return true;
    }
};

// Records [from, to) of the table equal the shadow's, and every string row.
void compare(const double* table, const MqlString* strings, const Shadow& shadow, int32_t from, int32_t to,
             const char* what) {
    from = std::clamp(from, 0, kRecords);
    to = std::clamp(to, from, kRecords);
    fuzz::check(std::memcmp(table + from * kWidth, shadow.cells.data() + from * kWidth,
                            static_cast<std::size_t>(to - from) * kRecordBytes) == 0,
                what);
    fuzz::check(std::memcmp(strings, shadow.rows.data(), sizeof(MqlString) * TL_TR_STRING_ELEMENTS) == 0, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    // Allocated once: the arrays are large and every input sets them whole.
    static Shadow& shadow = *new Shadow;
    std::fill(shadow.cells.begin(), shadow.cells.end(), 0.0);
    // The records in use hold distinct values, those after them zeros, or
    // now and then what the caller left there.
    int32_t count = input.takeIn(0, kRecords);
    const bool stale = input.take<uint8_t>() < 64;
    for (int32_t r = 0; r < (stale ? kRecords : count); ++r) {
        for (int32_t c = 0; c < kWidth; ++c) shadow.cell(r, c) = r * 1000.0 + c + 0.25;
        shadow.cell(r, TL_TR_TYPE) = 1 + r % 2;
    }
    for (int32_t i = 0; i < kRows; ++i) {
        for (int32_t c = 0; c < TL_TR_STRING_COLUMNS; ++c) {
            const int32_t element = i * TL_TR_STRING_COLUMNS + c;
            shadow.rows[static_cast<std::size_t>(i)].columns[c] = MqlString{element, gCharacters + element};
        }
    }
    static const std::unique_ptr<double[]> table(new double[TL_TR_TABLE_DOUBLES]);
    static const std::unique_ptr<MqlString[]> strings(new MqlString[TL_TR_STRING_ELEMENTS]);
    std::memcpy(table.get(), shadow.cells.data(), sizeof(double) * TL_TR_TABLE_DOUBLES);
    std::memcpy(strings.get(), shadow.rows.data(), sizeof(MqlString) * TL_TR_STRING_ELEMENTS);

    int32_t highest = count;  // the records past it were never written by a step
    for (int step = 0; step < 48 && input.remaining() > 0; ++step) {
        const uint8_t op = input.take<uint8_t>() % 8;
        // A record the setters address: mostly near the records in use.
        const int32_t index = input.takeIn(0, std::min(kRecords - 1, count + 2));
        highest = std::max(highest, index + 1);
        int32_t from = index;
        bool edited = false;
        switch (op) {
            case 0:
            case 1: {  // insert, mostly with the true count
                const bool trueCount = input.take<uint8_t>() < 224;
                const int32_t passed = trueCount ? count : input.takeIn(-2, kRecords + 2);
                const int32_t pos = input.takeIn(-2, std::max(passed, 0) + 2);
                const int32_t result = _TR_insertEmpty(strings.get(), table.get(), passed, pos);
                const bool expected = shadow.insertEmpty(passed, pos);
                fuzz::check(result == (expected ? 1 : 0), "_TR_insertEmpty's result");
                if (expected) count = passed + 1;
                edited = expected;
                from = 0;
                highest = std::max(highest, std::min(kRecords, passed + 2));
                break;
            }
            case 2: {  // remove
                const bool trueCount = input.take<uint8_t>() < 224;
                const int32_t passed = trueCount ? count : input.takeIn(-2, kRecords + 2);
                const int32_t pos = input.takeIn(-2, std::max(passed, 0) + 1);
                const int32_t result = _TR_removeAt(strings.get(), table.get(), passed, pos);
                const bool expected = shadow.removeAt(passed, pos);
                fuzz::check(result == (expected ? 1 : 0), "_TR_removeAt's result");
                if (expected) count = passed - 1;
                edited = expected;
                from = 0;
                highest = std::max(highest, std::min(kRecords, passed));
                break;
            }
            case 3: {  // object type and anchors
                const int32_t type = input.takeIn(-1, 3);
                const double time1 = takeValue(input);
                const double price1 = takeValue(input);
                const double time2 = takeValue(input);
                const double price2 = takeValue(input);
                setTRProperties(table.get(), index, type, time1, price1, time2, price2);
                shadow.cell(index, TL_TR_TYPE) = type;
                if (type == TL_TR_TYPE_HLINE || type == TL_TR_TYPE_TREND) shadow.cell(index, TL_TR_PRICE1) = price1;
                if (type == TL_TR_TYPE_TREND) {
                    shadow.cell(index, TL_TR_TIME1) = time1;
                    shadow.cell(index, TL_TR_TIME2) = time2;
                    shadow.cell(index, TL_TR_PRICE2) = price2;
                }
                break;
            }
            case 4: {  // a line price
                const int32_t shift = input.takeIn(0, TL_TR_PRICE_SHIFTS - 1);
                const double value = takeValue(input);
                setTRPrice(table.get(), index, shift, value);
                shadow.cell(index, TL_TR_PRICES + shift) = value;
                break;
            }
            case 5:
            case 6: {  // a command bit in, or out: any kind, its low five bits count
                const int32_t kind = input.take<uint8_t>() < 200 ? input.takeIn(-2, 33) : input.take<int32_t>();
                if (input.take<uint8_t>() < 16) shadow.cell(index, TL_TR_COMMANDS) = takeValue(input);
                std::memcpy(table.get() + index * kWidth + TL_TR_COMMANDS, &shadow.cell(index, TL_TR_COMMANDS),
                            sizeof(double));
                const auto commands = static_cast<uint32_t>(truncated(shadow.cell(index, TL_TR_COMMANDS)));
                if (op == 5) {
                    addTRCmd(table.get(), index, kind);
                    shadow.cell(index, TL_TR_COMMANDS) = static_cast<int32_t>(commands | bitOf(kind));
                } else {
                    delTRCmd(table.get(), index, kind);
                    shadow.cell(index, TL_TR_COMMANDS) = static_cast<int32_t>(commands & ~bitOf(kind));
                }
                break;
            }
            default: {  // a parameter
                const int32_t kind = input.takeIn(0, TL_TR_KINDS - 1);
                const int32_t which = input.takeIn(0, 1);
                const double value = takeValue(input);
                setTRParam(table.get(), index, kind, which, value);
                shadow.cell(index, TL_TR_PARAMS + 2 * kind + which) = value;
                break;
            }
        }
        compare(table.get(), strings.get(), shadow, from, highest + 1, "the table and strings equal the shadow");
        // The end mark: after an edit the record after the last one in use
        // reads as empty.
        if (edited && count < kRecords) {
            double type;
            std::memcpy(&type, table.get() + count * kWidth + TL_TR_TYPE, sizeof type);
            fuzz::check(type == 0.0, "the end mark after the last record");
        }
    }
    compare(table.get(), strings.get(), shadow, 0, kRecords, "the whole table equals the shadow");
    return 0;
}
