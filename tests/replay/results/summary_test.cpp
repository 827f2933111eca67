#include <gtest/gtest.h>

#include "replay/inputs/history_csv.h"
#include "replay/outputs/trade_lists.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"

namespace {

using replay::OrderEvent;
using replay::TradeRow;

TradeRow row(int32_t ticket, int32_t cmd, double lots, double lotsStart, const char* reason, double points,
             double profit = 0.0, std::string entry = "S1 buyStart") {
    TradeRow r{ticket, cmd,  1550239200, 1.12345, 0, 1550242800, 1.12845, 1, lots, lotsStart,
               reason, points, entry};
    r.profit = profit;
    return r;
}

// Trades are closes and win by their money; an order's points weigh its
// closes by their share of its lots.
TEST(TradeSummary, CountsClosesAndOrdersAndWeighAnOrdersPoints) {
    const auto summary = replay::summarize({row(1, 0, 0.05, 0.1, "partialTP", 100, 5.0),
                                            row(2, 1, 0.1, 0.1, "stopLoss", -80, -8.0),
                                            row(1, 0, 0.05, 0.1, "stopLoss", -20, -1.0),
                                            row(3, 0, 0.1, 0.1, "endOfData", 0, 0.0)});
    EXPECT_EQ(summary.trades, 4);
    EXPECT_EQ(summary.wins, 2);
    EXPECT_EQ(summary.losses, 2);
    EXPECT_DOUBLE_EQ(summary.netPoints, -40.0);
    EXPECT_EQ(summary.orders, 3);
    EXPECT_EQ(summary.partialCloses, 1);
}

TEST(TradeSummary, TheCsvHasOneRowPerCloseWithItsMoneyAndQuotesAnEntryWithAComma) {
    replay::Settings settings;
    TradeRow first = row(1, 0, 0.1, 0.1, "takeProfit", 500, 50.0);
    first.stopLoss = 1.12045;
    first.takeProfit = 1.12845;
    first.balance = 10050.0;
    TradeRow second = row(2, 1, 0.05, 0.1, "closeSL", -0.04, -0.01, "a,\"b\" sellAdd");
    second.closeTime = first.openTime + 3 * 86400 + 5 * 3600 + 55 * 60;
    second.balance = 10049.99;
    EXPECT_EQ(replay::tradesCsv({first, second}, settings),
              "ticket,side,open_time,open_price,stop_loss,take_profit,close_time,close_price,lots,reason,points,profit,"
              "balance,duration,entry\n"
              "1,buy,2019.02.15 14:00,1.12345,1.12045,1.12845,2019.02.15 15:00,1.12845,0.10,takeProfit,500.0,50.00,"
              "10050.00,0d 01:00,S1 buyStart\n"
              "2,sell,2019.02.15 14:00,1.12345,0.00000,0.00000,2019.02.18 19:55,1.12845,0.05,closeSL,0.0,-0.01,"
              "10049.99,3d 05:55,\"a,\"\"b\"\" sellAdd\"\n");
}

TEST(TradeSummary, TheOrderEventsCsvShowsThePriceOfTradesAndTheProfitOfCloses) {
    replay::Settings settings;
    settings.digits = 3;
    const int64_t time = 1550239200;
    std::vector<OrderEvent> events = {
        {4, 0, time, 0, "open", 110.123, 0.1, 109.5, 111.0, "R1 buyStart"},
        {4, 0, time + 3600, 1, "modify", 0.0, 0.1, 110.2, 111.0, "profitCover"},
        {4, 0, time + 7200, 2, "partial", 110.5, 0.05, 110.2, 111.0, "profitCover"},
        {4, 0, time + 10800, 3, "close", 110.2, 0.05, 110.2, 111.0, "stopLoss"}};
    for (OrderEvent& event : events) event.balance = 1000.0;
    events[2].profit = 17.0;
    events[2].balance = 1017.0;
    events[3].profit = 3.75;
    events[3].balance = 1020.75;
    EXPECT_EQ(replay::ordersCsv(events, settings),
              "time,event,ticket,side,lots,price,stop_loss,take_profit,profit,balance,reason\n"
              "2019.02.15 14:00,open,4,buy,0.10,110.123,109.500,111.000,,1000.00,R1 buyStart\n"
              "2019.02.15 15:00,modify,4,buy,0.10,,110.200,111.000,,1000.00,profitCover\n"
              "2019.02.15 16:00,partial,4,buy,0.05,110.500,110.200,111.000,17.00,1017.00,profitCover\n"
              "2019.02.15 17:00,close,4,buy,0.05,110.200,110.200,111.000,3.75,1020.75,stopLoss\n");
}

// A long list given to a sink reaches it a megabyte or so at a time, in
// order: the pieces and the rest are the list's whole text.
TEST(TradeSummary, ALongListReachesItsSinkInPiecesThatMakeTheWholeText) {
    replay::Settings settings;
    std::vector<TradeRow> rows(30000, row(1, 0, 0.1, 0.1, "takeProfit", 500, 50.0));
    std::vector<OrderEvent> events(30000, OrderEvent{4, 0, 1550239200, 0, "open", 1.1, 0.1, 1.09, 1.2, "R1 buyStart"});
    for (const bool orders : {false, true}) {
        const std::string whole = orders ? replay::ordersCsv(events, settings) : replay::tradesCsv(rows, settings);
        ASSERT_GT(whole.size(), 2u << 20);
        std::string pieces;
        int calls = 0;
        const replay::TextSink sink = [&](std::string& text) {
            EXPECT_GE(text.size(), 1u << 20);
            pieces += text;
            text.clear();
            ++calls;
        };
        pieces += orders ? replay::ordersCsv(events, settings, sink) : replay::tradesCsv(rows, settings, sink);
        EXPECT_GE(calls, 2);
        EXPECT_EQ(pieces, whole);
    }
}

// The text lists the figures the JSON holds, each rounded the one way: a
// half cent away from zero, whatever the target's printf does with halves
// (1.125 and 0.125 are exact binary halves).
TEST(TradeSummary, TheTextAndTheJsonShowTheSameFiguresRoundedTheSameWay) {
    const std::vector<replay::Bar> bars = {{1550239200, 1, 1, 1, 1, 1}, {1568998800, 1, 1, 1, 1, 1}};
    replay::Settings settings;
    settings.currency = "EUR";
    const std::vector<TradeRow> rows = {row(1, 1, 0.05, 0.1, "partialTP", 5, 0.25),
                                        row(1, 1, 0.05, 0.1, "stopLoss", -2, -0.10),
                                        row(2, 0, 0.1, 0.1, "takeProfit", 20, 2.0)};
    replay::Summary summary = replay::summarize(rows);
    const replay::Statistics statistics =
        replay::computeStatistics(rows, 10000.0, replay::Drawdowns{9990.0, 10.0, 12.5, 0.125, 0.13, 12.0});
    // The costs and the margin come from the broker, as it gives them.
    summary.costs = replay::Costs{1.5, 0.6, -0.25};
    summary.margin = replay::MarginFigures{113.25, 850.5, 1, 2, 3};
    EXPECT_EQ(replay::summaryText(summary, statistics, settings, bars, 4),
              "replay of EURUSD: 2 bars from 2019.02.15 14:00 to 2019.09.20 17:00, 4 lines\n"
              "trades: 3\n"
              "wins: 2\n"
              "losses: 1\n"
              "net points: 21.5\n"
              "orders: 2 (partial closes: 1)\n"
              "initial deposit: 10000.00 EUR\n"
              "total net profit: 2.15\n"
              "gross profit: 2.25\n"
              "gross loss: -0.10\n"
              "profit factor: 22.50\n"
              "expected payoff: 0.72\n"
              "absolute drawdown: 10.00\n"
              "maximal drawdown: 12.50 (0.13%)\n"
              "relative drawdown: 0.13% (12.00)\n"
              "total trades: 3\n"
              "short positions (won %): 2 (50.00%)\n"
              "long positions (won %): 1 (100.00%)\n"
              "profit trades (% of total): 2 (66.67%)\n"
              "loss trades (% of total): 1 (33.33%)\n"
              "largest profit trade: 2.00\n"
              "largest loss trade: -0.10\n"
              "average profit trade: 1.13\n"
              "average loss trade: -0.10\n"
              "maximum consecutive wins (profit in money): 1 (2.00)\n"
              "maximum consecutive losses (loss in money): 1 (-0.10)\n"
              "maximal consecutive profit (count of wins): 2.00 (1)\n"
              "maximal consecutive loss (count of losses): -0.10 (1)\n"
              "average consecutive wins: 1\n"
              "average consecutive losses: 1\n"
              "costs paid (spread, commission, swap): 1.85 (1.50, 0.60, -0.25)\n"
              "maximal margin (lowest margin level): 113.25 (850.50%)\n"
              "stop-outs (margin calls, opens refused for margin): 2 (1, 3)\n");
    const std::string json = replay::summaryJson(summary, statistics, settings, bars, 4);
    for (const char* figure : {"{\n  \"symbol\": \"EURUSD\",\n", "\"currency\": \"EUR\",\n",
                               "\"maximal_drawdown_percent\": 0.13,\n", "\"average_profit_trade\": 1.13,\n",
                               "\"profit_trades_percent\": 66.67,\n", "\"swap_paid\": -0.25,\n",
                               "\"opens_refused_for_margin\": 3\n}\n"}) {
        EXPECT_NE(json.find(figure), std::string::npos) << figure << " in\n" << json;
    }
}

}  // namespace
