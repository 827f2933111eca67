// Money on symbols other than an FX pair quoted in the account's currency:
// small histories of gold, an index and a yen cross, each a copy of
// statistics-history.csv whose point is a point of the symbol, replayed with
// its line and money-settings.txt (0.1 lots, no spread, 2.00 a lot of
// commission). The first trade makes 50 points and the fourth loses 45.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "replay/base/input_error.h"
#include "replay/replay_api.h"
#include "replay/session/options.h"
#include "replay/session/replay_request.h"
#include "replay/session/replay_session.h"

namespace {

replay::Options moneyRun(const std::string& symbol) {
    replay::Options options;
    options.history = TRADELIB_REPLAY_FIXTURES "/" + symbol + "60.csv";
    options.lines = TRADELIB_REPLAY_FIXTURES "/" + symbol + "60-lines.txt";
    options.settings = TRADELIB_REPLAY_FIXTURES "/money-settings.txt";
    return options;
}

// The profit column of trades.csv, row by row.
std::string profits(const std::string& trades) {
    std::string column;
    std::size_t start = trades.find('\n') + 1;
    while (start < trades.size()) {
        const std::size_t end = trades.find('\n', start);
        std::string row = trades.substr(start, end - start);
        std::size_t at = 0;
        for (int field = 0; field < 11; ++field) at = row.find(',', at) + 1;
        column += row.substr(at, row.find(',', at) - at) + " ";
        start = end + 1;
    }
    return column;
}

struct MoneyRun {
    const char* symbol;
    std::vector<std::string> sets;
    const char* profits;
};

TEST(MoneySession, EachSymbolsPointIsWorthWhatItsContractMakesIt) {
    const MoneyRun runs[] = {
        // 100 oz a lot at 2 digits: a point of 0.1 lots is 0.10; 50 points 5.00, less 0.20 commission.
        {"XAUUSD", {}, "4.80 6.30 -3.70 -4.70 -3.70 1.80 "},
        // 1 unit a lot at 1 digit: a point of 0.1 lots is 0.01.
        {"US30", {}, "0.30 0.45 -0.55 -0.65 -0.55 0.00 "},
        // 100000 GBP a lot at 3 digits: a point of 0.1 lots is 10 JPY, at USDJPY 110.000 on the
        // first day 0.0909 USD (50 points: 4.55), at 100.000 on the second 0.10 (-45 points: -4.50).
        {"GBPJPY",
         {"conversion=" TRADELIB_REPLAY_FIXTURES "/USDJPY60.csv"},
         "4.35 5.71 -3.38 -4.70 -3.70 1.80 "},
        // At a fixed USDJPY of 125: 50 points are 500 / 125 = 4.00 USD.
        {"GBPJPY", {"conversion_rate=125"}, "3.80 5.00 -3.00 -3.80 -3.00 1.40 "},
        // The symbol file's contract of 50 oz halves gold's money.
        {"XAUUSD",
         {"symbol_file=" TRADELIB_REPLAY_FIXTURES "/XAUUSD-symbol.txt"},
         "2.30 3.05 -1.95 -2.45 -1.95 0.80 "},
    };
    for (const MoneyRun& run : runs) {
        SCOPED_TRACE(run.symbol);
        replay::Options options = moneyRun(run.symbol);
        options.sets = run.sets;
        const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
        EXPECT_EQ(profits(outputs.trades), run.profits) << outputs.trades;
    }
}

TEST(MoneySession, TheRunSaysWhereTheContractCameFrom) {
    const replay::SessionOutputs gold = replay::runSession(replaytest::linkedApi(), replay::replayRequest(moneyRun("XAUUSD")));
    ASSERT_EQ(gold.warnings.size(), 1u);
    EXPECT_NE(gold.warnings[0].find("XAUUSD is taken for a metal: contract size 100, profit in USD"), std::string::npos)
        << gold.warnings[0];
    replay::Options fromFile = moneyRun("XAUUSD");
    fromFile.sets = {"symbol_file=" TRADELIB_REPLAY_FIXTURES "/XAUUSD-symbol.txt"};
    const replay::SessionOutputs filed = replay::runSession(replaytest::linkedApi(), replay::replayRequest(fromFile));
    ASSERT_EQ(filed.warnings.size(), 1u);
    EXPECT_NE(filed.warnings[0].find("properties the replay does not use: \"Execution\" (line 4)"), std::string::npos)
        << filed.warnings[0];
}

TEST(MoneySession, AConversionHistoryShorterThanTheHistoryIsWarnedAbout) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "late-conversion";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "USDJPY60.csv").string();
    std::ofstream(path) << "2019.03.05,00:00,100.000,100.000,100.000,100.000,1\n";
    replay::Options options = moneyRun("GBPJPY");
    options.sets = {"conversion=" + path};
    const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
    ASSERT_EQ(outputs.warnings.size(), 2u);
    EXPECT_NE(outputs.warnings[0].find("conversion: it begins at 2019.03.05 00:00, after"), std::string::npos)
        << outputs.warnings[0];
    EXPECT_NE(outputs.warnings[1].find("conversion: it ends at 2019.03.05 00:00, before"), std::string::npos)
        << outputs.warnings[1];
    // Every close converts at 100.000: the first makes 500 / 100 = 5.00, less 0.20.
    EXPECT_EQ(profits(outputs.trades), "4.80 6.30 -3.70 -4.70 -3.70 1.80 ");
}

TEST(MoneySession, ARunWhoseMoneyCannotBeKnownIsRefusedNamingTheSetting) {
    struct Refused {
        const char* symbol;
        std::vector<std::string> sets;
        const char* message;
    } refusals[] = {
        {"GBPJPY", {}, "the profits of GBPJPY are in JPY, not the account's USD: give --conversion with a USDJPY "
                       "history (such as USDJPY60.csv) or set conversion_rate to a USDJPY price"},
        {"GBPJPY", {"currency=EUR"}, "not the account's EUR: give --conversion with a EURJPY history"},
        {"GBPJPY", {"conversion=" TRADELIB_REPLAY_FIXTURES "/statistics-history.csv"},
         "statistics-history.csv: conversion: the file's name does not name a pair of JPY and USD"},
        {"GBPJPY", {"conversion=/nonexistent/USDJPY60.csv"},
         "option --set: conversion: /nonexistent/USDJPY60.csv: cannot open the file"},
        {"US30", {"symbol=ABC"}, "the replay cannot tell what a point of ABC is worth from its name: give "
                                 "--symbol-file"},
    };
    for (const Refused& refused : refusals) {
        replay::Options options = moneyRun(refused.symbol);
        options.sets = refused.sets;
        try {
            replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
            ADD_FAILURE() << refused.message;
        } catch (const replay::InputError& error) {
            EXPECT_NE(std::string(error.what()).find(refused.message), std::string::npos) << error.what();
        }
    }
    // Told the contract and its currency, the unknown symbol replays.
    replay::Options told = moneyRun("US30");
    told.sets = {"symbol=ABC", "contract_size=1", "profit_currency=USD"};
    EXPECT_EQ(profits(replay::runSession(replaytest::linkedApi(), replay::replayRequest(told)).trades), "0.30 0.45 -0.55 -0.65 -0.55 0.00 ");
}

}  // namespace
