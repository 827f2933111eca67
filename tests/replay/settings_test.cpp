#include <gtest/gtest.h>

#include "replay/input_error.h"
#include "replay/refusal.h"
#include "replay/replay_session.h"
#include "replay/settings.h"

namespace {

using replay::Settings;

TEST(Settings, DefaultsAreThoseOfAFiveDigitPair) {
    const Settings settings;
    EXPECT_DOUBLE_EQ(settings.point, 0.00001);
    EXPECT_EQ(settings.digits, 5);
    EXPECT_EQ(settings.spread, 10);
    EXPECT_DOUBLE_EQ(settings.minLot, 0.01);
    EXPECT_DOUBLE_EQ(settings.lotStep, 0.01);
    EXPECT_NO_THROW(replay::checkSettings(settings, "settings"));
}

TEST(Settings, AFileSetsKeysAndTheDescriptionReadsBack) {
    Settings settings;
    replay::applySettingsText(settings,
                              "# a 3-digit pair\n"
                              "symbol = USDJPY\n"
                              "  point=0.001 \n"
                              "digits = 3\r\n"
                              "cover = 100:0:0:50  200:50:400:50\n",
                              "s.txt");
    EXPECT_EQ(settings.symbol, "USDJPY");
    EXPECT_DOUBLE_EQ(settings.point, 0.001);
    EXPECT_EQ(settings.digits, 3);
    ASSERT_EQ(settings.cover.size(), 2u);
    EXPECT_EQ(settings.cover[1].distance, 200);
    EXPECT_EQ(settings.cover[1].stopLoss, 50);
    EXPECT_EQ(settings.cover[1].takeProfit, 400);
    EXPECT_EQ(settings.cover[1].closePercent, 50);

    Settings again;
    replay::applySettingsText(again, replay::describeSettings(settings), "described");
    EXPECT_EQ(replay::describeSettings(again), replay::describeSettings(settings));
}

TEST(Settings, TheDescriptionReadsBackAsTheSameValuesHoweverLargeOrPrecise) {
    Settings settings;
    replay::applySettingsText(settings, "point = 000020000000000\nlot_step = 0.123456789012345\nmin_lot = 1e-7\n", "s.txt");
    Settings again;
    replay::applySettingsText(again, replay::describeSettings(settings), "described");
    EXPECT_EQ(again.point, settings.point);
    EXPECT_EQ(again.lotStep, settings.lotStep);
    EXPECT_EQ(again.minLot, settings.minLot);
    EXPECT_NE(replay::describeSettings(settings).find("point = 20000000000\n"), std::string::npos);
}

TEST(Settings, AnEmptyCoverPlanHasNoLevels) {
    Settings settings;
    replay::applySetting(settings, "cover", "", "option --set", 0);
    EXPECT_TRUE(settings.cover.empty());
}

struct RefusedSetting {
    std::string text;
    const char* message;
};

class SettingsRefuse : public ::testing::TestWithParam<RefusedSetting> {};

TEST_P(SettingsRefuse, NamingTheFileLineAndKey) {
    replaytest::expectRefusal(
        [] {
            Settings settings;
            replay::applySettingsText(settings, GetParam().text, "s.txt");
            replay::checkSettings(settings, "s.txt");
        },
        GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefuse,
    ::testing::Values(
        RefusedSetting{"spread 10\n", "s.txt:1: expected key = value, found \"spread 10\""},
        RefusedSetting{"\nsprad = 10\n",
                       "s.txt:2: unknown setting \"sprad\" (settings: symbol, point, digits, spread, stop_level, min_lot, "
                       "max_lot, lot_step, lots, factor, break_window, pullback_window, reversal_window, stop_loss, "
                       "take_profit, max_orders, cover)"},
        RefusedSetting{"point = 0\n", "s.txt:1: point: must be above 0, not \"0\""},
        RefusedSetting{"point = 1e\n", "s.txt:1: point: not a number: \"1e\""},
        RefusedSetting{"digits = 5.0\n", "s.txt:1: digits: not a whole number: \"5.0\""},
        RefusedSetting{"digits = 9\n", "s.txt:1: digits: must lie from 0 to 8, not \"9\""},
        RefusedSetting{"symbol = EUR USD\n", "s.txt:1: symbol: expected a name of printable characters without blanks"},
        RefusedSetting{"cover = 100:0:0\n",
                       "s.txt:1: cover level 1: expected DISTANCE:STOPLOSS:TAKEPROFIT:PERCENT, found \"100:0:0\""},
        RefusedSetting{"cover = 100:0:0:50 90:0:0:50\n", "s.txt:1: cover level 2: distances must rise from level to level"},
        RefusedSetting{"cover = 100:0:0:150\n", "s.txt:1: cover level 1: must lie from 0 to 100, not \"150\""},
        RefusedSetting{"cover = 1:0:0:0 2:0:0:0 3:0:0:0 4:0:0:0 5:0:0:0 6:0:0:0 7:0:0:0 8:0:0:0 9:0:0:0 10:0:0:0 "
                       "11:0:0:0 12:0:0:0\n",
                       "s.txt:1: cover: more than 11 levels"},
        RefusedSetting{"min_lot = 5\nmax_lot = 1\n", "s.txt: min_lot: the minimum lot 5 lies above the maximum lot 1"},
        RefusedSetting{"lots = 0.001\n", "s.txt: lots: the lots 0.001 of an order lie below the minimum lot 0.01"},
        // What the user typed comes back quoted, control bytes escaped and cut to a readable length.
        RefusedSetting{"sp\033[2Jread = 1\n",
                       "s.txt:1: unknown setting \"sp\\x1B[2Jread\" (settings: symbol, point, digits, spread, "
                       "stop_level, min_lot, max_lot, lot_step, lots, factor, break_window, pullback_window, "
                       "reversal_window, stop_loss, take_profit, max_orders, cover)"},
        RefusedSetting{"point = 0." + std::string(100000, '0') + "\n",
                       "s.txt:1: point: must be above 0, not \"0.00000000000000000000000000000000000000...\""},
        RefusedSetting{"break_window = 40\npullback_window = 40\n",
                       "s.txt: break_window: break_window + pullback_window must not exceed 71 (line prices reach back "
                       "71 bars)"}));

TEST(Settings, OptionsApplyAfterTheFile) {
    const Settings settings = replay::loadSettings(TRADELIB_REPLAY_FIXTURES "/settings.txt", {"spread=5", " max_orders = 1"});
    EXPECT_EQ(settings.spread, 5);
    EXPECT_DOUBLE_EQ(settings.lots, 0.5);
    EXPECT_EQ(settings.maxOrders, 1);
    replaytest::expectRefusal([] { replay::loadSettings(TRADELIB_REPLAY_FIXTURES "/settings.txt", {"min_lot=200"}); },
                              TRADELIB_REPLAY_FIXTURES "/settings.txt: min_lot: the minimum lot 200 lies above the "
                                                       "maximum lot 100");
}

}  // namespace
