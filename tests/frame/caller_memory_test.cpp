#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frame/caller_memory.h"
#include "frame/caller_string.h"
#include "frame/whole_number.h"

namespace {

TEST(CallerString, NullTextIsEmpty) {
    EXPECT_TRUE(tradelib::callerText(nullptr).empty());
    EXPECT_EQ(tradelib::callerText("EURUSD"), "EURUSD");
}

TEST(CallerString, ElementsHaveTheTerminalsLayout) {
    if (sizeof(void*) == 4) {
        EXPECT_EQ(sizeof(MqlString), 8u);
    }
    char eur[] = "EURUSD";
    char gbp[] = "GBPUSD";
    MqlString symbols[2] = {{6, eur}, {6, gbp}};
    EXPECT_EQ(tradelib::stringElementText(symbols, 1), gbp);
    EXPECT_EQ(tradelib::stringElementText(symbols, 0), eur);
}

TEST(CallerMemory, IntegerCellWriteKeepsTheOtherFourBytes) {
    unsigned char cells[2 * TL_CELL_BYTES];
    std::memset(cells, 0xAB, sizeof cells);
    const tradelib::CallerBytes raw(cells);
    raw.setIntCell(1, -5);
    EXPECT_EQ(raw.intCell(1), -5);
    EXPECT_EQ(raw.load<uint32_t>(TL_CELL_BYTES), 0xFFFFFFFBu);
    for (int i = TL_CELL_BYTES + 4; i < 2 * TL_CELL_BYTES; ++i) EXPECT_EQ(cells[i], 0xAB) << i;
    for (int i = 0; i < TL_CELL_BYTES; ++i) EXPECT_EQ(cells[i], 0xAB) << i;
    // Cells of a packed record need not be aligned.
    raw.store(1, 1.25);
    EXPECT_EQ(raw.load<double>(1), 1.25);
    // A read-only view of the same storage reads what was written.
    const tradelib::ConstCallerBytes view = raw;
    EXPECT_EQ(view.from(1).load<double>(0), 1.25);
}

TEST(CallerMemory, RotationKeepsEveryElementOnce) {
    int32_t elements[5] = {0, 1, 2, 3, 4};
    const tradelib::CallerBytes bytes(elements);
    bytes.rotateElements<sizeof(int32_t)>(3, 1);
    EXPECT_EQ(std::vector<int32_t>(elements, elements + 5), (std::vector<int32_t>{0, 3, 1, 2, 4}));
    bytes.rotateElements<sizeof(int32_t)>(1, 4);
    EXPECT_EQ(std::vector<int32_t>(elements, elements + 5), (std::vector<int32_t>{0, 1, 2, 4, 3}));
    bytes.rotateElements<sizeof(int32_t)>(2, 2);
    EXPECT_EQ(std::vector<int32_t>(elements, elements + 5), (std::vector<int32_t>{0, 1, 2, 4, 3}));
}

TEST(WholeNumber, TruncatesTowardsZeroAndNeverOverflows) {
    EXPECT_EQ(tradelib::truncateToInt32(4.99), 4);
    EXPECT_EQ(tradelib::truncateToInt32(-4.99), -4);
    EXPECT_EQ(tradelib::truncateToInt32(2147483647.9), INT32_MAX);
    EXPECT_EQ(tradelib::truncateToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(tradelib::truncateToInt32(1e300), INT32_MIN);
    EXPECT_EQ(tradelib::truncateToInt32(__builtin_nan("")), INT32_MIN);
}

}  // namespace
