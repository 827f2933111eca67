#include <gtest/gtest.h>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/refusal.h"
#include "replay/replay_api.h"

namespace {

using replay::Settings;

Settings defaults() { return replay::defaultSettings(replaytest::linkedApi()); }

TEST(HistoryName, TheTerminalsNamesGiveTheSymbolAndTimeframe) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"EURUSD60.csv", "EURUSD", "H1"},
        {"/data/exports/USDJPY240.csv", "USDJPY", "H4"},
        {"GBPUSD1.csv", "GBPUSD", "M1"},
        {"GBPUSD15.CSV", "GBPUSD", "M15"},
        {"XAUUSD1440.csv", "XAUUSD", "D1"},
        {"EURUSD10080.csv", "EURUSD", "W1"},
        {"EURUSD43200.csv", "EURUSD", "MN1"},
        // The longest timeframe the name ends with: US30 in minutes 240, not US302 in 40.
        {"US30240.csv", "US30", "H4"},
        {"GER4060.csv", "GER40", "H1"},
        {"EURUSD.pro30.csv", "EURUSD.pro", "M30"},
        {"#AAPL5.csv", "#AAPL", "M5"},
    };
    for (const auto& [path, symbol, timeframe] : cases) {
        const auto name = replay::historyName(path);
        ASSERT_TRUE(name) << path;
        EXPECT_EQ(name->symbol, symbol) << path;
        EXPECT_EQ(name->timeframe, timeframe) << path;
    }
    for (const char* path : {"history.csv", "60.csv", "EURUSD62.csv", "EURUSD60.txt", "EURUSD60", "my-data60.csv",
                             "2019060.csv", ".csv", "EURUSD60.csv/"}) {
        EXPECT_FALSE(replay::historyName(path)) << path;
    }
}

TEST(SymbolInference, AThreeDigitHistoryNamedAsTheTerminalNamesItNeedsNoSetting) {
    Settings settings = defaults();
    const std::string path = TRADELIB_REPLAY_FIXTURES "/USDJPY240.csv";
    EXPECT_TRUE(replay::applyHistory(settings, replay::readHistoryFile(path), path).empty());
    EXPECT_EQ(settings.symbol, "USDJPY");
    EXPECT_EQ(settings.timeframe, "H4");
    EXPECT_EQ(settings.digits, 3);
    EXPECT_EQ(settings.point, 0.001);
}

TEST(SymbolInference, TheBundledHistoryGivesTheDefaults) {
    Settings settings = defaults();
    const std::string path = TRADELIB_DATA_DIR "/EURUSD60.csv";
    EXPECT_TRUE(replay::applyHistory(settings, replay::readHistoryFile(path), path).empty());
    EXPECT_EQ(replay::describeSettings(settings), replay::describeSettings(defaults()));
    EXPECT_EQ(settings.point, 0.00001);
}

const char* const kThreeDigits = "2019.02.15,14:00,110.5,110.52,110.4,110.5,5\n2019.02.15,18:00,110.5,110.613,110.49,110.6,5\n";

TEST(SymbolInference, SettingsWin) {
    Settings settings = defaults();
    replay::applySettingsText(settings, "symbol = GBPUSD\ntimeframe = D1\ndigits = 4\n", "s.txt");
    replay::applyHistory(settings, replay::parseHistoryFile(kThreeDigits, "USDJPY240.csv"), "USDJPY240.csv");
    EXPECT_EQ(settings.symbol, "GBPUSD");
    EXPECT_EQ(settings.timeframe, "D1");
    EXPECT_EQ(settings.digits, 4);
    EXPECT_EQ(settings.point, 0.0001);

    Settings pointSet = defaults();
    replay::applySetting(pointSet, "point", "0.01", "option --set", 0);
    replay::applyHistory(pointSet, replay::parseHistoryFile(kThreeDigits, "USDJPY240.csv"), "USDJPY240.csv");
    EXPECT_EQ(pointSet.digits, 3);
    EXPECT_EQ(pointSet.point, 0.01);
}

TEST(SymbolInference, APriceWithMoreDecimalsThanTheDigitsInEffectIsRefused) {
    replaytest::expectRefusal(
        [] {
            Settings settings = defaults();
            replay::applySettingsText(settings, "\ndigits = 2\n", "s.txt");
            replay::applyHistory(settings, replay::parseHistoryFile(kThreeDigits, "h.csv"), "h.csv");
        },
        "h.csv:2: High: the price \"110.613\" has 3 decimals, more than the 2 digits set at s.txt:2");
    replaytest::expectRefusal(
        [] {
            Settings settings = defaults();
            replay::applySetting(settings, "digits", "0", "option --set", 0);
            replay::applyHistory(settings, replay::parseHistoryFile(kThreeDigits, "h.csv"), "h.csv");
        },
        "h.csv:1: Open: the price \"110.5\" has 1 decimal, more than the 0 digits set by option --set");
    replaytest::expectRefusal(
        [] {
            Settings settings = defaults();
            replay::applyHistory(settings,
                                 replay::parseHistoryFile("2019.02.15,14:00,1.1,1.2,1.0,1.123456789,5\n", "h.csv"),
                                 "h.csv");
        },
        "h.csv:1: Close: the price \"1.123456789\" has more than 8 decimals, and a symbol's digits go up to 8");
}

TEST(SymbolInference, ANameThatDoesNotTellTheSymbolIsWarnedAbout) {
    Settings settings = defaults();
    const auto history = replay::parseHistoryFile(kThreeDigits, "data/usdjpy.csv");
    EXPECT_EQ(replay::applyHistory(settings, history, "data/usdjpy.csv"),
              replay::Warnings{"data/usdjpy.csv: the name is not the terminal's SYMBOL and minutes, such as "
                               "EURUSD60.csv: the replay takes the default symbol EURUSD (set symbol and timeframe to "
                               "name them)"});
    EXPECT_EQ(settings.digits, 3);
    Settings named = defaults();
    replay::applySetting(named, "symbol", "USDJPY", "option --set", 0);
    EXPECT_TRUE(replay::applyHistory(named, history, "data/usdjpy.csv").empty());
}

}  // namespace
