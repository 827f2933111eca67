/*
 * Checks the layout of the trend line table and the functions that edit it. A record is one run of
 * doubles holding type, commands, times, prices and parameters, and the accessors are compared
 * with the raw cells they should reach. The insert and remove functions shift whole records and
 * rotate the matching string rows, so that table row and string row stay paired. A record of type
 * 0 marks the end of the used part, which is why the editors clear or mark the record behind it.
 * The caller passes the number of used records, and a call outside the valid range returns 0 and
 * changes nothing.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "tradelib.h"
#include "trendlines/trend_fixture.h"
#include "trendlines/trend_table.h"

namespace {

using trendtest::kWidth;
using trendtest::TrendStorage;

TEST(TrendLineRecord, AccessorsAddressTheirCells) {
    TrendStorage s;
    double* t = s.table.data();
    constexpr int kLastShift = TL_TR_PRICE_SHIFTS - 1;
    setTRParam(t, 3, 5, TL_TR_PARAM_DISTANCE, 12.5);
    setTRParam(t, 3, 5, TL_TR_PARAM_SECOND, 7.0);
    setTRPrice(t, 3, 0, 1.1);
    setTRPrice(t, 3, kLastShift, 1.7);
    // Each kind owns two neighbouring cells, so kind 5 starts ten cells into the parameters.
    EXPECT_EQ(s.cell(3, TL_TR_PARAMS + 2 * 5 + TL_TR_PARAM_DISTANCE), 12.5);
    EXPECT_EQ(s.cell(3, TL_TR_PARAMS + 2 * 5 + TL_TR_PARAM_SECOND), 7.0);
    EXPECT_EQ(s.cell(3, TL_TR_PRICES), 1.1);
    // The prices close the record: the last shift is its last cell, and one shift more would land
    // in the next record.
    EXPECT_EQ(s.cell(3, TL_TR_RECORD - 1), 1.7);
    EXPECT_EQ(getTRParam(t, 3, 5, TL_TR_PARAM_SECOND), 7.0);
    EXPECT_EQ(getTRPrice(t, 3, kLastShift), 1.7);
    // Nothing outside record 3 was written.
    for (int i = 0; i < trendtest::kRecords * kWidth; ++i) {
        if (i >= 3 * kWidth && i < 4 * kWidth) continue;
        ASSERT_EQ(s.table[i], 0.0) << i;
    }
}

TEST(TrendLineRecord, TypeAndCommandsAreTruncatedWholeNumbers) {
    TrendStorage s;
    double* t = s.table.data();
    struct Case {
        double stored;
        int32_t read;
    };
    // Fractions are cut toward zero, so -0.5 reads as 0. For 1e12 and NaN a plain C++ cast to
    // int32_t has no defined result, yet the accessors must give INT32_MIN.
    const Case cases[] = {{2.9, 2}, {-0.5, 0}, {-1.7, -1}, {1e12, INT32_MIN}, {NAN, INT32_MIN}};
    for (const Case& c : cases) {
        s.cell(0, TL_TR_TYPE) = c.stored;
        s.cell(0, TL_TR_COMMANDS) = c.stored;
        EXPECT_EQ(getTRType(t, 0), c.read) << c.stored;
        EXPECT_EQ(getTRCmds(t, 0), c.read) << c.stored;
    }
}

TEST(TrendLineRecord, AddingAndRemovingCommands) {
    TrendStorage s;
    double* t = s.table.data();
    addTRCmd(t, 0, 6);
    addTRCmd(t, 0, 17);
    // 1 << 6 and 1 << 17. The set is kept in a double, which holds such whole numbers exactly.
    EXPECT_EQ(getTRCmds(t, 0), 64 + 131072);
    addTRCmd(t, 0, 6);  // already present
    // Adding sets a bit and doesn't sum: a second 64 would otherwise turn the set into that of
    // kind 7.
    EXPECT_EQ(s.cell(0, TL_TR_COMMANDS), 64.0 + 131072.0);
    delTRCmd(t, 0, 3);  // not present
    // Deleting a kind that isn't there must not subtract its 8.
    EXPECT_EQ(s.cell(0, TL_TR_COMMANDS), 64.0 + 131072.0);
    delTRCmd(t, 0, 6);
    EXPECT_EQ(s.cell(0, TL_TR_COMMANDS), 131072.0);
    s.cell(0, TL_TR_COMMANDS) = 64.75;  // a fraction is dropped on the way
    addTRCmd(t, 0, 0);
    // 64.75 is read as 64, and bit 0 makes it 65.
    EXPECT_EQ(s.cell(0, TL_TR_COMMANDS), 65.0);
}

TEST(TrendLineRecord, PropertiesAndEqualityByType) {
    TrendStorage s;
    double* t = s.table.data();
    setTRProperties(t, 0, 2, 100.0, 1.5, 200.0, 1.6);
    EXPECT_EQ(getTRType(t, 0), 2);
    EXPECT_EQ(isTREqual(t, 0, 2, 100.0, 1.5, 200.0, 1.6), 1);
    EXPECT_EQ(isTREqual(t, 0, 2, 100.0, 1.5, 201.0, 1.6), 0);
    // One step to the next double is enough to differ: prices are compared without a tolerance.
    EXPECT_EQ(isTREqual(t, 0, 2, 100.0, std::nextafter(1.5, 2.0), 200.0, 1.6), 0);
    EXPECT_EQ(isTREqual(t, 0, 1, 100.0, 1.5, 200.0, 1.6), 0);  // another type

    // Type 1 stores and compares price1 only.
    setTRProperties(t, 0, 1, 9.0, 1.25, 9.0, 9.0);
    // The times and price2 are still those of the type 2 call above, not the 9.0 just passed.
    EXPECT_EQ(s.cell(0, TL_TR_TIME1), 100.0);
    EXPECT_EQ(s.cell(0, TL_TR_PRICE1), 1.25);
    EXPECT_EQ(s.cell(0, TL_TR_TIME2), 200.0);
    EXPECT_EQ(s.cell(0, TL_TR_PRICE2), 1.6);
    // Times and price2 differ from the stored ones but don't count for this type.
    EXPECT_EQ(isTREqual(t, 0, 1, 0.0, 1.25, 0.0, 0.0), 1);
    EXPECT_EQ(isTREqual(t, 0, 1, 0.0, std::nextafter(1.25, 0.0), 0.0, 0.0), 0);

    // Another type stores only itself and never compares equal.
    setTRProperties(t, 0, 3, 1.0, 2.0, 3.0, 4.0);
    EXPECT_EQ(s.cell(0, TL_TR_TYPE), 3.0);
    EXPECT_EQ(s.cell(0, TL_TR_PRICE1), 1.25);
    // Passes exactly what the record holds, so only the type can make the result 0.
    EXPECT_EQ(isTREqual(t, 0, 3, 100.0, 1.25, 200.0, 1.6), 0);

    // Commands, parameters and prices are not touched.
    s.command(1, 4, 30.0, 2.0);
    setTRPrice(t, 1, 5, 1.9);
    setTRProperties(t, 1, 2, 1.0, 2.0, 3.0, 4.0);
    // Bit 4, as set by command() before the properties were written.
    EXPECT_EQ(getTRCmds(t, 1), 16);
    EXPECT_EQ(getTRParam(t, 1, 4, 0), 30.0);
    EXPECT_EQ(getTRPrice(t, 1, 5), 1.9);
}

// A table whose used records are recognisable: record i has type 1 and
// price1 i + 0.5; string row i has its own name and description.
struct EditorFixture : TrendStorage {
    // Unused rows get texts too, because the editors move the string row of a free record into the
    // used part and back.
    explicit EditorFixture(int used) {
        for (int i = 0; i < trendtest::kRecords; ++i) {
            if (i < used) {
                cell(i, TL_TR_TYPE) = 1.0;
                cell(i, TL_TR_PRICE1) = i + 0.5;
            }
            setName(i, numbered('n', i));
            setDescription(i, numbered('d', i));
        }
    }
    static std::string numbered(char letter, int number) {
        std::string text(1, letter);
        return text.append(std::to_string(number));
    }
    std::string name(int row) const { return strings[row * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME].text; }
    std::string description(int row) const {
        return strings[row * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION].text;
    }
    // Every descriptor of the initial rows is present exactly once.
    bool everyDescriptorOnce() const {
        std::vector<int> seen(TL_TR_STRING_ELEMENTS, 0);
        for (const MqlString& element : strings) {
            const std::string text = element.text;
            const int number = std::stoi(text.substr(1));
            ++seen[number * TL_TR_STRING_COLUMNS + (text[0] == 'd' ? TL_TR_STRING_DESCRIPTION : TL_TR_STRING_NAME)];
        }
        for (int n : seen) {
            if (n != 1) return false;
        }
        return true;
    }
};

TEST(TrendLineEditors, InsertIntoAnEmptyTableOpensRecordZero) {
    EditorFixture s(0);
    // Leftovers from earlier use, to show which cells the insertion clears and which it leaves.
    s.cell(0, TL_TR_PRICE1) = 7.0;
    s.cell(1, TL_TR_TYPE) = 5.0;
    s.cell(1, TL_TR_PRICE1) = 8.0;
    EXPECT_EQ(_TR_insertEmpty(s.strings.data(), s.table.data(), 0, 0), 1);
    EXPECT_EQ(s.cell(0, TL_TR_PRICE1), 0.0);
    // Without this mark a scan would run on into the old record of type 5.
    EXPECT_EQ(s.cell(1, TL_TR_TYPE), 0.0);  // the end mark
    EXPECT_EQ(s.cell(1, TL_TR_PRICE1), 8.0);  // the rest of that record is left
    EXPECT_EQ(s.name(0), "n0");
}

TEST(TrendLineEditors, InsertMovesRecordsUpAndRotatesStringRows) {
    EditorFixture s(3);
    // Gives the last used record a command, to show that parameters move along with it.
    s.command(2, 9, 40.0, 5.0);
    EXPECT_EQ(_TR_insertEmpty(s.strings.data(), s.table.data(), 3, 0), 1);
    // The new record is cleared completely, its type included, so scans end there until the caller
    // stores a type.
    for (int i = 0; i < kWidth; ++i) ASSERT_EQ(s.cell(0, i), 0.0) << i;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(s.cell(i, TL_TR_PRICE1), i - 1 + 0.5);
    EXPECT_EQ(getTRParam(s.table.data(), 3, 9, 0), 40.0);
    // The former three records now fill 1 to 3, so the end mark belongs in 4.
    EXPECT_EQ(s.cell(4, TL_TR_TYPE), 0.0);
    // Row 0 carries the descriptors of the first free row.
    EXPECT_EQ(s.name(0), "n3");
    EXPECT_EQ(s.description(0), "d3");
    EXPECT_EQ(s.name(1), "n0");
    EXPECT_EQ(s.description(3), "d2");
    EXPECT_EQ(s.name(4), "n4");
    EXPECT_TRUE(s.everyDescriptorOnce());
}

TEST(TrendLineEditors, InsertAtTheEndAndNearlyFull) {
    EditorFixture atEnd(3);
    // A position equal to the count appends: no used record moves.
    EXPECT_EQ(_TR_insertEmpty(atEnd.strings.data(), atEnd.table.data(), 3, 3), 1);
    EXPECT_EQ(atEnd.cell(2, TL_TR_PRICE1), 2.5);
    EXPECT_EQ(atEnd.cell(3, TL_TR_TYPE), 0.0);
    EXPECT_EQ(atEnd.name(3), "n3");

    static_assert(TL_TR_RECORDS == 500, "the test names the records of a full table");
    EditorFixture nearlyFull(499);
    // A leftover in the last free record. The record moved there must overwrite it, as the zero
    // below shows.
    nearlyFull.cell(499, TL_TR_PARAMS + TL_TR_PARAM_SECOND) = 3.0;
    // Record 498 moves to 499 and the table is full, so there is no room for an end mark and none
    // may be written behind it.
    EXPECT_EQ(_TR_insertEmpty(nearlyFull.strings.data(), nearlyFull.table.data(), 499, 498), 1);
    EXPECT_EQ(nearlyFull.cell(499, TL_TR_PRICE1), 498.5);  // the former record 498, no end mark behind it
    EXPECT_EQ(nearlyFull.cell(499, TL_TR_PARAMS + TL_TR_PARAM_SECOND), 0.0);
    EXPECT_EQ(nearlyFull.name(498), "n499");
    EXPECT_EQ(nearlyFull.name(499), "n498");
    EXPECT_TRUE(nearlyFull.everyDescriptorOnce());
}

TEST(TrendLineEditors, RemoveMovesRecordsDownAndRotatesTheRowToTheFreeEnd) {
    EditorFixture s(4);
    EXPECT_EQ(_TR_removeAt(s.strings.data(), s.table.data(), 4, 1), 1);
    EXPECT_EQ(s.cell(0, TL_TR_PRICE1), 0.5);
    EXPECT_EQ(s.cell(1, TL_TR_PRICE1), 2.5);
    EXPECT_EQ(s.cell(2, TL_TR_PRICE1), 3.5);
    // The place that became free is cleared in full, which also ends the used part.
    for (int i = 0; i < kWidth; ++i) ASSERT_EQ(s.cell(3, i), 0.0) << i;
    EXPECT_EQ(s.name(1), "n2");
    // The removed row's texts wait behind the used rows, where a later insertion picks them up.
    EXPECT_EQ(s.name(3), "n1");
    EXPECT_EQ(s.description(3), "d1");
    EXPECT_TRUE(s.everyDescriptorOnce());

    EditorFixture last(3);
    // Nothing follows the removed record, so it is only cleared and its string row stays in place.
    EXPECT_EQ(_TR_removeAt(last.strings.data(), last.table.data(), 3, 2), 1);
    EXPECT_EQ(last.cell(1, TL_TR_PRICE1), 1.5);
    EXPECT_EQ(last.cell(2, TL_TR_TYPE), 0.0);
    EXPECT_EQ(last.cell(2, TL_TR_PRICE1), 0.0);
    EXPECT_EQ(last.name(2), "n2");

    EditorFixture full(TL_TR_RECORDS);
    // A full table is accepted here, although an insertion with that count is refused.
    EXPECT_EQ(_TR_removeAt(full.strings.data(), full.table.data(), TL_TR_RECORDS, 0), 1);
    EXPECT_EQ(full.cell(498, TL_TR_PRICE1), 499.5);
    EXPECT_EQ(full.cell(499, TL_TR_TYPE), 0.0);
    EXPECT_EQ(full.name(499), "n0");
    EXPECT_TRUE(full.everyDescriptorOnce());
}

TEST(TrendLineEditors, RefusedCallsChangeNothing) {
    struct Case {
        bool insert;
        int32_t count;
        int32_t pos;
    };
    // An insertion needs 0 <= pos <= count and a count below TL_TR_RECORDS. A removal needs 0 <=
    // pos < count and a count of at most TL_TR_RECORDS. The cases step just outside these bounds
    // and also try the extremes.
    const Case cases[] = {
        {true, TL_TR_RECORDS, 0}, {true, TL_TR_RECORDS + 1, 3}, {true, 3, 4},    {true, 3, -1},
        {true, -1, 0},            {true, 0, INT32_MAX},         {false, 0, 0},   {false, -5, 0},
        {false, TL_TR_RECORDS + 1, 0}, {false, 3, 3},           {false, 3, -1},  {false, INT32_MAX, 0},
    };
    for (const Case& c : cases) {
        EditorFixture s(3);
        const std::vector<double> table = s.table;
        std::vector<MqlString> strings = s.strings;
        const int32_t result = c.insert ? _TR_insertEmpty(s.strings.data(), s.table.data(), c.count, c.pos)
                                        : _TR_removeAt(s.strings.data(), s.table.data(), c.count, c.pos);
        EXPECT_EQ(result, 0) << c.insert << " " << c.count << " " << c.pos;
        EXPECT_EQ(std::memcmp(table.data(), s.table.data(), table.size() * sizeof(double)), 0);
        // Compares the descriptors, pointers included, so two swapped rows would show as well.
        EXPECT_EQ(std::memcmp(strings.data(), s.strings.data(), strings.size() * sizeof(MqlString)), 0);
    }
}

TEST(TrendLineStrings, AStringNeverAssignedIsAnEmptyText) {
    TrendStorage s;
    s.setDescription(1, "buySL");
    const tradelib::ConstTrendLineStrings strings(s.strings.data());
    // The stored pointer is null, but the view returns a real empty text, so callers can use it
    // without a check of their own.
    EXPECT_STREQ(strings.name(0), "");
    EXPECT_STREQ(strings.description(0), "");
    EXPECT_STREQ(strings.name(1), "");
    EXPECT_STREQ(strings.description(1), "buySL");
}

}  // namespace
