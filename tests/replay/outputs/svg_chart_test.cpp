#include <gtest/gtest.h>

#include "replay/outputs/svg_chart.h"
#include "replay/replay_api.h"
#include "report/synthetic_replay.h"

namespace {

TEST(SvgChart, DrawsBarsLinesLevelsAndEveryEntryAndExit) {
    const std::vector<replay::Bar> bars = {{1550239200, 1.10, 1.12, 1.09, 1.11, 1}, {1550242800, 1.11, 1.13, 1.10, 1.12, 1}};
    const std::vector<replay::ChartLine> lines = {{"S<1>", TL_TR_TYPE_HLINE, 0, 1.105, 0, 0, "buyStart", 1}};
    replay::ReplayResult result;
    result.levels.push_back(replay::levelTrackOf(0, 0, {1.1055, 1.1055}, bars, 0.00001, 5, {0, 1}));
    result.rows.push_back(replay::TradeRow{1, 0, 1550242800, 1.111, 1, 1550242800, 1.125, 1, 0.05, 0.1, "partialTP", 140,
                                           "S<1> buyStart"});
    result.rows.push_back(replay::TradeRow{1, 0, 1550242800, 1.111, 1, 1550242800, 1.10, 1, 0.05, 0.1, "stopLoss", -110,
                                           "S<1> buyStart"});
    const replay::Settings settings;
    const std::string svg = replay::renderChart(
        replay::ChartInput{{bars, lines, result, replaytest::commandWords(), settings, "EURUSD & co"}, 4});
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("EURUSD &amp; co"), std::string::npos);
    EXPECT_NE(svg.find("<path class=\"body up\""), std::string::npos);
    EXPECT_NE(svg.find("<title>S&lt;1&gt;: buyStart</title>"), std::string::npos);
    EXPECT_NE(svg.find("<g class=\"level buy\"><title>S&lt;1&gt; buyStart</title>"), std::string::npos);
    // One entry per order, one exit per close.
    std::size_t entries = 0, exits = 0;
    for (std::size_t at = svg.find("<path class=\"entry buy\" d=\"M"); at != std::string::npos;
         at = svg.find("<path class=\"entry buy\" d=\"M", at + 1)) {
        ++entries;
    }
    for (std::size_t at = svg.find("<circle class=\"exit\" cx"); at != std::string::npos;
         at = svg.find("<circle class=\"exit\" cx", at + 1)) {
        ++exits;
    }
    EXPECT_EQ(entries, 2u);  // the legend's sample and the order
    EXPECT_EQ(exits, 8u);    // six legend samples and two closes
    EXPECT_NE(svg.find("partialTP, 140.0 points</title>"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// 20,000 M1 bars at 4 pixels would be 80,000 pixels wide: the chart draws
// M5 bars instead, and of the 1,649 orders the 1,000 that moved most.
TEST(SvgChart, ALongHistoryIsDrawnInCoarserBarsAndItsLargestOrders) {
    const reporttest::SyntheticReplay replay = reporttest::syntheticReplay(20000, 12);
    const replay::Settings settings;
    const std::string svg = replay::renderChart(
        replay::ChartInput{{replay.bars, replay.lines, replay.result, replaytest::commandWords(), settings, "long"}, 4});
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16152\""), std::string::npos);
    EXPECT_NE(svg.find(">long  |  M5 bars, the 1000 of 1649 orders that moved most</text>"), std::string::npos);
    std::size_t entries = 0;
    for (std::size_t at = svg.find("<path class=\"entry "); at != std::string::npos; at = svg.find("<path class=\"entry ", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1002u);  // two in the legend
    EXPECT_LT(svg.size(), 3u * 1000 * 1000);
}

}  // namespace
