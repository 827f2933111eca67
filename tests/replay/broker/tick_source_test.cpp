// The ticks inside each bar from finer data, on the broker's small history
// (scenario.h): a buy opens at the open of bar 7 (10:00 + 7 h) with its stop
// loss at 1.0980 and its take profit at 1.1090.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "replay/broker/scenario.h"
#include "replay/broker/tick_source.h"
#include "replay/session/tick_inputs.h"

namespace {

using replay::Bar;
using replay::ChartLine;
using replay::FinerData;
using replay::TickModel;
using replay::TradeRow;
using replaytest::kStart;
using replaytest::Scenario;

constexpr int64_t kHour = 3600;

struct Modelled {
    replay::ReplayResult result;
    std::size_t modelledBars;
};

Modelled replayWith(Scenario& scenario, const FinerData& finer) {
    replay::checkTraderSettings(replaytest::linkedApi(), scenario.settings, "test");
    replay::TextLog log(false, false);
    replay::Simulator simulator(replaytest::linkedApi(), scenario.bars, scenario.lines, scenario.settings, log);
    replay::TickSource source(finer, scenario.bars, scenario.settings);
    simulator.withTicks(source);
    Modelled modelled{simulator.run(), 0};
    modelled.modelledBars = source.modelledBars();
    return modelled;
}

// Bar 8 reaches both levels. Its open lies nearer its low, so its own four
// ticks say the stop loss came first; its M1 bars say the price rose to the
// target at 18:07 before it fell.
TEST(TickModels, M1BarsSettleARaceBetweenTheStopAndTheTargetInsideABar) {
    Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.0975, 1.1000);
    const std::vector<TradeRow> ownTicks = scenario.run();
    ASSERT_EQ(ownTicks.size(), 1u);
    EXPECT_EQ(ownTicks[0].reason, "stopLoss");

    const int64_t bar8 = kStart + 8 * kHour;
    FinerData finer{TickModel::m1Ohlc, "", {}};
    finer.bars = {{bar8, 1.1030, 1.1060, 1.1025, 1.1055, 1},
                  {bar8 + 7 * 60, 1.1055, 1.1095, 1.1050, 1.1080, 1},
                  {bar8 + 30 * 60, 1.1080, 1.1080, 1.0975, 1.1000, 1}};
    const Modelled m1 = replayWith(scenario, finer);
    ASSERT_EQ(m1.result.rows.size(), 1u);
    const TradeRow close = m1.result.rows[0];
    EXPECT_EQ(close.reason, "takeProfit");
    EXPECT_DOUBLE_EQ(close.closePrice, 1.1090);
    EXPECT_EQ(close.closeBar, 8u);
    // The tick's time is its M1 bar's.
    EXPECT_EQ(close.closeTime, bar8 + 7 * 60);
    // Bars 0 to 7 have no M1 bars: their own ticks fill in.
    EXPECT_EQ(close.openTime, kStart + 7 * kHour);
    EXPECT_EQ(m1.modelledBars, 1u);
}

// M1 bars in bars 6 and 8 only; one before the first bar and one in a
// missing hour of the chart belong to none.
TEST(TickModels, TheModellingQualityIsTheShareOfBarsTheFinerDataReaches) {
    Scenario scenario;
    scenario.bar(1.1030, 1.1040, 1.1020, 1.1035);
    scenario.bars.push_back(Bar{kStart + 10 * kHour, 1.1035, 1.1040, 1.1030, 1.1035, 1});
    FinerData finer{TickModel::m1Ohlc, "", {}};
    finer.bars = {{kStart - 60, 1.0990, 1.0990, 1.0990, 1.0990, 1},
                  {kStart + 6 * kHour + 60, 1.0995, 1.1020, 1.0990, 1.1015, 1},
                  {kStart + 8 * kHour + 60, 1.1030, 1.1040, 1.1020, 1.1035, 1},
                  {kStart + 9 * kHour + 60, 1.2000, 1.2000, 1.2000, 1.2000, 1}};
    const Modelled m1 = replayWith(scenario, finer);
    EXPECT_EQ(m1.modelledBars, 2u);
    EXPECT_EQ(replay::modelSummaryText(TickModel::m1Ohlc, m1.modelledBars, scenario.bars.size()),
              "model: m1-ohlc, modelling quality 20.00% (2 of 10 bars from M1 bars)\n");
    // The M1 bar at 19:01 lies in no chart bar: the order never sees 1.2000.
    ASSERT_EQ(m1.result.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(m1.result.rows[0].closePrice, 1.1035);
}

// The buy opens at the Ask of bar 7's first tick and closes at the end at
// the last tick's Bid, 1.1030: the spread of the ticks, not the setting's 0
// points, is its cost; min_spread widens a tick whose Ask lies nearer.
TEST(TickModels, TickDataCostsTheSpreadOfItsTicks) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tradelib-spread-ticks.csv";
    std::ofstream(path) << "Time,Bid,Ask\n"
                           "2019.02.15 16:59:59.900,1.0990,1.0991\n"  // bar 6's close
                           "2019.02.15 17:00:02.250,1.1016,1.1019\n"
                           "2019.02.15 17:20:00.000,1.1040,1.1048\n"
                           "2019.02.15 17:20:00.000,1.1010,1.1011\n"
                           "2019.02.15 17:59:00.000,1.1030,1.1031\n";
    struct Case {
        const char* minSpread;
        double open;
        double points;
    };
    for (const Case& c : {Case{"0", 1.1019, 11.0}, Case{"5", 1.1021, 9.0}}) {
        SCOPED_TRACE(c.minSpread);
        Scenario scenario;
        scenario.set("min_spread", c.minSpread);
        const Modelled ticks = replayWith(scenario, FinerData{TickModel::ticks, path.string(), {}});
        ASSERT_EQ(ticks.result.rows.size(), 1u);
        const TradeRow row = ticks.result.rows[0];
        EXPECT_DOUBLE_EQ(row.openPrice, c.open);
        EXPECT_EQ(row.openTime, kStart + 7 * kHour + 2);
        EXPECT_EQ(row.reason, "endOfData");
        EXPECT_DOUBLE_EQ(row.closePrice, 1.1030);
        EXPECT_DOUBLE_EQ(row.points, c.points);
        // 0.1 lots of a point at 0.0001 a unit of 100000: 1.00 a point.
        EXPECT_DOUBLE_EQ(row.profit, c.points);
        EXPECT_EQ(ticks.modelledBars, 2u);
    }
    std::filesystem::remove(path);
}

// A sweep's passes on one thread read the tick file once: the first keeps
// its ticks, and the next replays them with the file gone.
TEST(TickModels, TheReplaysOfAThreadReadATickFileOnce) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tradelib-taped-ticks.csv";
    std::ofstream(path) << "2019.02.15 17:00:02.250,1.1016,1.1019\n2019.02.15 17:59:00.000,1.1030,1.1031\n"
                           "2019.02.15 19:00:00.000,1.1040,1.1041\n";  // after the last bar
    FinerData finer{TickModel::ticks, path.string(), {}};
    finer.tapePerThread = true;
    Scenario first;
    const Modelled read = replayWith(first, finer);
    std::filesystem::remove(path);
    Scenario second;
    const Modelled taped = replayWith(second, finer);
    ASSERT_EQ(taped.result.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(taped.result.rows[0].openPrice, read.result.rows[0].openPrice);
    EXPECT_DOUBLE_EQ(taped.result.rows[0].closePrice, 1.1030);
    EXPECT_EQ(taped.modelledBars, 1u);
    // Another file is read, not the tape.
    finer.path = path.string() + ".missing";
    Scenario third;
    EXPECT_THROW(replayWith(third, finer), replay::InputError);
}

// The line prices of a bar are written under its open time, whatever the
// times of its ticks.
TEST(TickModels, LinePricesCarryTheBarsTime) {
    Scenario scenario;
    scenario.lines.push_back(ChartLine{"D", TL_TR_TYPE_TREND, kStart, 1.1000, kStart + 7 * kHour, 1.1070, "buyTP 10", 3});
    FinerData finer{TickModel::m1Ohlc, "", {{kStart + 7 * kHour + 300, 1.1016, 1.1040, 1.1010, 1.1030, 1}}};
    replay::TextLog log(false, false);
    replay::Simulator simulator(replaytest::linkedApi(), scenario.bars, scenario.lines, scenario.settings, log);
    replay::TickSource source(finer, scenario.bars, scenario.settings);
    simulator.withTicks(source);
    std::string csv;
    simulator.writeLinePrices(csv);
    simulator.run();
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1)), "time,line,price\n2019.02.15 10:00,D,1.1");
    EXPECT_NE(csv.find("\n2019.02.15 17:00,D,1.107\n"), std::string::npos) << csv;
}

// One tick a bar, at its open: bar 8's range reaches neither level.
TEST(TickModels, OpenPricesReplayOneTickABar) {
    Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.0975, 1.1000);
    const Modelled open = replayWith(scenario, FinerData{TickModel::openPrices, "", {}});
    ASSERT_EQ(open.result.rows.size(), 1u);
    EXPECT_EQ(open.result.rows[0].reason, "endOfData");
    EXPECT_DOUBLE_EQ(open.result.rows[0].closePrice, 1.1030);
    EXPECT_EQ(replay::modelSummaryText(TickModel::openPrices, open.modelledBars, scenario.bars.size()),
              "model: open-prices (one tick a bar, at its open), modelling quality n/a\n");
}

}  // namespace
