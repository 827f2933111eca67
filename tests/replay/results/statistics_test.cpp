// The tester's statistics: from booked closes and the equity's drawdowns,
// and from a small history replayed end to end.
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

#include "replay/replay_api.h"
#include "replay/results/statistics.h"
#include "replay/session/options.h"
#include "replay/session/replay_session.h"
#include "tradelib.h"

namespace {

using replay::Streak;
using replay::Statistics;
using replay::TradeRow;

struct Close {
    int32_t cmd;
    double profit;
};

std::vector<TradeRow> closes(const std::vector<Close>& list) {
    std::vector<TradeRow> rows;
    int32_t ticket = 1;
    for (const Close& close : list) {
        TradeRow row{ticket++, close.cmd, 0, 1.1, 0, 0, 1.1, 0, 0.1, 0.1, "stopLoss", 0.0, ""};
        row.profit = close.profit;
        rows.push_back(row);
    }
    return rows;
}

void expectStreak(const Streak& run, int count, double money, const char* what) {
    EXPECT_EQ(run.count, count) << what;
    EXPECT_DOUBLE_EQ(run.money, money) << what;
}

// Runs, in the order of the closes: wins +10 +0 (a close of 0 is a profit
// trade), loss -5, win +30, losses -7 -8, wins +4 +6 +1.
//   gross profit 10 + 0 + 30 + 4 + 6 + 1 = 51, gross loss -5 - 7 - 8 = -20,
//   net 31, profit factor 51 / 20 = 2.55, expected payoff 31 / 9;
//   sells: #2 #3 #6 #8, of which #2 and #8 won; buys: #1 #4 #5 #7 #9, all but #5 won;
//   average profit 51 / 6 = 8.5, average loss -20 / 3;
//   the longest run of wins is the last, 3 trades making 11; the run that made
//   most is the single +30; of losses the run -7 -8 is both;
//   wins per run 6 / 3 = 2, losses per run 3 / 2 = 1.5, which rounds to 2.
TEST(Statistics, EveryFigureOfTheClosesInTheirOrder) {
    const replay::Drawdowns drawdowns{980.0, 20.0, 35.0, 3.5, 4.0, 30.0};
    const Statistics s = replay::computeStatistics(
        closes({{TL_OP_BUY, 10.0},
                {TL_OP_SELL, 0.0},
                {TL_OP_SELL, -5.0},
                {TL_OP_BUY, 30.0},
                {TL_OP_BUY, -7.0},
                {TL_OP_SELL, -8.0},
                {TL_OP_BUY, 4.0},
                {TL_OP_SELL, 6.0},
                {TL_OP_BUY, 1.0}}),
        1000.0, drawdowns);
    EXPECT_DOUBLE_EQ(s.initialDeposit, 1000.0);
    EXPECT_DOUBLE_EQ(s.grossProfit, 51.0);
    EXPECT_DOUBLE_EQ(s.grossLoss, -20.0);
    EXPECT_DOUBLE_EQ(s.totalNetProfit, 31.0);
    EXPECT_DOUBLE_EQ(s.profitFactor, 2.55);
    EXPECT_DOUBLE_EQ(s.expectedPayoff, 31.0 / 9.0);
    EXPECT_DOUBLE_EQ(s.drawdowns.maximal, 35.0);
    EXPECT_DOUBLE_EQ(s.drawdowns.relative, 30.0);
    EXPECT_EQ(s.totalTrades, 9);
    EXPECT_EQ(s.shortPositions, 4);
    EXPECT_EQ(s.shortWon, 2);
    EXPECT_EQ(s.longPositions, 5);
    EXPECT_EQ(s.longWon, 4);
    EXPECT_EQ(s.profitTrades, 6);
    EXPECT_EQ(s.lossTrades, 3);
    EXPECT_DOUBLE_EQ(s.largestProfitTrade, 30.0);
    EXPECT_DOUBLE_EQ(s.largestLossTrade, -8.0);
    EXPECT_DOUBLE_EQ(s.averageProfitTrade, 8.5);
    EXPECT_DOUBLE_EQ(s.averageLossTrade, -20.0 / 3.0);
    expectStreak(s.maxConsecutiveWins, 3, 11.0, "longest wins");
    expectStreak(s.maximalConsecutiveProfit, 1, 30.0, "most won");
    expectStreak(s.maxConsecutiveLosses, 2, -15.0, "longest losses");
    expectStreak(s.maximalConsecutiveLoss, 2, -15.0, "most lost");
    EXPECT_EQ(s.averageConsecutiveWins, 2);
    EXPECT_EQ(s.averageConsecutiveLosses, 2);
    EXPECT_DOUBLE_EQ(replay::percentOf(s.shortWon, s.shortPositions), 50.0);
    EXPECT_DOUBLE_EQ(replay::percentOf(s.profitTrades, s.totalTrades), 200.0 / 3.0);
}

// Of two runs as long, the one that made (or lost) more; of two that made as
// much, the longer. Wins: 1 2 | 3 3 | 6; losses: -6 | -3 -3 | -2 -4.
TEST(Statistics, TiesBetweenRuns) {
    const Statistics s = replay::computeStatistics(closes({{TL_OP_BUY, 1.0},
                                                           {TL_OP_BUY, 2.0},
                                                           {TL_OP_BUY, -6.0},
                                                           {TL_OP_BUY, 3.0},
                                                           {TL_OP_BUY, 3.0},
                                                           {TL_OP_BUY, -3.0},
                                                           {TL_OP_BUY, -3.0},
                                                           {TL_OP_BUY, 6.0},
                                                           {TL_OP_BUY, -2.0},
                                                           {TL_OP_BUY, -4.0}}),
                                                   1000.0, {});
    expectStreak(s.maxConsecutiveWins, 2, 6.0, "longest wins: 3 + 3 over 1 + 2");
    expectStreak(s.maximalConsecutiveProfit, 2, 6.0, "most won: 3 + 3 over the single 6");
    expectStreak(s.maxConsecutiveLosses, 2, -6.0, "longest losses: two that lost 6");
    expectStreak(s.maximalConsecutiveLoss, 2, -6.0, "most lost: -3 - 3 over the single -6");
    EXPECT_EQ(s.averageConsecutiveWins, 2);    // 5 wins in 3 runs
    EXPECT_EQ(s.averageConsecutiveLosses, 2);  // 5 losses in 3 runs
}

// A figure that divides by nothing is 0, as is a run that never came.
TEST(Statistics, WithoutTradesEveryFigureIsZero) {
    const Statistics s = replay::computeStatistics({}, 1000.0, {});
    EXPECT_DOUBLE_EQ(s.initialDeposit, 1000.0);
    EXPECT_EQ(s.totalTrades, 0);
    for (const double figure : {s.totalNetProfit, s.grossProfit, s.grossLoss, s.profitFactor, s.expectedPayoff,
                                s.largestProfitTrade, s.largestLossTrade, s.averageProfitTrade, s.averageLossTrade}) {
        EXPECT_EQ(figure, 0.0);
    }
    for (const Streak& run : {s.maxConsecutiveWins, s.maxConsecutiveLosses, s.maximalConsecutiveProfit,
                           s.maximalConsecutiveLoss}) {
        expectStreak(run, 0, 0.0, "no run");
    }
    EXPECT_EQ(s.averageConsecutiveWins, 0);
    EXPECT_EQ(s.averageConsecutiveLosses, 0);
    EXPECT_EQ(replay::percentOf(s.profitTrades, s.totalTrades), 0.0);
}

// Without a loss the profit factor is infinite (a sweep ranks it above every
// finite one), and every figure of losses is 0.
TEST(Statistics, AllWins) {
    const Statistics s =
        replay::computeStatistics(closes({{TL_OP_SELL, 2.5}, {TL_OP_BUY, 7.25}, {TL_OP_SELL, 0.25}}), 1000.0, {});
    EXPECT_DOUBLE_EQ(s.grossProfit, 10.0);
    EXPECT_EQ(s.grossLoss, 0.0);
    EXPECT_EQ(s.profitFactor, HUGE_VAL);
    EXPECT_DOUBLE_EQ(s.expectedPayoff, 10.0 / 3.0);
    EXPECT_EQ(s.shortWon, 2);
    EXPECT_EQ(s.lossTrades, 0);
    EXPECT_EQ(s.largestLossTrade, 0.0);
    EXPECT_EQ(s.averageLossTrade, 0.0);
    expectStreak(s.maxConsecutiveWins, 3, 10.0, "one run of wins");
    expectStreak(s.maxConsecutiveLosses, 0, 0.0, "no loss");
    EXPECT_EQ(s.averageConsecutiveWins, 3);
    EXPECT_EQ(s.averageConsecutiveLosses, 0);
}

// fixtures/statistics-*: one line at 1.1000 that opens buys when a bar closes
// above 1.1010 and sells when one closes below 1.0990, stop losses 20 points
// beyond the line (1.0980, 1.1020), take profits 50 points from the entry.
// 4-digit prices without spread; at 0.1 lots a point is 0.1 * 100000 *
// 0.0001 = 1.00, and each close pays 0.1 * 2 = 0.20 of commission. Deposit
// 1000.
//
// The trades, each opening at the open of the bar after its signal:
//   #1 buy 1.1015, take profit 1.1065 reached:   +50 points  49.80  balance 1049.80
//   #2 sell 1.0985, a bar opens at 1.0920, beyond
//      the take profit 1.0935, and fills there:   +65 points  64.80  balance 1114.60
//   #3 buy 1.1015, stop loss 1.0980:              -35 points -35.20  balance 1079.40
//   #4 sell 1.0985, a bar opens at 1.1030, beyond
//      the stop loss 1.1020:                      -45 points -45.20  balance 1034.20
//   #5 buy 1.1015, stop loss 1.0980:              -35 points -35.20  balance  999.00
//   #6 buy 1.1015, open at the end, closes at
//      the last close 1.1035:                     +20 points  19.80  balance 1018.80
// gross profit 49.80 + 64.80 + 19.80 = 134.40; gross loss -35.20 - 45.20 - 35.20
// = -115.60; net 18.80; profit factor 134.40 / 115.60 = 1.1626; expected payoff
// 18.80 / 6 = 3.133; sells 2 (1 won, 50%), buys 4 (2 won, 50%); 3 profit and 3
// loss trades (50% each); largest 64.80 and -45.20; averages 134.40 / 3 = 44.80
// and -115.60 / 3 = -38.533; runs: wins #1 #2 (114.60), losses #3 #4 #5
// (-115.60), win #6 (19.80); wins per run 3 / 2 = 1.5, rounded 2; losses 3.
//
// The equity after each tick of the bars with an order open (open, the
// extreme nearer the open, the other extreme, the close):
//   #1: 999.80 (the commission), 988.80 (low 1.1004, -11), take profit: 1049.80
//   #2: 1049.60, 1046.60 (high 1.0988), 1084.60 (low 1.0950), 1074.60, then 1114.60
//   #3: 1114.40, 1117.40 (high 1.1018, the highest), stop loss: 1079.40
//   #4: 1079.20, 1082.20 (low 1.0982), 1064.20 (high 1.1000), 1066.20, then 1034.20
//   #5: 1034.00, 1037.00, stop loss: 999.00
//   #6: 998.80, 993.80 (low 1.1010), 1023.80, 1018.80
// The lowest equity 988.80 makes the absolute drawdown 1000 - 988.80 = 11.20
// (a fall of 1.12% of the deposit); the fall from 1117.40 to 993.80 = 123.60,
// 11.06% of its peak, is both the maximal and the relative drawdown.
//
// The account's course: 38 H1 bars, 24 on 4 March and 14 on the 5th, whose
// last closes leave equities of 1079.40 (no order open at 23:00) and 1018.80.
// Return 18.80 / 1000 = 1.88%; from 4 March 00:00 to 5 March 13:00 are 37
// hours, 37 / 24 / 365.25 years, so CAGR = 1.0188^(365.25 x 24 / 37) - 1 =
// 8149.39%. Daily returns +0.0794 and 1018.80 / 1079.40 - 1 = -0.056142:
// mean 0.011629, sample deviation 0.135542 / sqrt 2 = 0.095843, Sharpe
// 0.011629 / 0.095843 x sqrt 252 = 1.93; downside deviation sqrt(0.056142^2
// / 2) = 0.039698, Sortino 4.65. Calmar 8149.39 / 11.0614 = 736.74; recovery
// factor 18.80 / 123.60 = 0.15. SQN: the profits' mean 3.1333 and sample
// deviation sqrt(11533.33 / 5) = 48.028, sqrt 6 x 3.1333 / 48.028 = 0.16.
// At the bars' closes the equity stays at its peak 1114.60 from 12:00 to
// 17:00 and falls at 18:00, never to come back: 17:00 to 13:00 the next day
// is 20 hours, 0.83 days. Orders are open in 8 of the 38 bars (05:00, 11:00,
// 12:00, 18:00, then 00:00, 01:00, 07:00, 13:00): 21.05%. March: 1.88%.
TEST(Statistics, ASmallHistoryWithKnownTrades) {
    replay::Options options;
    options.history = TRADELIB_REPLAY_FIXTURES "/statistics-history.csv";
    options.lines = TRADELIB_REPLAY_FIXTURES "/statistics-lines.txt";
    options.settings = TRADELIB_REPLAY_FIXTURES "/statistics-settings.txt";
    const replay::SessionOutputs outputs = replay::runSession(replaytest::linkedApi(), replay::replayRequest(options));
    EXPECT_EQ(outputs.trades,
              "ticket,side,open_time,open_price,stop_loss,take_profit,close_time,close_price,lots,reason,points,profit,"
              "balance,duration,entry\n"
              "1,buy,2019.03.04 05:00,1.1015,1.0980,1.1065,2019.03.04 05:00,1.1065,0.10,takeProfit,50.0,49.80,1049.80,"
              "0d 00:00,S buyStart\n"
              "2,sell,2019.03.04 11:00,1.0985,1.1020,1.0935,2019.03.04 12:00,1.0920,0.10,takeProfit,65.0,64.80,1114.60,"
              "0d 01:00,S sellStart\n"
              "3,buy,2019.03.04 18:00,1.1015,1.0980,1.1065,2019.03.04 18:00,1.0980,0.10,stopLoss,-35.0,-35.20,1079.40,"
              "0d 00:00,S buyStart\n"
              "4,sell,2019.03.05 00:00,1.0985,1.1020,1.0935,2019.03.05 01:00,1.1030,0.10,stopLoss,-45.0,-45.20,1034.20,"
              "0d 01:00,S sellStart\n"
              "5,buy,2019.03.05 07:00,1.1015,1.0980,1.1065,2019.03.05 07:00,1.0980,0.10,stopLoss,-35.0,-35.20,999.00,"
              "0d 00:00,S buyStart\n"
              "6,buy,2019.03.05 13:00,1.1015,1.0980,1.1065,2019.03.05 13:00,1.1035,0.10,endOfData,20.0,19.80,1018.80,"
              "0d 00:00,S buyStart\n");
    // The figures; the run's record follows them.
    EXPECT_EQ(outputs.summaryJson.substr(0, outputs.summaryJson.find(",\n  \"run\": ")) + "\n}\n",
              "{\n"
              "  \"symbol\": \"TEST\",\n"
              "  \"bars\": 38,\n"
              "  \"from\": \"2019.03.04 00:00\",\n"
              "  \"to\": \"2019.03.05 13:00\",\n"
              "  \"lines\": 1,\n"
              "  \"trades\": 6,\n"
              "  \"wins\": 3,\n"
              "  \"losses\": 3,\n"
              "  \"net_points\": 20.0,\n"
              "  \"orders\": 6,\n"
              "  \"partial_closes\": 0,\n"
              "  \"initial_deposit\": 1000.00,\n"
              "  \"currency\": \"USD\",\n"
              "  \"total_net_profit\": 18.80,\n"
              "  \"gross_profit\": 134.40,\n"
              "  \"gross_loss\": -115.60,\n"
              "  \"profit_factor\": 1.16,\n"
              "  \"expected_payoff\": 3.13,\n"
              "  \"absolute_drawdown\": 11.20,\n"
              "  \"maximal_drawdown\": 123.60,\n"
              "  \"maximal_drawdown_percent\": 11.06,\n"
              "  \"relative_drawdown_percent\": 11.06,\n"
              "  \"relative_drawdown\": 123.60,\n"
              "  \"total_trades\": 6,\n"
              "  \"short_positions\": 2,\n"
              "  \"short_won_percent\": 50.00,\n"
              "  \"long_positions\": 4,\n"
              "  \"long_won_percent\": 50.00,\n"
              "  \"profit_trades\": 3,\n"
              "  \"profit_trades_percent\": 50.00,\n"
              "  \"loss_trades\": 3,\n"
              "  \"loss_trades_percent\": 50.00,\n"
              "  \"largest_profit_trade\": 64.80,\n"
              "  \"largest_loss_trade\": -45.20,\n"
              "  \"average_profit_trade\": 44.80,\n"
              "  \"average_loss_trade\": -38.53,\n"
              "  \"max_consecutive_wins\": 2,\n"
              "  \"max_consecutive_wins_money\": 114.60,\n"
              "  \"max_consecutive_losses\": 3,\n"
              "  \"max_consecutive_losses_money\": -115.60,\n"
              "  \"maximal_consecutive_profit\": 114.60,\n"
              "  \"maximal_consecutive_profit_count\": 2,\n"
              "  \"maximal_consecutive_loss\": -115.60,\n"
              "  \"maximal_consecutive_loss_count\": 3,\n"
              "  \"average_consecutive_wins\": 2,\n"
              "  \"average_consecutive_losses\": 3,\n"
              // Six closes of 0.1 lots at 2.00 a lot; 0.1 lots of 100000 at 1.1040 over the leverage of 100.
              "  \"costs_paid\": 1.20,\n"
              "  \"spread_paid\": 0.00,\n"
              "  \"commission_paid\": 1.20,\n"
              "  \"swap_paid\": 0.00,\n"
              "  \"maximal_margin\": 110.40,\n"
              "  \"lowest_margin_level\": 898.58,\n"
              "  \"stop_outs\": 0,\n"
              "  \"margin_calls\": 0,\n"
              "  \"opens_refused_for_margin\": 0,\n"
              "  \"return_percent\": 1.88,\n"
              "  \"cagr_percent\": 8149.39,\n"
              "  \"sharpe_ratio\": 1.93,\n"
              "  \"sortino_ratio\": 4.65,\n"
              "  \"calmar_ratio\": 736.74,\n"
              "  \"sqn\": 0.16,\n"
              "  \"recovery_factor\": 0.15,\n"
              "  \"maximal_drawdown_duration_days\": 0.83,\n"
              "  \"maximal_drawdown_duration_from\": \"2019.03.04 17:00\",\n"
              "  \"maximal_drawdown_duration_to\": \"2019.03.05 13:00\",\n"
              "  \"maximal_drawdown_recovered\": false,\n"
              "  \"exposure_percent\": 21.05,\n"
              "  \"monthly_returns\": {\"2019.03\": 1.88}\n"
              "}\n");
}

}  // namespace
