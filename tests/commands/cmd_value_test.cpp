/*
 * Calls the helpers that choose among the caller's values by the side of an order command, with
 * commands inside and outside the range 0 to 5.
 */
#include <gtest/gtest.h>

#include "tradelib.h"

namespace {

TEST(CmdValue, SelectsByTheCommandsSide) {
    struct Case {
        int32_t cmd;
        int32_t expected;  // 10 buy, 20 sell, 30 other
    };
    const Case cases[] = {{0, 10}, {2, 10}, {4, 10}, {1, 20}, {3, 20}, {5, 20}, {-1, 30}, {6, 30}, {-7, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(getCmdIntValue(c.cmd, 10, 20, 30), c.expected) << c.cmd;
        EXPECT_EQ(getCmdDoubleValue(c.cmd, 10.5, 20.5, 30.5), c.expected + 0.5) << c.cmd;
        // With only a buy and a sell colour to choose from, a command without a side yields 0.
        EXPECT_EQ(getOpeningColor(c.cmd, 10, 20), c.expected == 30 ? 0 : c.expected) << c.cmd;
    }
}

TEST(CmdValue, FlagsAreNormalisedToZeroOrOne) {
    EXPECT_EQ(getCmdBoolValue(1, 0, 7, 0), 1);
    EXPECT_EQ(getCmdBoolValue(9, 1, 1, 0), 0);
    EXPECT_EQ(getCmdBoolValue(-1, 0, 0, -3), 1);
    EXPECT_EQ(getCmdBoolValue(4, 0, 1, 1), 0);
}

TEST(CmdValue, TextsArePassedThroughUncopied) {
    const char* buy = "buy";
    const char* sell = "sell";
    EXPECT_EQ(getCmdStringValue(2, buy, sell, nullptr), buy);
    EXPECT_EQ(getCmdStringValue(5, buy, sell, nullptr), sell);
    EXPECT_EQ(getCmdStringValue(-1, buy, sell, nullptr), nullptr);
}

// The arguments are the command, the value, the buy level and the sell level. A buy gives 1 when
// the value is below its level, so 5 against 5 gives 0; a sell gives 1 from its level upwards, so
// 5 against 5 gives 1.
TEST(CmdValue, DirectionComparisonIsStrictForBuysOnly) {
    EXPECT_EQ(compareCmdIntDirection(0, 5, 5, 0), 0);
    EXPECT_EQ(compareCmdIntDirection(0, 4, 5, 0), 1);
    EXPECT_EQ(compareCmdIntDirection(1, 5, 0, 5), 1);
    EXPECT_EQ(compareCmdIntDirection(3, 4, 0, 5), 0);
    EXPECT_EQ(compareCmdIntDirection(-1, -100, 0, -200), 0);
    EXPECT_EQ(compareCmdIntDirection(8, -100, 0, -200), 0);
}

}  // namespace
