#include <gtest/gtest.h>

#include "replay/history_csv.h"
#include "replay/trade_summary.h"

namespace {

using replay::TradeRow;

TradeRow row(int32_t ticket, int32_t cmd, double lots, double lotsStart, const char* reason, double points,
             std::string entry = "S1 buyStart") {
    return TradeRow{ticket, cmd,  1550239200, 1.12345, 0, 1550242800, 1.12845, 1, lots, lotsStart,
                    reason, points, entry};
}

TEST(TradeSummary, ATradesPointsWeighItsClosesByTheirShareOfItsLots) {
    const auto summary = replay::summarize({row(1, 0, 0.05, 0.1, "partialTP", 100), row(2, 1, 0.1, 0.1, "stopLoss", -80),
                                            row(1, 0, 0.05, 0.1, "stopLoss", -20), row(3, 0, 0.1, 0.1, "endOfData", 0)});
    EXPECT_EQ(summary.trades, 3);
    EXPECT_EQ(summary.wins, 1);
    EXPECT_EQ(summary.losses, 1);
    EXPECT_DOUBLE_EQ(summary.netPoints, -40.0);
    EXPECT_EQ(summary.closes, 4);
    EXPECT_EQ(summary.partialCloses, 1);
}

TEST(TradeSummary, TheCsvHasOneRowPerCloseAndQuotesAnEntryWithAComma) {
    replay::Settings settings;
    EXPECT_EQ(replay::tradesCsv({row(1, 0, 0.1, 0.1, "takeProfit", 500), row(2, 1, 0.05, 0.1, "closeSL", -0.04, "a,\"b\" sellAdd")},
                                settings),
              "ticket,side,open_time,open_price,close_time,close_price,lots,reason,points,entry\n"
              "1,buy,2019.02.15 14:00,1.12345,2019.02.15 15:00,1.12845,0.10,takeProfit,500.0,S1 buyStart\n"
              "2,sell,2019.02.15 14:00,1.12345,2019.02.15 15:00,1.12845,0.05,closeSL,0.0,\"a,\"\"b\"\" sellAdd\"\n");
}

TEST(TradeSummary, TheSummaryNamesTheHistoryAndTheCounts) {
    const std::vector<replay::Bar> bars = {{1550239200, 1, 1, 1, 1, 1}, {1568998800, 1, 1, 1, 1, 1}};
    replay::Summary summary;
    summary.trades = 2;
    summary.wins = 1;
    summary.losses = 1;
    summary.netPoints = 12.5;
    summary.closes = 3;
    summary.partialCloses = 1;
    EXPECT_EQ(replay::summaryText(summary, replay::Settings(), bars, 4),
              "replay of EURUSD: 2 bars from 2019.02.15 14:00 to 2019.09.20 17:00, 4 lines\n"
              "trades: 2\n"
              "wins: 1\n"
              "losses: 1\n"
              "net points: 12.5\n"
              "closes: 3 (partial: 1)\n");
}

}  // namespace
