#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tradelib.h"
#include "trendlines/trend_command.h"

#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
#include <thread>
#define TRADELIB_TEST_THREADS 1
#endif

namespace {

struct KindRow {
    const char* name;
    const char* lower;
};

const KindRow kKinds[TL_TR_KINDS] = {
    {"buyStart", "buystart"},       {"sellStart", "sellstart"},       {"buyAdd", "buyadd"},
    {"sellAdd", "selladd"},         {"buyCloseSL", "buyclosesl"},     {"sellCloseSL", "sellclosesl"},
    {"buySL", "buysl"},             {"sellSL", "sellsl"},             {"buyTP", "buytp"},
    {"sellTP", "selltp"},           {"buyProfitSL", "buyprofitsl"},   {"sellProfitSL", "sellprofitsl"},
    {"buyReversal", "buyreversal"}, {"sellReversal", "sellreversal"}, {"buyStop", "buystop"},
    {"sellStop", "sellstop"},       {"buyLimit", "buylimit"},         {"sellLimit", "selllimit"},
};

TEST(TrendCommandTable, NamesBitsAndLengthsOfEveryKind) {
    _TR_init_common();
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_STREQ(getTRCmdStr(kind), kKinds[kind].name);
        EXPECT_STREQ(getTRCmdStrLower(kind), kKinds[kind].lower);
        EXPECT_EQ(getTRCmdStrLen(kind), static_cast<int32_t>(std::string(kKinds[kind].name).size()));
        EXPECT_EQ(getTRCmd(kind), 1 << kind);
        EXPECT_EQ(isTRCmd(1 << kind, kind), 1);
        EXPECT_EQ(isTRCmd(~(1 << kind), kind), 0);
    }
    EXPECT_EQ(getTRCmdStrLen(4), 10);  // "buyCloseSL"
}

TEST(TrendCommandTable, NoNameContainsAnother) {
    // The parser finds words by plain substring search.
    for (int32_t a = 0; a < TL_TR_KINDS; ++a) {
        for (int32_t b = 0; b < TL_TR_KINDS; ++b) {
            if (a == b) continue;
            EXPECT_EQ(std::string(kKinds[a].lower).find(kKinds[b].lower), std::string::npos) << a << " " << b;
        }
    }
}

TEST(TrendCommandTable, BitsOfAnyKindUseItsLowFiveBits) {
    struct Case {
        int32_t kind;
        int32_t bit;
    };
    const Case cases[] = {{-1, INT32_MIN}, {31, INT32_MIN}, {32, 1}, {18, 1 << 18}, {-33, INT32_MIN}, {INT32_MIN, 1},
                          {INT32_MAX, INT32_MIN}, {-32, 1}};
    for (const Case& c : cases) EXPECT_EQ(getTRCmd(c.kind), c.bit) << c.kind;
    // No set the library builds holds the bit of kind -1.
    std::vector<double> table(TL_TR_RECORD, 0.0);
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
        addTRCmd(table.data(), 0, kind);
        EXPECT_EQ(isTRCmd(getTRCmds(table.data(), 0), -1), 0);
    }
}

TEST(TrendCommandTable, KindsOutsideTheTableGiveTheNeutralNameAndNoLength) {
    _TR_init_common();
    for (int32_t kind : {-1, TL_TR_KINDS, TL_TR_KINDS + 1, 31, 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_STREQ(getTRCmdStr(kind), "??") << kind;
        EXPECT_STREQ(getTRCmdStrLower(kind), "??") << kind;
        EXPECT_EQ(getTRCmdStrLen(kind), 0) << kind;
    }
}

TEST(TrendCommandTable, LengthsAreZeroUntilFilled) {
    tradelib::TrendCommandLengths lengths;
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) EXPECT_EQ(lengths.length(kind), 0);
    lengths.fill();
    EXPECT_EQ(lengths.length(0), 8);
    EXPECT_EQ(lengths.length(11), 12);
    lengths.fill();  // filling again gives the same values
    EXPECT_EQ(lengths.length(17), 9);
}

#ifdef TRADELIB_TEST_THREADS
TEST(TrendCommandTable, ConcurrentFillAndReadSeeZeroOrTheLength) {
    tradelib::TrendCommandLengths lengths;
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                if (t % 2 == 0) lengths.fill();
                for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
                    const int32_t length = lengths.length(kind);
                    if (length != 0 && length != static_cast<int32_t>(std::string(kKinds[kind].name).size())) ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int count : wrong) EXPECT_EQ(count, 0);
    EXPECT_EQ(lengths.length(5), 11);
}
#endif

TEST(TrendCommandTable, GroupAccessorsPickTheKindByTheCommandSide) {
    using Accessor = decltype(&getTRCmdIdxSL);
    struct Group {
        Accessor accessor;
        int32_t buyKind;
    };
    const Group groups[] = {{getTRCmdIdxStart, 0},  {getTRCmdIdxAdd, 2},       {getTRCmdIdxCloseSL, 4},
                            {getTRCmdIdxSL, 6},     {getTRCmdIdxTP, 8},        {getTRCmdIdxProfitSL, 10},
                            {getTRCmdIdxReversal, 12}, {getTRCmdIdxStop, 14}, {getTRCmdIdxLimit, 16}};
    for (const Group& group : groups) {
        for (int32_t cmd : {0, 2, 4}) EXPECT_EQ(group.accessor(cmd), group.buyKind) << cmd;
        for (int32_t cmd : {1, 3, 5}) EXPECT_EQ(group.accessor(cmd), group.buyKind + 1) << cmd;
        for (int32_t cmd : {-1, 6, 7, -2, INT32_MIN}) EXPECT_EQ(group.accessor(cmd), -1) << cmd;
    }
    EXPECT_EQ(getTRCmdIdxSL(3), 7);  // OP_SELLLIMIT: sellSL
}

}  // namespace
