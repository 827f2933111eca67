#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "frame/caller_string.h"
#include "frame/raw_memory.h"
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

TEST(RawBytes, IntegerCellWriteKeepsTheOtherFourBytes) {
    unsigned char cells[16];
    std::memset(cells, 0xAB, sizeof cells);
    const tradelib::RawBytes raw(cells);
    raw.storeInt32(8, -5);
    EXPECT_EQ(raw.loadInt32(8), -5);
    EXPECT_EQ(raw.loadUInt32(8), 0xFFFFFFFBu);
    for (int i = 12; i < 16; ++i) EXPECT_EQ(cells[i], 0xAB) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cells[i], 0xAB) << i;
    // Cells of a packed record need not be aligned.
    raw.storeDouble(1, 1.25);
    EXPECT_EQ(raw.loadDouble(1), 1.25);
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
