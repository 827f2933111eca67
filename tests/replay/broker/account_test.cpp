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
        // A tick value is in the account currency: a JPY-quoted cross takes it as it is.
        MoneyCase{"GBPJPY with a tick value set", "GBPJPY", 150.0, 0.001, 0.9, 0.0, 100.0, 0.1, 9.00}));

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

// What a close makes on symbols whose lot is not 100,000 units or whose
// profit is in another currency than the account's.
struct ContractCase {
    const char* what;
    const char* settings;
    double points;
    double lots;
    double price;
    double profit;
};

class AccountContract : public ::testing::TestWithParam<ContractCase> {};

TEST_P(AccountContract, ConvertsThePointsAtTheContract) {
    const ContractCase& c = GetParam();
    Settings settings;
    replay::applySettingsText(settings, c.settings, "test");
    EXPECT_DOUBLE_EQ(Account(settings).profit(c.points, c.lots, c.price), c.profit) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountContract,
    ::testing::Values(
        // 100 oz a lot at 2 digits: a point (0.01) of a lot is 1.00 USD; 0.1 lots 409 points down lose 40.90.
        ContractCase{"gold", "symbol = XAUUSD\ncontract_size = 100\npoint = 0.01\n", -409.0, 0.1, 2000.0, -40.90},
        // One index unit a lot at 2 digits: a point is 0.01 USD a lot.
        ContractCase{"an index", "symbol = US30\ncontract_size = 1\npoint = 0.01\n", 23350.0, 1.0, 35000.0, 233.50},
        // GBPJPY on USD at a fixed USDJPY of 110: a point (0.001) of a lot is 100 JPY, 0.91 USD.
        ContractCase{"a cross at a fixed rate",
                     "symbol = GBPJPY\npoint = 0.001\nconversion_rate = 110\n", 1000.0, 0.1, 150.0, 90.91}));

// Settings of a few rows.
Settings settingsOf(const std::string& text) {
    Settings settings;
    replay::applySettingsText(settings, text, "test");
    return settings;
}

TEST(Account, MarginIsTheContractsWorthOverTheLeverage) {
    // EURUSD on USD: 0.1 lots of 100000 EUR at 1.1000, 11000 USD, over 100.
    EXPECT_NEAR(Account(settingsOf("")).margin(0.1, 1.1, 0), 110.0, 1e-9);
    // The account's currency is the margin currency: no price in it.
    EXPECT_NEAR(Account(settingsOf("symbol = USDJPY\npoint = 0.001\n")).margin(0.1, 110.0, 0), 100.0, 1e-9);
    // 1 lot of 100 oz at 2000.00 is 200000 USD; at a leverage of 50, 4000.
    EXPECT_NEAR(Account(settingsOf("symbol = XAUUSD\ncontract_size = 100\npoint = 0.01\nleverage = 50\n"))
                    .margin(1.0, 2000.0, 0),
                4000.0, 1e-9);
    EXPECT_NEAR(Account(settingsOf("margin_per_lot = 250\n")).margin(0.4, 1.1, 0), 100.0, 1e-9);
}

TEST(Account, SwapIsPerLotANightInPointsOrMoney) {
    // -2.5 points a night of a lot of EURUSD is -2.50 USD; 0.3 lots over a triple night pay 2.25.
    const Settings points = settingsOf("swap_long = -2.5\nswap_short = 0.7\n");
    EXPECT_DOUBLE_EQ(Account(points).swap(TL_OP_BUY, 0.3, 3, 1.1, 0), -2.25);
    EXPECT_DOUBLE_EQ(Account(points).swap(TL_OP_SELL, 0.3, 1, 1.1, 0), 0.21);
    const Settings money = settingsOf("swap_long = -4\nswap_mode = money\n");
    EXPECT_DOUBLE_EQ(Account(money).swap(TL_OP_BUY, 0.5, 2, 1.1, 0), -4.00);
}

TEST(Account, RolloversCountWeekdayNightsAndTheTripleDayThrice) {
    const int64_t monday = 1551657600;  // 2019.03.04 00:00
    const int64_t day = 86400;
    struct Case {
        int64_t from, to;
        int32_t triple;
        int nights;
    } cases[] = {
        {monday + 3600, monday + 7200, 3, 0},             // the same day
        {monday + 82800, monday + day, 3, 1},             // Monday 23:00 to Tuesday 00:00
        {monday + 2 * day, monday + 3 * day, 3, 3},       // Wednesday night
        {monday + 4 * day, monday + 7 * day, 3, 1},       // Friday to Monday: the weekend's nights are free
        {monday, monday + 7 * day, 3, 7},                 // a week
        {monday + 4 * day, monday + 5 * day, 5, 3},       // triple on Friday
    };
    for (const Case& c : cases) EXPECT_EQ(replay::rolloverNights(c.from, c.to, c.triple), c.nights) << c.from;
}

TEST(Account, ACloseCarriesItsSwapAndCountsItsCosts) {
    Settings settings = settingsOf("commission = 3\ncommission_mode = per_side\n");
    Account account(settings);
    replay::TradeRow row{1, 0, 0, 1.1, 0, 0, 1.1, 0, 0.2, 0.2, "takeProfit", 100.0, ""};
    account.book(row, -1.25);
    // 100 points of 0.2 lots make 20.00, less 6.00 a lot for both sides (1.20), less the swap.
    EXPECT_DOUBLE_EQ(row.profit, 17.55);
    EXPECT_DOUBLE_EQ(account.costs().commission, 1.20);
    EXPECT_DOUBLE_EQ(account.costs().swap, 1.25);
    EXPECT_DOUBLE_EQ(account.costs().spread, 2.00);  // 10 points of 0.2 lots
}
