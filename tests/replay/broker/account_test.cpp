// The account: a close's money, the balance, and the drawdowns of the
// equity samples.
#include <vector>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "replay/broker/account.h"
#include "replay/inputs/settings.h"
#include "replay/results/money.h"

namespace {

using replay::Account;
using replay::Settings;

struct MoneyCase {
    const char* what;
    const char* symbol;
    double price;  // the closing price
    double point;
    double tickValue;
    double commission;
    double points;
    double lots;
    double profit;
};

class AccountProfit : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(AccountProfit, IsThePointsAtThePointValueLessTheCommissionInCents) {
    const MoneyCase& c = GetParam();
    Settings settings;
    settings.symbol = c.symbol;
    settings.point = c.point;
    settings.tickValue = c.tickValue;
    settings.commission = c.commission;
    EXPECT_DOUBLE_EQ(Account(settings).profit(c.points, c.lots, c.price), c.profit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountProfit,
    ::testing::Values(
        // 100000 units a lot: a point of 0.00001 is 1.00 a lot, one of 0.0001 10.00 a lot.
        MoneyCase{"5 digits", "EURUSD", 1.1, 0.00001, 0.0, 0.0, 512.0, 0.05, 25.60},
        MoneyCase{"4 digits, a loss", "EURUSD", 1.1, 0.0001, 0.0, 0.0, -35.0, 0.1, -35.00},
        MoneyCase{"commission for the round turn", "EURUSD", 1.1, 0.0001, 0.0, 2.0, -35.0, 0.1, -35.20},
        MoneyCase{"commission makes a flat close a loss", "EURUSD", 1.1, 0.00001, 0.0, 7.0, 0.0, 0.3, -2.10},
        // A quote currency that is not the account's: the tick value says what a point is worth.
        MoneyCase{"tick value", "EURUSD", 1.1, 0.001, 0.9, 7.0, 125.0, 0.3, 31.65},
        MoneyCase{"cents, rounded", "EURUSD", 1.1, 0.001, 0.8912, 0.0, 7.0, 0.01, 0.06},
        MoneyCase{"a loss's cents, rounded", "EURUSD", 1.1, 0.001, 0.8912, 0.0, -3.0, 0.01, -0.03},
        // The account's currency is the base currency: a point of 0.001 is 100 JPY a lot, at 110.00 0.91 USD.
        MoneyCase{"USDJPY on a USD account", "USDJPY", 110.0, 0.001, 0.0, 0.0, 100.0, 0.1, 9.09},
        MoneyCase{"USDJPY with a tick value set", "USDJPY", 110.0, 0.001, 0.5, 0.0, 100.0, 0.1, 5.00},
        // Neither currency the account's: the point value stays as it is (the docs ask for a tick value).
        MoneyCase{"EURGBP on a USD account", "EURGBP", 0.85, 0.00001, 0.0, 0.0, 100.0, 0.1, 10.00}));

TEST(Account, BooksEachCloseAndTheBalanceAfterIt) {
    Settings settings;
    settings.deposit = 500.0;
    settings.commission = 1.0;
    Account account(settings);
    replay::TradeRow win{1, 0, 0, 1.1, 0, 0, 1.1, 0, 0.1, 0.1, "takeProfit", 123.0, ""};
    replay::TradeRow loss = win;
    loss.points = -45.0;
    account.book(win);
    account.book(loss);
    EXPECT_DOUBLE_EQ(win.profit, 12.20);
    EXPECT_DOUBLE_EQ(win.balance, 512.20);
    EXPECT_DOUBLE_EQ(loss.profit, -4.60);
    EXPECT_DOUBLE_EQ(loss.balance, 507.60);
    EXPECT_DOUBLE_EQ(account.balance(), 507.60);
    // With nothing open the equity is the balance.
    EXPECT_DOUBLE_EQ(account.mark(0.0), 507.60);
    EXPECT_DOUBLE_EQ(account.mark(-7.5), 500.10);
}

struct DrawdownCase {
    const char* what;
    std::vector<double> floating;  // the open profit at each sample, nothing closed
    replay::Drawdowns expected;
};

class AccountDrawdowns : public ::testing::TestWithParam<DrawdownCase> {};

TEST_P(AccountDrawdowns, FollowTheEquityFromTheDeposit) {
    const DrawdownCase& c = GetParam();
    Settings settings;
    settings.deposit = 1000.0;
    Account account(settings);
    for (const double floating : c.floating) account.mark(floating);
    const replay::Drawdowns& got = account.drawdowns();
    EXPECT_DOUBLE_EQ(got.lowestEquity, c.expected.lowestEquity) << c.what;
    EXPECT_DOUBLE_EQ(got.absolute, c.expected.absolute) << c.what;
    EXPECT_DOUBLE_EQ(got.maximal, c.expected.maximal) << c.what;
    EXPECT_DOUBLE_EQ(got.maximalPercent, c.expected.maximalPercent) << c.what;
    EXPECT_DOUBLE_EQ(got.relativePercent, c.expected.relativePercent) << c.what;
    EXPECT_DOUBLE_EQ(got.relative, c.expected.relative) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountDrawdowns,
    ::testing::Values(
        DrawdownCase{"never below a peak", {0.0, 10.0, 25.0}, {1000.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        // 1000 → 970: 30 below the deposit and 3% of it; then 1050 → 990: 60, 5.714...% of 1050.
        DrawdownCase{"below the deposit, then a deeper fall from a peak",
                     {-30.0, 50.0, -10.0},
                     {970.0, 30.0, 60.0, 60.0 / 1050.0 * 100.0, 60.0 / 1050.0 * 100.0, 60.0}},
        // 1100 → 1000: 100, 9.09% of 1100; 2000 → 1850: 150, only 7.5% of 2000. The
        // largest fall in money and the largest in percent are different falls.
        DrawdownCase{"the largest fall and the largest share differ",
                     {100.0, 0.0, 1000.0, 850.0},
                     {1000.0, 0.0, 150.0, 7.5, 100.0 / 1100.0 * 100.0, 100.0}},
        // 1000 → 950: 50, 5%; 1100 → 1050: 50 again, 4.545...%. Of two falls of
        // the same money the first counts.
        DrawdownCase{"a fall that equals the largest does not replace it",
                     {-50.0, 100.0, 50.0},
                     {950.0, 50.0, 50.0, 5.0, 5.0, 50.0}}));

TEST(Account, CentsRoundHalvesAwayFromZeroAsTheLibraryRoundDoes) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (int i = 0; i < 100000; ++i) {
        const double money = i % 2 ? spread(random) : std::round(spread(random) * 1000.0) / 1000.0;
        const double want = std::round(money * 100.0) / 100.0;
        EXPECT_EQ(replay::cents(money), want == 0.0 ? 0.0 : want) << money;
        EXPECT_EQ(replay::cents(replay::cents(money)), replay::cents(money)) << money;  // money in cents is itself
    }
    for (const double money : {0.005, -0.005, 0.015, 2.675, -2.675, 0.0049999999999999, 1e17, -1e300, 0.0, -0.0, -0.004}) {
        const double want = std::round(money * 100.0) / 100.0;
        EXPECT_EQ(replay::cents(money), want == 0.0 ? 0.0 : want) << money;
        EXPECT_FALSE(std::signbit(replay::cents(money)) && replay::cents(money) == 0.0) << money;
    }
}

}  // namespace
