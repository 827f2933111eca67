// The replay's trading rules on small histories: one support line at 1.1000
// whose buyStart level is 10 points above it (factor 1, Point 0.0001, no
// spread), broken by bar 6, so that a buy opens at the open of bar 7.
#include <gtest/gtest.h>

#include "replay/replay_api.h"
#include "replay/replay_engine.h"
#include "replay/svg_chart.h"
#include "replay/trade_summary.h"

namespace {

using replay::Bar;
using replay::ChartLine;
using replay::TradeRow;

constexpr int64_t kStart = 1550224800;  // 2019.02.15 10:00

struct Scenario {
    std::vector<Bar> bars;
    std::vector<ChartLine> lines;
    replay::Settings settings;

    Scenario() {
        settings.point = 0.0001;
        settings.digits = 4;
        settings.spread = 0;
        settings.factor = 1;
        settings.breakWindow = 3;
        settings.pullbackWindow = 2;
        settings.stopLoss = 0;
        settings.cover.clear();
        // Six bars below the line, the break, and the bar the buy opens in.
        for (int i = 0; i < 6; ++i) bar(1.0990, 1.0995, 1.0985, 1.0990);
        bar(1.0995, 1.1020, 1.0990, 1.1015);
        bar(1.1016, 1.1040, 1.1010, 1.1030);
        line("S", 1.1000, "buyStart 10 buySL 20");
        line("T", 1.1100, "buyTP 10");
    }
    void bar(double open, double high, double low, double close) {
        bars.push_back(Bar{kStart + 3600 * static_cast<int64_t>(bars.size()), open, high, low, close, 100});
    }
    void line(const char* name, double price, const char* description) {
        lines.push_back(ChartLine{name, TL_TR_TYPE_HLINE, 0, price, 0, 0.0, description,
                                  static_cast<int>(lines.size() + 1)});
    }
    replay::ReplayResult replay(bool texts = false) {
        replay::TextLog log(texts, texts);
        replay::ReplayEngine engine(replaytest::linkedApi(), bars, lines, settings, log);
        return engine.run();
    }
    std::vector<TradeRow> run() { return replay().rows; }
};

struct Close {
    std::size_t bar;
    const char* reason;
    double price;
    double lots;
    double points;
};

void expectCloses(const std::vector<TradeRow>& rows, const std::vector<Close>& closes) {
    ASSERT_EQ(rows.size(), closes.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].closeBar, closes[i].bar);
        EXPECT_EQ(rows[i].reason, closes[i].reason);
        EXPECT_DOUBLE_EQ(rows[i].closePrice, closes[i].price);
        EXPECT_DOUBLE_EQ(rows[i].lots, closes[i].lots);
        EXPECT_DOUBLE_EQ(rows[i].points, closes[i].points);
    }
}

TEST(ReplayEngine, ABreakOpensAtTheNextBarsOpenWithTheLinesLevelsAndClosesAtTheTarget) {
    Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.1025, 1.1080);
    const auto rows = scenario.run();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ticket, 1);
    EXPECT_EQ(rows[0].cmd, TL_OP_BUY);
    EXPECT_EQ(rows[0].openBar, 7u);
    EXPECT_EQ(rows[0].openTime, kStart + 7 * 3600);
    EXPECT_DOUBLE_EQ(rows[0].openPrice, 1.1016);
    EXPECT_EQ(rows[0].entry, "S buyStart");
    expectCloses(rows, {{8, "takeProfit", 1.1090, 0.1, 74.0}});
}

TEST(ReplayEngine, OrdersStillOpenAfterTheLastBarCloseAtItsClose) {
    Scenario scenario;
    expectCloses(scenario.run(), {{7, "endOfData", 1.1030, 0.1, 14.0}});
}

// Bar 8 reaches both the stop loss (1.0980) and the take profit (1.1090):
// the extreme nearer to its open comes first.
struct BothLevels {
    double open;
    Close close;
};

class ReplayEngineBothLevels : public ::testing::TestWithParam<BothLevels> {};

TEST_P(ReplayEngineBothLevels, TheExtremeNearerTheOpenDecides) {
    Scenario scenario;
    scenario.bar(GetParam().open, 1.1095, 1.0975, 1.1000);
    expectCloses(scenario.run(), {GetParam().close});
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayEngineBothLevels,
                         ::testing::Values(BothLevels{1.1030, {8, "stopLoss", 1.0980, 0.1, -36.0}},
                                           BothLevels{1.1080, {8, "takeProfit", 1.1090, 0.1, 74.0}},
                                           // An open beyond a level fills at the open.
                                           BothLevels{1.0970, {8, "stopLoss", 1.0970, 0.1, -46.0}},
                                           BothLevels{1.1098, {8, "takeProfit", 1.1098, 0.1, 82.0}}));

TEST(ReplayEngine, TheProfitCoverPlanClosesAShareAndLocksAProfit) {
    Scenario scenario;
    scenario.settings.cover = {{20, 5, 0, 50}};
    scenario.bar(1.1030, 1.1035, 1.1015, 1.1020);
    const auto rows = scenario.run();
    // 24 points at the high of bar 7: half closes there, the stop moves 5
    // points into profit, and bar 8 takes it.
    expectCloses(rows, {{7, "profitCover", 1.1040, 0.05, 24.0}, {8, "stopLoss", 1.1021, 0.05, 5.0}});
    EXPECT_DOUBLE_EQ(replay::summarize(rows).netPoints, 14.5);
}

TEST(ReplayEngine, APartialTakeProfitLineClosesItsShareOnce) {
    Scenario scenario;
    scenario.line("P", 1.1050, "buyTP 5, 50");
    scenario.bars.back().high = 1.1048;
    scenario.bar(1.1030, 1.1049, 1.1025, 1.1046);
    scenario.bar(1.1046, 1.1095, 1.1040, 1.1090);
    expectCloses(scenario.run(), {{7, "partialTP", 1.1048, 0.05, 32.0}, {9, "takeProfit", 1.1090, 0.05, 74.0}});
}

TEST(ReplayEngine, ACloseStopLossLineClosesTheSideAtTheNextOpen) {
    Scenario scenario;
    scenario.lines[0].description = "buyStart 10 buySL 20 buyCloseSL 5";
    scenario.bar(1.1030, 1.1031, 1.0985, 1.0990);
    scenario.bar(1.0992, 1.1000, 1.0988, 1.0995);
    expectCloses(scenario.run(), {{9, "closeSL", 1.0992, 0.1, -24.0}});
}

TEST(ReplayEngine, AnAddLineOpensAnotherOrderWhileTheSideHasOne) {
    Scenario scenario;
    scenario.line("A", 1.1035, "buyAdd 3");
    scenario.bars.back().close = 1.1020;
    scenario.bar(1.1020, 1.1045, 1.1018, 1.1040);
    scenario.bar(1.1041, 1.1045, 1.1030, 1.1035);
    const auto rows = scenario.run();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].entry, "S buyStart");
    EXPECT_EQ(rows[1].entry, "A buyAdd");
    EXPECT_EQ(rows[1].openBar, 9u);
    EXPECT_DOUBLE_EQ(rows[1].openPrice, 1.1041);
}

}  // namespace

namespace {

// Absurd but readable inputs replay and draw to the end: prices far beyond
// any market, a line that climbs a thousand points a minute, a point of 1000.
TEST(ReplayEngine, ExtremeInputsRunToTheEnd) {
    Scenario scenario;
    scenario.bar(1e300, 1e300, 1e300, 1e300);
    scenario.bar(1e-300, 1e-300, 1e-300, 1e-300);
    scenario.lines.push_back(ChartLine{"X", TL_TR_TYPE_TREND, kStart, 1.1, kStart + 60, 101.1,
                                       "sellStart 5, 10 sellSL 5 sellTP 3, 50 sellProfitSL 1, 99", 3});
    for (const double point : {0.0001, 1000.0}) {
        scenario.settings.point = point;
        scenario.settings.cover = {{1, 1, 1, 50}, {2, 2, 2, 50}};
        const replay::ReplayResult result = scenario.replay(true);
        const std::string chart = replay::renderChart(
            replay::ChartInput{scenario.bars, scenario.lines, result, replaytest::commandWords(), scenario.settings, "", 1});
        EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");
    }
}

}  // namespace
