// A small history for the replay's broker: one support line at 1.1000 whose
// buyStart level is 10 points above it (factor 1, Point 0.0001, no spread),
// broken by bar 6, so that the trader opens a buy at the open of bar 7,
// which the broker fills there.
#ifndef TRADELIB_TESTS_REPLAY_BROKER_SCENARIO_H
#define TRADELIB_TESTS_REPLAY_BROKER_SCENARIO_H

#include "replay/broker/simulator.h"
#include "replay/inputs/settings.h"
#include "replay/outputs/svg_chart.h"
#include "replay/replay_api.h"

namespace replaytest {

using replay::Bar;
using replay::ChartLine;
using replay::TradeRow;


inline constexpr int64_t kStart = 1550224800;  // 2019.02.15 10:00

struct Scenario {
    std::vector<Bar> bars;
    std::vector<ChartLine> lines;
    replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
    std::vector<std::string> descriptions;  // the lines' descriptions after the run

    Scenario() {
        settings.point = 0.0001;
        settings.digits = 4;
        settings.spread = 0;
        set("factor", "1");
        set("break_window", "3");
        set("pullback_window", "2");
        set("stop_loss", "0");
        set("cover", "");
        // Six bars below the line, the break, and the bar the buy opens in.
        for (int i = 0; i < 6; ++i) bar(1.0990, 1.0995, 1.0985, 1.0990);
        bar(1.0995, 1.1020, 1.0990, 1.1015);
        bar(1.1016, 1.1040, 1.1010, 1.1030);
        line("S", 1.1000, "buyStart 10 buySL 20");
        line("T", 1.1100, "buyTP 10");
    }
    void set(const char* key, const char* value) { replay::applySetting(settings, key, value, "test", 0); }
    void bar(double open, double high, double low, double close) {
        bars.push_back(Bar{kStart + 3600 * static_cast<int64_t>(bars.size()), open, high, low, close, 100});
    }
    void line(const char* name, double price, const char* description) {
        lines.push_back(ChartLine{name, TL_TR_TYPE_HLINE, 0, price, 0, 0.0, description,
                                  static_cast<int>(lines.size() + 1)});
    }
    // The journal's text after the run, when `texts`.
    std::string journal;
    replay::ReplayResult replay(bool texts = false, const replay::FaultRun* faults = nullptr) {
        replay::checkTraderSettings(replaytest::linkedApi(), settings, "test");
        replay::TextLog log(texts, texts);
        replay::Simulator simulator(replaytest::linkedApi(), bars, lines, settings, log);
        if (faults) simulator.withFaults(faults->plan, faults->seed);
        simulator.recordLevels(replay::chartLevelBars(bars, 1));
        replay::ReplayResult result = simulator.run();
        journal = log.text();
        descriptions.clear();
        for (int32_t index = 0; index < simulator.lines().count(); ++index) {
            descriptions.push_back(simulator.lines().description(index));
        }
        return result;
    }
    std::vector<TradeRow> run() { return replay().rows.vector(); }
};

}  // namespace replaytest

#endif
