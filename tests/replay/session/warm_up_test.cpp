#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/mt4_time.h"
#include "replay/session/replay_session.h"
#include "replay/replay_api.h"

namespace {

replay::Options bundled(std::vector<std::string> sets) {
    replay::Options options;
    options.history = TRADELIB_DATA_DIR "/EURUSD60.csv";
    options.lines = TRADELIB_DATA_DIR "/EURUSD60-lines.txt";
    options.sets = std::move(sets);
    options.debug = true;
    return options;
}

// The time the summary says the trader could trade from.
std::string tradableFrom(const replay::SessionOutputs& outputs) {
    std::smatch found;
    return std::regex_search(outputs.summary, found, std::regex("could trade from ([0-9.: ]+) \\(bar"))
               ? found[1].str()
               : "";
}

// The time of the last bar on which a filter of the trader said it had too
// few bars; empty for none.
std::string lastTooFewBars(const std::string& texts) {
    std::istringstream lines(texts);
    std::string line, bar, last;
    while (std::getline(lines, line)) {
        if (line.starts_with("[")) bar = line.substr(1, line.find(']') - 1);
        if (line.find("Bar count too low") != std::string::npos) last = bar;
    }
    return last;
}

// The summary's first tradable bar is the one after the last on which the
// library's filters say they lack bars, whichever window is the widest.
TEST(WarmUp, TheTraderCouldTradeFromTheBarAfterItsFiltersLastLackedBars) {
    const std::vector<replay::Bar> bars = replay::readHistory(TRADELIB_DATA_DIR "/EURUSD60.csv");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"break_window=2", "pullback_window=3"},
        {"break_window=2", "pullback_window=3", "reversal_window=4"},
        {"search_end=4"},
        {"break_window=20", "pullback_window=10"},
    };
    for (const std::vector<std::string>& sets : cases) {
        const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(bundled(sets)));
        const std::string last = lastTooFewBars(outputs.texts);
        ASSERT_NE(last, "") << testing::PrintToString(sets);
        std::size_t after = 0;
        while (after < bars.size() && replay::formatTime(bars[after].time) != last) ++after;
        ASSERT_LT(after + 1, bars.size());
        EXPECT_EQ(tradableFrom(outputs), replay::formatTime(bars[after + 1].time)) << testing::PrintToString(sets);
    }
}

// The bars before --from are the trader's look-back: with enough of them it
// decides from the period's first bar; with too few, from the first bar that
// has enough. Nothing opens before the period.
TEST(WarmUp, BarsBeforeThePeriodAreLookBack) {
    struct Case {
        const char* from;
        const char* summary;
    };
    const Case cases[] = {
        {"2019.03.01 00:00",
         "warm-up: 226 bars of look-back before the period; the trader needs 13, so it could trade from "
         "2019.03.01 00:00 (bar 1 of the period)\n"},
        {"2019.02.15 18:00",
         "warm-up: 4 bars of look-back before the period; the trader needs 13, so it could trade from "
         "2019.02.18 02:00 (bar 9 of the period)\n"},
    };
    for (const Case& c : cases) {
        replay::Options options = bundled({});
        options.from = replay::parseDateOrMinute(c.from)->first;
        const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
        EXPECT_NE(outputs.summary.find(c.summary), std::string::npos) << outputs.summary;
        // Every order opens in the period, and no filter lacks bars there.
        std::istringstream trades(outputs.trades);
        std::string row;
        std::getline(trades, row);
        while (std::getline(trades, row)) {
            const std::string opened = row.substr(row.find(',', row.find(',') + 1) + 1, 16);
            EXPECT_GE(opened, std::string(c.from)) << row;
        }
        const std::string last = lastTooFewBars(outputs.texts);
        EXPECT_TRUE(last.empty() || last < tradableFrom(outputs)) << last;
    }
}

// A fault plan's KIND@BAR counts from the period's first bar, not the look-back's.
TEST(WarmUp, AFaultsBarIsCountedInThePeriod) {
    replay::Options options = bundled({});
    options.debug = false;
    options.info = true;
    options.from = replay::parseDateOrMinute("2019.03.01 00:00")->first;
    options.faults = replay::parseFaultPlan("restart@3");
    options.faultsText = "restart@3";
    const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
    EXPECT_NE(outputs.texts.find("[2019.03.01 03:00] open  restart"), std::string::npos);
}

}  // namespace
