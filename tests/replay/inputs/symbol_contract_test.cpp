// What a symbol's name tells of its contract, and a symbol file's rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "replay/inputs/symbol_file.h"
#include "replay/inputs/symbol_contract.h"
#include "replay/refusal.h"

namespace {

using replay::SymbolClass;

struct Named {
    const char* name;
    SymbolClass kind;
    double contractSize;
    const char* profit;
    const char* margin;
};

TEST(SymbolContract, TheNameTellsTheClassTheLotAndTheCurrencies) {
    const Named cases[] = {
        {"EURUSD", SymbolClass::kForex, 100000.0, "USD", "EUR"},
        {"GBPJPY", SymbolClass::kForex, 100000.0, "JPY", "GBP"},
        {"USDSEK", SymbolClass::kForex, 100000.0, "SEK", "USD"},
        // A broker's suffix or a leading '#'.
        {"EURUSDm", SymbolClass::kForex, 100000.0, "USD", "EUR"},
        {"#GBPUSD.pro", SymbolClass::kForex, 100000.0, "USD", "GBP"},
        {"XAUUSD", SymbolClass::kMetal, 100.0, "USD", "XAU"},
        {"XAUEUR", SymbolClass::kMetal, 100.0, "EUR", "XAU"},
        {"XAGUSD", SymbolClass::kMetal, 5000.0, "USD", "XAG"},
        {"GOLD", SymbolClass::kMetal, 100.0, "USD", "GOLD"},
        {"US30", SymbolClass::kIndex, 1.0, "USD", "USD"},
        {"US30.cash", SymbolClass::kIndex, 1.0, "USD", "USD"},
        {"NAS100", SymbolClass::kIndex, 1.0, "USD", "USD"},
        {"DE40", SymbolClass::kIndex, 1.0, "EUR", "EUR"},
        {"UK100", SymbolClass::kIndex, 1.0, "GBP", "GBP"},
        {"JP225", SymbolClass::kIndex, 1.0, "JPY", "JPY"},
        {"XTIUSD", SymbolClass::kCommodity, 1000.0, "USD", "USD"},
        {"UKOIL", SymbolClass::kCommodity, 1000.0, "USD", "USD"},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<replay::SymbolContract> byName = replay::symbolContract(c.name);
        ASSERT_TRUE(byName.has_value());
        EXPECT_EQ(byName->kind, c.kind);
        EXPECT_EQ(byName->contractSize, c.contractSize);
        EXPECT_EQ(byName->profitCurrency, c.profit);
        EXPECT_EQ(byName->marginCurrency, c.margin);
    }
    // Not a known name: two letters too few, a root with more capitals after it, no currency.
    for (const char* unknown : {"EURUS", "US30CASH", "BTCUSD", "ABCDEF", "EUREUR", "TEST"}) {
        EXPECT_FALSE(replay::symbolContract(unknown).has_value()) << unknown;
    }
}

TEST(SymbolContract, ThePairOfTwoCurrenciesIsTheOneTheMarketQuotes) {
    EXPECT_EQ(replay::marketPair("JPY", "USD"), "USDJPY");
    EXPECT_EQ(replay::marketPair("USD", "GBP"), "GBPUSD");
    EXPECT_EQ(replay::marketPair("JPY", "EUR"), "EURJPY");
    EXPECT_EQ(replay::marketPair("CHF", "AUD"), "AUDCHF");
    EXPECT_EQ(replay::marketPair("SEK", "USD"), "USDSEK");
}

TEST(SymbolFile, ReadsTheTerminalsLabelsAndKeepsTheUnusedOnes) {
    const std::vector<replay::SymbolRow> rows = replay::parseSymbolFile(
        "# gold\nContract size = 100\nStops level=5\n3-days swap = Friday\nSwap  type = in money\nExecution = Market\n",
        "x.txt");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].key, "contract_size");
    EXPECT_EQ(rows[0].value, "100");
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].key, "stop_level");
    EXPECT_EQ(rows[2].key, "swap_triple_day");
    EXPECT_EQ(rows[3].key, "swap_mode");
    EXPECT_EQ(rows[4].key, "");
    EXPECT_EQ(rows[4].value, "Execution");
    replaytest::expectRefusal([] { replay::parseSymbolFile("Digits = 2\nContract size 100\n", "x.txt"); },
                              "x.txt:2: expected key = value, found \"Contract size 100\"");
}

TEST(SymbolFile, ARowFillsWhatNoSettingGaveAndAValueThatDoesNotReadNamesItsLine) {
    replay::Settings settings;
    replay::applySetting(settings, "swap_long", "-1", "s.txt", 4);
    settings.symbolFile = "x.txt";
    settings.symbolRows = replay::parseSymbolFile("Swap long = -9\nSwap short = 2\nSwap type = in money\n", "x.txt");
    EXPECT_TRUE(replay::applySymbolRows(settings).empty());
    EXPECT_EQ(settings.swapLong, -1.0);
    EXPECT_EQ(settings.swapShort, 2.0);
    EXPECT_TRUE(settings.swapInMoney);
    settings.symbolRows = replay::parseSymbolFile("\nContract size = big\n", "x.txt");
    replaytest::expectRefusal([&settings] { replay::applySymbolRows(settings); },
                              "x.txt:2: contract_size: not a number: \"big\"");
}

}  // namespace
