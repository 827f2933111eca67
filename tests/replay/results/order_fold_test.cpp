#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "replay/base/plain_text.h"
#include "replay/outputs/report_html.h"
#include "replay/outputs/svg_chart.h"
#include "replay/replay_api.h"
#include "replay/results/summary.h"
#include "report/synthetic_replay.h"

namespace {

// The closes of `rows` in the order they close, as a replay lists them, so
// that the orders' closes interleave; with every order's last close marked
// when `mark`, and the tickets renumbered by `ticketOf`.
template <class TicketOf>
replay::TradeRows marked(const replay::TradeRows& rows, TicketOf&& ticketOf, bool mark) {
    std::vector<replay::TradeRow> closes = rows.vector();
    std::stable_sort(closes.begin(), closes.end(),
                     [](const replay::TradeRow& a, const replay::TradeRow& b) { return a.closeBar < b.closeBar; });
    std::map<int32_t, std::size_t> last;
    std::size_t index = 0;
    for (const replay::TradeRow& row : closes) last[row.ticket] = index++;
    replay::TradeRows out;
    index = 0;
    for (replay::TradeRow row : closes) {
        row.closesOrder = mark && last[row.ticket] == index++;
        row.ticket = ticketOf(row.ticket);
        out.push_back(row);
    }
    return out;
}

struct Outputs {
    std::string summary, chart, report;
};

Outputs outputsOf(const reporttest::SyntheticReplay& replay, const replay::ReplayResult& result) {
    const replay::Settings settings;
    const replay::Summary summary = replay::summarize(result.rows);
    Outputs outputs;
    replay::appendFormat(outputs.summary, "%d %d %d %.1f %d %d", summary.trades, summary.wins, summary.losses, summary.netPoints,
                 summary.orders, summary.partialCloses);
    const replay::FinishedReplay view{replay.bars, replay.lines, result, replaytest::commandWords(), settings, "long"};
    outputs.chart = replay::renderChart(replay::ChartInput{view, 4});
    outputs.report = replay::reportData(replay::ReportInput{view, replay.summaryJson});
    return outputs;
}

// 1,649 orders of two closes each, more than a block of closes holds, so
// that the closes are read back from the file: the figures of whole orders
// (the summary, the chart's orders that moved most, the report's orders and
// windows) are the same whether each order is let go at its last close or
// kept to the end, and whether the tickets count up one by one or not.
TEST(OrderFold, OrdersLetGoAtTheirLastCloseGiveTheSameOutputs) {
    const auto same = [](int32_t ticket) { return ticket; };
    const auto spaced = [](int32_t ticket) { return 3 * ticket + 7; };
    for (const bool consecutive : {true, false}) {
        std::vector<Outputs> outputs;
        for (const bool mark : {false, true}) {
            reporttest::SyntheticReplay replay = reporttest::syntheticReplay(20000, 12);
            ASSERT_GT(replay.result.rows.size(), replay::TradeRows::kDefaultBlockBytes / sizeof(replay::TradeRow));
            replay::TradeRows rows =
                consecutive ? marked(replay.result.rows, same, mark) : marked(replay.result.rows, spaced, mark);
            replay::OrderEvents events;
            for (replay::OrderEvent event : replay.result.events) {
                if (!consecutive) event.ticket = spaced(event.ticket);
                events.push_back(event);
            }
            replay.result.rows = std::move(rows);
            replay.result.events = std::move(events);
            outputs.push_back(outputsOf(replay, replay.result));
        }
        EXPECT_EQ(outputs[0].summary, outputs[1].summary) << consecutive;
        EXPECT_NE(outputs[0].summary.find(" 1649 1649"), std::string::npos) << outputs[0].summary;
        EXPECT_NE(outputs[0].chart.find("the 1000 of 1649 orders that moved most"), std::string::npos) << consecutive;
        EXPECT_TRUE(outputs[0].chart == outputs[1].chart) << consecutive;
        EXPECT_TRUE(outputs[0].report == outputs[1].report) << consecutive;
    }
}

}  // namespace
