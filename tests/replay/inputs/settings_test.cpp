#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "replay/base/input_error.h"
#include "replay/inputs/settings.h"
#include "replay/refusal.h"
#include "replay/replay_api.h"
#include "replay/session/replay_session.h"

namespace {

using replay::Settings;

Settings defaults() { return replay::defaultSettings(replaytest::linkedApi()); }

TEST(Settings, TheSymbolsDefaultsAreAFiveDigitPairsAndTheTradersTheLibrarys) {
    const Settings settings = defaults();
    EXPECT_DOUBLE_EQ(settings.point, 0.00001);
    EXPECT_EQ(settings.digits, 5);
    EXPECT_EQ(settings.spread, 10);
    EXPECT_DOUBLE_EQ(settings.minLot, 0.01);
    EXPECT_DOUBLE_EQ(settings.lotStep, 0.01);
    EXPECT_DOUBLE_EQ(settings.deposit, 10000.0);
    EXPECT_EQ(settings.currency, "USD");
    EXPECT_DOUBLE_EQ(settings.pointValue(), 1.0);  // 100000 units a lot, a point of 0.00001
    EXPECT_DOUBLE_EQ(settings.commission, 0.0);
    std::vector<double> library(TL_TS_DOUBLES, -1.0);
    replaytest::linkedApi().trSettingsDefaults(library.data(), TL_TS_DOUBLES);
    EXPECT_EQ(std::vector<double>(settings.trader.begin(), settings.trader.end()), library);
    EXPECT_NO_THROW(replay::checkTraderSettings(replaytest::linkedApi(), settings, "settings"));
    EXPECT_NO_THROW(replay::checkSettings(settings, "settings"));
}

// Every key maps onto its cell of the trader's settings array.
TEST(Settings, AByteOrderMarkAndALoneReturnRead) {
    replay::Settings settings;
    replay::applySettingsText(settings, "\xEF\xBB\xBFlots = 0.3\rfactor = 12\r", "s.txt");
    EXPECT_DOUBLE_EQ(settings.trader[TL_TS_LOTS], 0.3);
    EXPECT_DOUBLE_EQ(settings.trader[TL_TS_FACTOR], 12);
}

TEST(Settings, TraderKeysSetTheirCells) {
    Settings settings = defaults();
    replay::applySettingsText(settings,
                              "lots = 0.2\nmax_lots = 1.5\nfactor = 1\nbreak_window = 3\npullback_window = 4\n"
                              "reversal_window = 5\nsearch_end = 60\nstop_loss = 150\ntake_profit = 250\n"
                              "partial_base = 1\nprofit_sl_from = 1\nmax_orders = 7\ntrade_reversal = 0\n"
                              "trade_add = 0\nclose_sl = 0\nmagic = -12\ncover = 100:0:0:50  200:50:400:50\n",
                              "s.txt");
    const std::vector<std::pair<int32_t, double>> cells = {
        {TL_TS_LOTS, 0.2},        {TL_TS_MAX_LOTS, 1.5},       {TL_TS_FACTOR, 1},          {TL_TS_BREAK_BARS, 3},
        {TL_TS_PULLBACK_BARS, 4}, {TL_TS_REVERSAL_BARS, 5},    {TL_TS_SEARCH_END, 60},     {TL_TS_DEFAULT_SL, 150},
        {TL_TS_DEFAULT_TP, 250},  {TL_TS_PARTIAL_BASE, 1},     {TL_TS_PROFIT_SL_FROM, 1},  {TL_TS_MAX_ORDERS, 7},
        {TL_TS_TRADE_REVERSAL, 0}, {TL_TS_TRADE_ADD, 0},       {TL_TS_CLOSE_SL, 0},        {TL_TS_MAGIC, -12},
        {TL_TS_COVER_LEVELS, 2},  {TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_DISTANCE, 200},
        {TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_SL_SIZE, 50}, {TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_TP_SIZE, 400},
        {TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_CLOSE_PERCENT, 50},
        // The default plan's third level is gone with it.
        {TL_TS_COVER + 2 * TL_COVER_LEVEL + TL_COVER_DISTANCE, 0}};
    for (const auto& [cell, value] : cells) EXPECT_EQ(settings.cell(cell), value) << cell;
    EXPECT_NO_THROW(replay::checkTraderSettings(replaytest::linkedApi(), settings, "s.txt"));
}

// A point is worth the tick value where it is set, else the point in units of a lot.
TEST(Settings, AccountKeysSetTheAccountAndWhatAPointIsWorth) {
    Settings settings = defaults();
    replay::applySettingsText(settings, "deposit = 2500.5\ncurrency = JPY\ncontract_size = 1000\npoint = 0.001\n"
                              "commission = 7\n", "s.txt");
    EXPECT_DOUBLE_EQ(settings.deposit, 2500.5);
    EXPECT_EQ(settings.currency, "JPY");
    EXPECT_DOUBLE_EQ(settings.commission, 7.0);
    EXPECT_DOUBLE_EQ(settings.pointValue(), 1.0);
    replay::applySetting(settings, "tick_value", "0.9", "option --set", 0);
    EXPECT_DOUBLE_EQ(settings.pointValue(), 0.9);
    Settings again = defaults();
    replay::applySettingsText(again, replay::describeSettings(settings), "described");
    EXPECT_EQ(replay::describeSettings(again), replay::describeSettings(settings));
    EXPECT_DOUBLE_EQ(again.pointValue(), 0.9);
}

TEST(Settings, TheDescriptionListsEveryKeyAndReadsBack) {
    Settings settings = defaults();
    replay::applySettingsText(settings,
                              "# a 3-digit pair\n"
                              "symbol = USDJPY\n"
                              "  point=0.001 \n"
                              "digits = 3\r\n"
                              "cover = 100:0:0:50  200:50:400:50\n",
                              "s.txt");
    const std::string described = replay::describeSettings(settings);
    for (const std::string& key : replay::settingKeys()) {
        EXPECT_TRUE(described.rfind(key + " = ", 0) == 0 || described.find("\n" + key + " = ") != std::string::npos) << key;
    }
    EXPECT_NE(described.find("cover = 100:0:0:50 200:50:400:50\n"), std::string::npos) << described;
    EXPECT_NE(described.find("search_end = -1\n"), std::string::npos) << described;
    Settings again = defaults();
    replay::applySettingsText(again, described, "described");
    EXPECT_EQ(replay::describeSettings(again), described);
    EXPECT_EQ(again.trader, settings.trader);
}

TEST(Settings, TheDescriptionReadsBackAsTheSameValuesHoweverLargeOrPrecise) {
    Settings settings = defaults();
    replay::applySettingsText(settings, "point = 000020000000000\nlot_step = 0.123456789012345\nmin_lot = 1e-7\n",
                              "s.txt");
    Settings again = defaults();
    replay::applySettingsText(again, replay::describeSettings(settings), "described");
    EXPECT_EQ(again.point, settings.point);
    EXPECT_EQ(again.lotStep, settings.lotStep);
    EXPECT_EQ(again.minLot, settings.minLot);
    EXPECT_NE(replay::describeSettings(settings).find("point = 20000000000\n"), std::string::npos);
}

TEST(Settings, AnEmptyCoverPlanHasNoLevels) {
    Settings settings = defaults();
    replay::applySetting(settings, "cover", "", "option --set", 0);
    EXPECT_EQ(settings.cell(TL_TS_COVER_LEVELS), 0);
    EXPECT_EQ(settings.cell(TL_TS_COVER), 0);
}

// docs/replay.md documents every key with the default the program shows.
TEST(Settings, TheGuideListsEveryKeyWithItsDefault) {
    std::ifstream file(TRADELIB_DATA_DIR "/../docs/replay.md");
    std::stringstream guide;
    guide << file.rdbuf();
    const std::string described = replay::describeSettings(defaults());
    std::istringstream rows(described);
    for (std::string row; std::getline(rows, row);) {
        const std::size_t equals = row.find(" = ");
        const std::string key = row.substr(0, equals);
        const std::string value = row.substr(equals + 3);
        EXPECT_NE(guide.str().find("| `" + key + "` | `" + value + "` |"), std::string::npos) << row;
    }
}

struct RefusedSetting {
    std::string text;
    std::string message;
};

class SettingsRefuse : public ::testing::TestWithParam<RefusedSetting> {};

TEST_P(SettingsRefuse, NamingTheFileLineAndKey) {
    replaytest::expectRefusal(
        [] {
            Settings settings = defaults();
            replay::applySettingsText(settings, GetParam().text, "s.txt");
            replay::checkTraderSettings(replaytest::linkedApi(), settings, "s.txt");
            replay::checkSettings(settings, "s.txt");
        },
        GetParam().message);
}

constexpr const char* kKeyList =
    "(settings: symbol, timeframe, line_prices, point, digits, spread, min_spread, stop_level, min_lot, max_lot, lot_step, deposit, currency, "
    "contract_size, tick_value, tick_size, profit_currency, margin_currency, symbol_file, conversion, "
    "conversion_rate, commission, commission_mode, leverage, margin_per_lot, margin_call, stop_out, swap_long, "
    "swap_short, swap_mode, swap_triple_day, lots, max_lots, factor, "
    "break_window, pullback_window, reversal_window, search_end, stop_loss, take_profit, partial_base, "
    "profit_sl_from, max_orders, trade_reversal, trade_add, close_sl, magic, cover)";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefuse,
    ::testing::Values(
        RefusedSetting{"spread 10\n", "s.txt:1: expected key = value, found \"spread 10\""},
        RefusedSetting{"\nsprad = 10\n", "s.txt:2: unknown setting \"sprad\" " + std::string(kKeyList)},
        RefusedSetting{"point = 0\n", "s.txt:1: point: must be above 0, not \"0\""},
        RefusedSetting{"point = 1e\n", "s.txt:1: point: not a number: \"1e\""},
        RefusedSetting{"digits = 5.0\n", "s.txt:1: digits: not a whole number: \"5.0\""},
        RefusedSetting{"digits = 9\n", "s.txt:1: digits: must lie from 0 to 8, not \"9\""},
        RefusedSetting{"line_prices = bar\n", "s.txt:1: line_prices: expected bars or time, not \"bar\""},
        RefusedSetting{"symbol = EUR USD\n", "s.txt:1: symbol: expected a name of printable characters without blanks"},
        RefusedSetting{"factor = ten\n", "s.txt:1: factor: not a number: \"ten\""},
        RefusedSetting{"deposit = 0\n", "s.txt:1: deposit: must be above 0, not \"0\""},
        RefusedSetting{"currency = \n", "s.txt:1: currency: expected a name of printable characters without blanks"},
        RefusedSetting{"contract_size = -1\n", "s.txt:1: contract_size: must be above 0, not \"-1\""},
        RefusedSetting{"tick_value = -0.5\n", "s.txt:1: tick_value: must not be below 0, not \"-0.5\""},
        RefusedSetting{"commission = 7 USD\n", "s.txt:1: commission: not a number: \"7 USD\""},
        RefusedSetting{"commission_mode = per_lot\n",
                       "s.txt:1: commission_mode: expected round_turn or per_side, not \"per_lot\""},
        RefusedSetting{"profit_currency = US$\n",
                       "s.txt:1: profit_currency: expected a currency's letters, such as USD, not \"US$\""},
        RefusedSetting{"leverage = 0\n", "s.txt:1: leverage: must be above 0, not \"0\""},
        RefusedSetting{"stop_out = half\n",
                       "s.txt:1: stop_out: expected a margin level in percent (50%) or an equity in money (500), not "
                       "\"half\""},
        RefusedSetting{"margin_call = -5%\n",
                       "s.txt:1: margin_call: expected a margin level in percent (50%) or an equity in money (500), "
                       "not \"-5%\""},
        RefusedSetting{"swap_mode = percent\n", "s.txt:1: swap_mode: expected points or money, not \"percent\""},
        RefusedSetting{"swap_triple_day = midweek\n",
                       "s.txt:1: swap_triple_day: expected a day of the week, such as wednesday, not \"midweek\""},
        RefusedSetting{"symbol_file = /nonexistent/symbol.txt\n",
                       "s.txt:1: symbol_file: /nonexistent/symbol.txt: cannot open the file: No such file or directory"},
        RefusedSetting{"cover = 100:0:0\n",
                       "s.txt:1: cover level 0: expected DISTANCE:STOPLOSS:TAKEPROFIT:PERCENT, found \"100:0:0\""},
        RefusedSetting{"cover = 100:0:x:50\n", "s.txt:1: cover level 0: not a number: \"x\""},
        RefusedSetting{"cover = 1:0:0:0 2:0:0:0 3:0:0:0 4:0:0:0 5:0:0:0 6:0:0:0 7:0:0:0 8:0:0:0 9:0:0:0 10:0:0:0 "
                       "11:0:0:0 12:0:0:0\n",
                       "s.txt:1: cover: more than 11 levels"},
        // The trader judges its own settings; the refusal names where the value was set.
        RefusedSetting{"\n\nmax_orders = 1.5\n",
                       "s.txt:3: max_orders: trader setting TL_TS_MAX_ORDERS is 1.5: a whole number from 1 to 1000 is "
                       "needed"},
        RefusedSetting{"lots = 0\n",
                       "s.txt:1: lots: trader setting TL_TS_LOTS is 0: a number above 0 and at most 1000000 is needed"},
        RefusedSetting{"cover = 100:0:0:50 90:0:0:50\n",
                       "s.txt:1: cover: trader setting TL_TS_COVER level 1 distance is 90: each level's distance must "
                       "exceed the one before"},
        RefusedSetting{"cover = 100:0:0:150\n",
                       "s.txt:1: cover: trader setting TL_TS_COVER level 0 close percent is 150: a whole number from 0 "
                       "to 100 is needed"},
        RefusedSetting{"pullback_window = 70\n",
                       "s.txt:1: pullback_window: trader setting TL_TS_BREAK_BARS + TL_TS_PULLBACK_BARS is 76: together "
                       "they must not exceed 71 bars, the line prices' reach"},
        RefusedSetting{"min_lot = 5\nmax_lot = 1\n", "s.txt: min_lot: the minimum lot 5 lies above the maximum lot 1"},
        RefusedSetting{"lots = 0.001\n", "s.txt: lots: the lots 0.001 of an order lie below the minimum lot 0.01"},
        // What the user typed comes back quoted, control bytes escaped and cut to a readable length.
        RefusedSetting{"sp\033[2Jread = 1\n", "s.txt:1: unknown setting \"sp\\x1B[2Jread\" " + std::string(kKeyList)},
        RefusedSetting{"point = 0." + std::string(100000, '0') + "\n",
                       "s.txt:1: point: must be above 0, not \"0.00000000000000000000000000000000000000...\""}));

TEST(Settings, OptionsApplyAfterTheFile) {
    const auto& api = replaytest::linkedApi();
    const Settings settings =
        replay::loadSettings(api, TRADELIB_REPLAY_FIXTURES "/settings.txt", {"spread=5", " max_orders = 1"});
    EXPECT_EQ(settings.spread, 5);
    EXPECT_DOUBLE_EQ(settings.cell(TL_TS_LOTS), 0.5);
    EXPECT_EQ(settings.cell(TL_TS_MAX_ORDERS), 1);
    replaytest::expectRefusal([&] { replay::loadSettings(api, TRADELIB_REPLAY_FIXTURES "/settings.txt", {"min_lot=200"}); },
                              TRADELIB_REPLAY_FIXTURES "/settings.txt: min_lot: the minimum lot 200 lies above the "
                                                       "maximum lot 100");
    replaytest::expectRefusal([&] { replay::loadSettings(api, "", {"reversal_window=80"}); },
                              "option --set: reversal_window: trader setting TL_TS_REVERSAL_BARS is 80: a whole number "
                              "from 0 to 71 is needed");
}

}  // namespace
