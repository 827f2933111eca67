/*
 * Runs the order-command helpers over one shared table and then over small case lists. The table
 * holds the expected answer of each classifying, converting and naming helper, and the first test
 * walks it row by row, with the trace naming the command that failed. The second test reuses the
 * same rows for the width of the names, while the last two cover the comparison of two commands
 * and the index helpers.
 */
#include <string>

#include <gtest/gtest.h>

#include "tradelib.h"

namespace {

struct CommandRow {
    int32_t cmd;
    // The direction is -1 for sells and 1 for the rest, so -1 and 6 also give 1 and the direction
    // alone cannot tell a buy from an invalid command. An opposite exists only for 0 and 1;
    // pending commands get -1.
    int32_t buy, sell, pending, limit, stop, direction, opposite, base, asLimit, asStop, index;
    const char* name;
    const char* after;
    const char* greater;
};

// The whole vocabulary, one row a command; 6, 7, -2 and the extremes stand for
// every value outside the table.
const CommandRow kRows[] = {
    {-1, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " **ALL** ", "??", "??"},
    {0, 1, 0, 0, 0, 0, 1, 1, 0, 2, 4, 0, "BUY      ", "above", ">"},
    {1, 0, 1, 0, 0, 0, -1, 0, 1, 3, 5, 1, "SELL     ", "below", "<"},
    {2, 1, 0, 1, 1, 0, 1, -1, 0, 2, 4, -1, "BUYLIMIT ", "above", ">"},
    {3, 0, 1, 1, 1, 0, -1, -1, 1, 3, 5, -1, "SELLLIMIT", "below", "<"},
    {4, 1, 0, 1, 0, 1, 1, -1, 0, 2, 4, -1, "BUYSTOP  ", "above", ">"},
    {5, 0, 1, 1, 0, 1, -1, -1, 1, 3, 5, -1, "SELLSTOP ", "below", "<"},
    {6, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " INVALID ", "??", "??"},
    {7, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " INVALID ", "??", "??"},
    {-2, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " INVALID ", "??", "??"},
    {INT32_MIN, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " INVALID ", "??", "??"},
    {INT32_MAX, 0, 0, 0, 0, 0, 1, -1, -1, -1, -1, -1, " INVALID ", "??", "??"},
};

TEST(OrderCmd, ClassifiesConvertsAndNamesEveryCommand) {
    for (const CommandRow& r : kRows) {
        SCOPED_TRACE("cmd " + std::to_string(r.cmd));
        EXPECT_EQ(isCmdBuy(r.cmd), r.buy);
        EXPECT_EQ(isCmdSell(r.cmd), r.sell);
        EXPECT_EQ(isCmdPending(r.cmd), r.pending);
        EXPECT_EQ(isCmdLimit(r.cmd), r.limit);
        EXPECT_EQ(isCmdStop(r.cmd), r.stop);
        EXPECT_EQ(getCmdDirection(r.cmd), r.direction);
        EXPECT_EQ(getCmdOpposite(r.cmd), r.opposite);
        EXPECT_EQ(getCmdBase(r.cmd), r.base);
        EXPECT_EQ(getCmdAsLimit(r.cmd), r.asLimit);
        EXPECT_EQ(getCmdAsStop(r.cmd), r.asStop);
        EXPECT_EQ(getCmdIndex(r.cmd), r.index);
        EXPECT_STREQ(getCmdStr(r.cmd), r.name);
        EXPECT_STREQ(getCmdStrAfter(r.cmd), r.after);
        EXPECT_STREQ(getCmdStrGreater(r.cmd), r.greater);
    }
}

TEST(OrderCmd, NamesAreNineCharactersAndConstant) {
    for (const CommandRow& r : kRows) EXPECT_EQ(std::string(getCmdStr(r.cmd)).size(), 9u) << r.cmd;
    // EXPECT_EQ on these pointers compares addresses, not characters.
    EXPECT_EQ(getCmdStr(3), getCmdStr(3));  // a constant text, not a temporary
}

// The wildcard is not symmetric: -1 as the first command matches anything, even 99, but as the
// second it does not make an invalid first command match, so (99, -1) gives 0. Two equal invalid
// commands, such as (6, 6), do not match either.
TEST(OrderCmd, SameSideWithWildcard) {
    struct Case {
        int32_t cmd, other, expected;
    };
    const Case cases[] = {
        {-1, 99, 1}, {99, -1, 0}, {2, -1, 1}, {0, 5, 0}, {4, 0, 1}, {-1, -1, 1},
        {1, 3, 1},   {5, 1, 1},   {3, 2, 0},  {0, 6, 0}, {6, 6, 0}, {-2, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(isCmdSame(c.cmd, c.other), c.expected) << c.cmd << "," << c.other;
}

TEST(OrderCmd, IndexesOfTheCallersPairs) {
    EXPECT_EQ(getParamIndex(0), 0);
    EXPECT_EQ(getParamIndex(1), 1);
    EXPECT_EQ(getParamIndex(2), -1);
    EXPECT_EQ(getParamIndex(-1), -1);
    // The order is swapped here, 0 giving 1, and other values fall back to 0 instead of -1.
    EXPECT_EQ(getBoolIndex(0), 1);
    EXPECT_EQ(getBoolIndex(1), 0);
    EXPECT_EQ(getBoolIndex(5), 0);
    EXPECT_EQ(getBoolIndex(-1), 0);
}

}  // namespace
