// The account's course figures against a history of a few days worked out
// on paper, and the summary's lines and keys for them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "replay/inputs/mt4_time.h"
#include "replay/outputs/equity_csv.h"
#include "replay/results/equity_figures.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"

namespace {

using replay::AccountHistory;
using replay::Bar;
using replay::TradeRow;

int64_t at(const char* text) { return replay::parseDateOrMinute(text)->first; }

struct Point {
    const char* time;
    double balance;
    double equity;
};

struct Course {
    std::vector<Bar> bars;
    AccountHistory account;
};

Course course(const std::vector<Point>& points) {
    Course c;
    for (const Point& p : points) {
        c.bars.push_back(Bar{at(p.time), 1.1, 1.1, 1.1, 1.1, 0.0});
        c.account.push(p.balance, p.equity);
    }
    return c;
}

TradeRow close(std::size_t openBar, std::size_t closeBar, double profit) {
    TradeRow row{1, 0, 0, 1.1, openBar, 0, 1.1, closeBar, 0.1, 0.1, "stopLoss", 0.0, ""};
    row.profit = profit;
    return row;
}

// Deposit 1000. Two bars a day on 1 and 2 January, one on the 3rd, one on
// 1 February (a new month):
//   bar          0 Jan 1 00:00  1 Jan 1 12:00  2 Jan 2 00:00  3 Jan 2 12:00  4 Jan 3 12:00  5 Feb 1 00:00
//   equity       1000           1100           1050           990            1039.50        1039.50
// The days' last equities 1100, 990, 1039.50, 1039.50 give the daily
// returns +10%, -10%, +5%, 0%: mean 0.0125; deviations 0.0875, -0.1125,
// 0.0375, -0.0125, whose squares add up to 0.021875; the downside squares
// add up to 0.01. The closes: an order open from bar 1 to bar 3 (a partial
// close at bar 2 of +30, the rest -20 at bar 3), one within bar 5 (+10).
// The tick-sampled maximal drawdown is 110 (10%), 1100 down to 990.
class EquityFiguresOnPaper : public ::testing::Test {
protected:
    Course c = course({{"2019.01.01 00:00", 1000, 1000},
                       {"2019.01.01 12:00", 1000, 1100},
                       {"2019.01.02 00:00", 1030, 1050},
                       {"2019.01.02 12:00", 1010, 990},
                       {"2019.01.03 12:00", 1039.5, 1039.5},
                       {"2019.02.01 00:00", 1039.5, 1039.5}});
    replay::TradeRows rows{close(1, 2, 30.0), close(1, 3, -20.0), close(5, 5, 10.0)};
    replay::Drawdowns drawdowns{990.0, 10.0, 110.0, 10.0, 10.0, 110.0};
    replay::EquityFigures e = replay::computeEquityFigures(c.bars, c.account, rows, 1000.0, drawdowns);
};

TEST_F(EquityFiguresOnPaper, ReturnsRatiosAndTheirAnnualisation) {
    const double years = 31.0 / 365.25;  // 1 January 00:00 to 1 February 00:00
    const double cagr = (std::pow(1.0395, 1.0 / years) - 1.0) * 100.0;  // 57.84%
    EXPECT_EQ(e.days, 4);
    EXPECT_NEAR(e.returnPercent, 3.95, 1e-9);
    EXPECT_NEAR(e.cagrPercent, cagr, 1e-9);
    EXPECT_NEAR(e.sharpe, 0.0125 / std::sqrt(0.021875 / 3.0) * std::sqrt(252.0), 1e-9);  // 2.32
    EXPECT_NEAR(e.sortino, 0.0125 / std::sqrt(0.01 / 4.0) * std::sqrt(252.0), 1e-9);     // 3.97
    EXPECT_NEAR(e.calmar, cagr / 10.0, 1e-9);
    EXPECT_NEAR(e.recoveryFactor, 39.5 / 110.0, 1e-9);
    // Profits 30, -20, 10: mean 20/3, deviations 70/3, -80/3, 10/3, squares 11400/9 over 2.
    EXPECT_NEAR(e.sqn, std::sqrt(3.0) * (20.0 / 3.0) / std::sqrt(11400.0 / 9.0 / 2.0), 1e-9);  // 0.46
    // Bars 1, 2, 3 and 5 of 6 hold an order.
    EXPECT_NEAR(e.exposurePercent, 400.0 / 6.0, 1e-9);
}

TEST_F(EquityFiguresOnPaper, MonthsEndAtTheirLastBarAndTheLongestDrawdownRunsToTheEndUnrecovered) {
    ASSERT_EQ(e.months.size(), 2u);
    EXPECT_EQ(e.months[0].year, 2019);
    EXPECT_EQ(e.months[0].month, 1);
    EXPECT_NEAR(e.months[0].percent, 3.95, 1e-9);  // 1039.50 on the 3rd over the deposit
    EXPECT_EQ(e.months[1].month, 2);
    EXPECT_NEAR(e.months[1].percent, 0.0, 1e-9);
    // From the peak of 1100 at 1 January 12:00 the equity never got back.
    EXPECT_EQ(e.drawdownFrom, at("2019.01.01 12:00"));
    EXPECT_EQ(e.drawdownTo, at("2019.02.01 00:00"));
    EXPECT_EQ(e.drawdownSeconds, 30 * 86400 + 12 * 3600);
    EXPECT_FALSE(e.drawdownRecovered);
}

TEST(EquityFigures, TheLongestDrawdownIsFromAPeakToTheFirstCloseBackAtIt) {
    struct Case {
        const char* what;
        std::vector<double> equities;  // at 00:00 of consecutive days from 1 January
        int64_t days;
        int64_t fromDay;
        bool recovered;
    };
    const std::vector<Case> cases = {
        {"a later, longer fall wins", {1000, 900, 1000, 1100, 1050, 1060, 1080, 1100, 1200}, 4, 3, true},
        {"equal to the peak is back at it", {1000, 1200, 1100, 1200, 1200}, 2, 1, true},
        {"below the deposit from the first close", {990, 995, 1001}, 2, 0, true},
        {"never below a peak", {1000, 1010, 1020}, 0, 0, true},
    };
    for (const Case& test : cases) {
        Course c;
        for (std::size_t day = 0; day < test.equities.size(); ++day) {
            c.bars.push_back(Bar{at("2019.01.01 00:00") + static_cast<int64_t>(day) * 86400, 1, 1, 1, 1, 0});
            c.account.push(test.equities[day], test.equities[day]);
        }
        const auto e = replay::computeEquityFigures(c.bars, c.account, {}, 1000.0, replay::Drawdowns{});
        EXPECT_EQ(e.drawdownSeconds, test.days * 86400) << test.what;
        if (test.days > 0) {
            EXPECT_EQ(e.drawdownFrom, c.bars[test.fromDay].time) << test.what;
        }
        EXPECT_EQ(e.drawdownRecovered, test.recovered) << test.what;
    }
}

TEST(EquityFigures, WhatWouldDivideByZeroIsZeroButAGainOverNoLossIsInfinite) {
    // One bar: no span of years, one daily return, no drawdown, no trade.
    Course one = course({{"2019.01.01 00:00", 1000, 1010}});
    const auto e = replay::computeEquityFigures(one.bars, one.account, {}, 1000.0, replay::Drawdowns{});
    EXPECT_NEAR(e.returnPercent, 1.0, 1e-9);
    EXPECT_EQ(e.cagrPercent, 0.0);
    EXPECT_EQ(e.sharpe, 0.0);
    EXPECT_EQ(e.sortino, 0.0);
    EXPECT_EQ(e.calmar, 0.0);
    EXPECT_TRUE(std::isinf(e.recoveryFactor));  // 10 made, nothing lost
    EXPECT_EQ(e.sqn, 0.0);
    EXPECT_EQ(e.exposurePercent, 0.0);
    // An account not kept bar by bar (a sweep's pass) gives no figures.
    const auto none = replay::computeEquityFigures(one.bars, AccountHistory{}, {}, 1000.0, replay::Drawdowns{});
    EXPECT_EQ(none.days, 0);
    EXPECT_TRUE(none.months.empty());
    // Two days up, +1% and +1%: no downside, no drawdown; the summary writes "inf" as for the profit factor.
    Course up = course({{"2019.01.01 00:00", 1000, 1010}, {"2019.01.02 00:00", 1000, 1020.1}});
    replay::Statistics statistics;
    statistics.equity = replay::computeEquityFigures(up.bars, up.account, {}, 1000.0, replay::Drawdowns{});
    EXPECT_TRUE(std::isinf(statistics.equity->sortino));
    EXPECT_TRUE(std::isinf(statistics.equity->calmar));
    EXPECT_EQ(statistics.equity->sharpe, 0.0);  // no deviation
    const std::string json = replay::summaryJson({}, statistics, replay::Settings{}, up.bars, 0);
    EXPECT_NE(json.find("\"sortino_ratio\": \"inf\",\n  \"calmar_ratio\": \"inf\""), std::string::npos) << json;
}

TEST(EquityFigures, TheBarDrawdownsFallFromTheHighestCloseSoFar) {
    Course c = course({{"2019.01.01 00:00", 1000, 990},
                       {"2019.01.01 01:00", 1000, 1100},
                       {"2019.01.01 02:00", 1000, 1040},
                       {"2019.01.01 03:00", 1000, 1200}});
    EXPECT_EQ(replay::barDrawdowns(c.account, 1000.0), (std::vector<double>{10.0, 0.0, 60.0, 0.0}));
}

TEST_F(EquityFiguresOnPaper, TheSummaryWritesTheFiguresAfterTheStatisticsAndEachMonthOnce) {
    replay::Statistics statistics;
    statistics.equity = e;
    const std::string text = replay::summaryText({}, statistics, replay::Settings{}, c.bars, 0);
    EXPECT_NE(text.find("\nstop-outs (margin calls, opens refused for margin): 0 (0, 0)\nreturn (%): 3.95\nCAGR (%): 57.84\n"
                        "Sharpe ratio (daily, annualised): 2.32\nSortino ratio (daily, annualised): 3.97\n"
                        "Calmar ratio: 5.78\nSQN: 0.46\nrecovery factor: 0.36\n"
                        "maximal drawdown duration: 30.50 days (2019.01.01 12:00 to 2019.02.01 00:00, not recovered)\n"
                        "exposure (% of bars in the market): 66.67\nmonthly returns 2019 (%): 01 3.95, 02 0.00\n"),
              std::string::npos)
        << text;
    const std::string json = replay::summaryJson({}, statistics, replay::Settings{}, c.bars, 0);
    EXPECT_NE(json.find("\"maximal_drawdown_recovered\": false,\n"
                        "  \"exposure_percent\": 66.67,\n"
                        "  \"monthly_returns\": {\"2019.01\": 3.95, \"2019.02\": 0.00}\n}"),
              std::string::npos)
        << json;
    // Without the account bar by bar (a sweep's pass) none of these keys is written.
    EXPECT_EQ(replay::summaryJson({}, replay::Statistics{}, replay::Settings{}, c.bars, 0).find("sharpe"),
              std::string::npos);
}

TEST_F(EquityFiguresOnPaper, TheEquityCsvHasOneRowABar) {
    const std::string csv = replay::equityCsv(c.bars, c.account);
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n', csv.find('\n') + 1) + 1) + 1),
              "time,balance,equity,margin,free_margin\n2019.01.01 00:00,1000.00,1000.00,0.00,1000.00\n"
              "2019.01.01 12:00,1000.00,1100.00,0.00,1100.00\n");
    EXPECT_NE(csv.find("\n2019.01.03 12:00,1039.50,1039.50,0.00,1039.50\n2019.02.01 00:00,1039.50,1039.50,0.00,1039.50\n"),
              std::string::npos);
}

}  // namespace
