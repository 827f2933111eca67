#include <gtest/gtest.h>

#include "replay/replay_api.h"
#include "replay/stop_rules.h"

namespace {

using replay::OpenOrder;

OpenOrder order(int32_t cmd, double stopLoss, double takeProfit) {
    return OpenOrder{1, cmd, 0.1, 0.1, 1.10000, stopLoss, takeProfit, 0, -1};
}

struct StopCase {
    const char* what;
    OpenOrder order;
    double price;
    bool barOpen;
    const char* reason;  // null: stays open
    double fill;
};

class StopRules : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRules, CloseAtTheLevelOrAtAGappedOpen) {
    const StopCase& c = GetParam();
    const auto fill = replay::stopFill(replaytest::linkedApi(), c.order, c.price, c.barOpen, 5);
    if (c.reason == nullptr) {
        EXPECT_FALSE(fill) << c.what;
        return;
    }
    ASSERT_TRUE(fill) << c.what;
    EXPECT_STREQ(fill->reason, c.reason) << c.what;
    EXPECT_DOUBLE_EQ(fill->price, c.fill) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StopRules,
    ::testing::Values(
        StopCase{"buy between its levels", order(0, 1.099, 1.102), 1.1005, false, nullptr, 0},
        StopCase{"buy Bid at its stop", order(0, 1.099, 1.102), 1.099, false, "stopLoss", 1.099},
        StopCase{"buy Bid through its stop", order(0, 1.099, 1.102), 1.0985, false, "stopLoss", 1.099},
        StopCase{"buy opening below its stop", order(0, 1.099, 1.102), 1.0985, true, "stopLoss", 1.0985},
        StopCase{"buy Bid through its target", order(0, 1.099, 1.102), 1.1025, false, "takeProfit", 1.102},
        StopCase{"buy opening above its target", order(0, 1.099, 1.102), 1.1031, true, "takeProfit", 1.1031},
        StopCase{"sell Ask at its stop", order(1, 1.101, 1.098), 1.101, false, "stopLoss", 1.101},
        StopCase{"sell Ask below its target", order(1, 1.101, 1.098), 1.0979, false, "takeProfit", 1.098},
        StopCase{"sell between its levels", order(1, 1.101, 1.098), 1.0999, false, nullptr, 0},
        StopCase{"levels of 0 are none", order(0, 0.0, 0.0), 0.5, false, nullptr, 0},
        StopCase{"one price at both levels: the stop first", order(0, 1.101, 1.1), 1.1005, false, "stopLoss", 1.101},
        StopCase{"a difference below Digits is no reach", order(0, 1.099, 1.102), 1.0990051, false, nullptr, 0}));

}  // namespace
