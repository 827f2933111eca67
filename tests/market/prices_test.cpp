/*
 * Checks the price functions on one symbol's market row: opening and closing prices, stop levels
 * at a distance, moves out of the stop zone and comparisons of distances in points. Commands 0, 2
 * and 4 form the buy side and 1, 3 and 5 the sell side; 0 and 1 are market orders, the rest
 * pending ones. Numbers outside 0 to 5 are tested to give 0. Each test builds its own rows, and
 * prices are mostly compared bit for bit, so the rounding to Digits is part of what is checked.
 */
#include <gtest/gtest.h>

#include "market/market_rows.h"
#include "tradelib.h"

namespace {

using markettest::kFourDigits;
using markettest::MarketRows;
using markettest::Quote;
using markettest::sameBits;

constexpr int32_t kSymbol = MarketRows::kSymbol;
// -1 and 6 lie just outside the valid commands. -2 and 6 are even, so a check by parity alone
// would take them for the buy side.
constexpr int32_t kNoSide[] = {-1, 6, -2};

TEST(MarketInfo, AccessorsReadTheSymbolsRow) {
    MarketRows rows({1.300254, 1.30011, 0.00001, 5.9, 12.5, 0.01, 50.0, 0.01});
    EXPECT_EQ(getMarketAsk(kSymbol, rows.data()), 1.300254);
    EXPECT_EQ(getMarketBid(kSymbol, rows.data()), 1.30011);
    EXPECT_EQ(getMarketPoint(kSymbol, rows.data()), 0.00001);
    EXPECT_EQ(getMarketStop(kSymbol, rows.data()), 12.5);  // as stored
    EXPECT_EQ(getMarketPrec(kSymbol, rows.data()), 5);     // truncated
    // 1e300 does not fit an int32_t, and C++ leaves such a conversion undefined, so the accessor
    // is held to one fixed result.
    rows.setField(TL_MARKET_DIGITS, 1e300);
    EXPECT_EQ(getMarketPrec(kSymbol, rows.data()), INT32_MIN);
}

TEST(OpeningPrice, MarketOrdersOpenAtTheQuoteAndPendingOnesAtADistance) {
    // Ask and Bid carry more decimals than Digits: market prices stay unrounded.
    const MarketRows rows({1.300254, 1.300117, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    struct Case {
        int32_t cmd;
        double price;
        int32_t distance;
        double expected;
    };
    // Market orders ignore the given price and distance. Pending ones add the distance on the buy
    // side and subtract it on the sell side, then round: 1.25006 - 0.0015 = 1.24856 becomes
    // 1.2486. A negative distance reverses the direction, so command 2 with -15 gives 1.2485.
    const Case cases[] = {
        {0, 1.5, 30, 1.300254},  {1, 1.5, 30, 1.300117},   {2, 1.25, 15, 1.2515}, {4, 1.25004, 15, 1.2515},
        {3, 1.25, 15, 1.2485},   {5, 1.25006, 15, 1.2486}, {2, 1.25, -15, 1.2485}, {4, 0.0, 0, 0.0},
        {-1, 1.25, 15, 0.0},     {6, 1.25, 15, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(getOpeningPrice(kSymbol, c.cmd, rows.data(), c.price, c.distance), c.expected)) << c.cmd;
    }
}

// A position is closed by the opposite trade: what was bought is sold at Bid, and what was sold is
// bought back at Ask.
TEST(ClosingPrice, BuySideClosesAtBidSellSideAtAsk) {
    const MarketRows rows({1.300254, 1.300117, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    for (int32_t cmd : {0, 2, 4}) EXPECT_EQ(getClosingPrice(kSymbol, cmd, rows.data()), 1.300117) << cmd;
    for (int32_t cmd : {1, 3, 5}) EXPECT_EQ(getClosingPrice(kSymbol, cmd, rows.data()), 1.300254) << cmd;
    for (int32_t cmd : kNoSide) EXPECT_EQ(getClosingPrice(kSymbol, cmd, rows.data()), 0.0) << cmd;
}

TEST(StopLevels, StopLossAndTakeProfitAtADistanceInPoints) {
    const MarketRows rows(kFourDigits);  // Ask 1.3002, Bid 1.3000
    struct Case {
        int32_t cmd;
        double price;
        int32_t distance;
        double stopLoss, takeProfit;
    };
    // A price of 0 stands for the market's opening price, Ask for the buy side and Bid for the
    // sell side: 1.3002 - 20 points = 1.2982. A distance of 0 means no level and gives 0.0, with
    // or without a price.
    const Case cases[] = {
        {0, 1.25, 20, 1.248, 1.252},   {4, 1.25, 20, 1.248, 1.252},  {1, 1.25, 20, 1.252, 1.248},
        {3, 1.25, 20, 1.252, 1.248},   {0, 0.0, 20, 1.2982, 1.3022}, {1, 0.0, 20, 1.302, 1.298},
        {2, 0.0, 20, 1.2982, 1.3022},  {0, 1.250049, 20, 1.248, 1.2520},
        {0, 1.25, 0, 0.0, 0.0},        {1, 0.0, 0, 0.0, 0.0},        {-1, 1.25, 20, 0.0, 0.0},
        {7, 1.25, 20, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(getSL(kSymbol, c.cmd, rows.data(), c.price, c.distance), c.stopLoss)) << c.cmd << " " << c.price;
        EXPECT_TRUE(sameBits(getTP(kSymbol, c.cmd, rows.data(), c.price, c.distance), c.takeProfit)) << c.cmd << " " << c.price;
    }
}

// Ask 1.3002, Bid 1.3000, stop level 10.7 points: the gap is 10 whole points,
// 0.0010. Limits: Ask - gap 1.2992, Ask + gap 1.3012, Bid - gap 1.2990,
// Bid + gap 1.3010.
TEST(StopZone, OpeningPricesMoveOutOfTheZone) {
    const MarketRows rows(kFourDigits);
    struct Case {
        int32_t cmd;
        double price, expected;
    };
    // Each pending command has one limit: 2 stays at or below Ask - gap, 3 at or above Bid + gap,
    // 4 at or above Ask + gap, 5 at or below Bid - gap. For command 2, 1.2995 is too close and
    // moves to 1.2992, a price exactly on the limit stays, and 1.29876 is far enough away and is
    // only rounded.
    const Case cases[] = {
        {0, 1.234567, 1.234567}, {1, 1.234567, 1.234567},  // market orders: as given, unrounded
        {2, 1.2995, 1.2992},     {2, 1.2992, 1.2992},     {2, 1.29876, 1.2988},
        {3, 1.3005, 1.3010},     {3, 1.3010, 1.3010},     {3, 1.30123, 1.3012},
        {4, 1.3005, 1.3012},     {4, 1.3012, 1.3012},     {4, 1.30504, 1.3050},
        {5, 1.2995, 1.2990},     {5, 1.2990, 1.2990},     {5, 1.29496, 1.2950},
        {-1, 1.3, 0.0},          {6, 1.3, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(adjustOpen(kSymbol, c.cmd, rows.data(), c.price), c.expected)) << c.cmd << " " << c.price;
    }
}

TEST(StopZone, StopLossAndTakeProfitMoveOutOfTheZone) {
    const MarketRows rows(kFourDigits);
    struct Case {
        int32_t cmd;
        double level, stopLoss, takeProfit;
    };
    // A level of 0 is limited like any other price. A buy's stop loss of 0 is already below 1.2990
    // and stays 0, but its take profit of 0 rises to 1.3012; on the sell side it is the stop loss
    // that becomes a real price.
    const Case cases[] = {
        // Buy side: stop loss at most Bid - gap, take profit at least Ask + gap.
        {0, 0.0, 0.0, 1.3012},       {0, 1.2995, 1.2990, 1.3012}, {0, 1.29004, 1.2900, 1.3012},
        {0, 1.30996, 1.2990, 1.3100}, {4, 1.2995, 1.2990, 1.3012},
        // Sell side: stop loss at least Ask + gap, take profit at most Bid - gap.
        {1, 0.0, 1.3012, 0.0},       {1, 1.3005, 1.3012, 1.2990}, {1, 1.30504, 1.3050, 1.2990},
        {1, 1.28004, 1.3012, 1.2800}, {3, 1.3005, 1.3012, 1.2990},
        {-1, 1.3, 0.0, 0.0},         {9, 1.3, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(adjustSL(kSymbol, c.cmd, rows.data(), c.level), c.stopLoss)) << c.cmd << " " << c.level;
        EXPECT_TRUE(sameBits(adjustTP(kSymbol, c.cmd, rows.data(), c.level), c.takeProfit)) << c.cmd << " " << c.level;
    }
}

// 1.3001 lies inside the spread, on the wrong side of each limit: the buy's stop loss and the
// sell's take profit fall to Bid, and the pending buy rises to Ask.
TEST(StopZone, WithoutAStopLevelTheMarketItselfIsTheLimit) {
    MarketRows rows(kFourDigits);
    rows.setField(TL_MARKET_STOPLEVEL, 0.9);  // truncates to 0 points
    EXPECT_TRUE(sameBits(adjustSL(kSymbol, 0, rows.data(), 1.3001), 1.3000));
    EXPECT_TRUE(sameBits(adjustTP(kSymbol, 1, rows.data(), 1.3001), 1.3000));
    EXPECT_TRUE(sameBits(adjustOpen(kSymbol, 4, rows.data(), 1.3001), 1.3002));
}

// Spread 0.0020: Ask 1.3020, Bid 1.3000.
TEST(Distance, ComparesTheSidesPriceDifferenceWithPoints) {
    const MarketRows rows({1.3020, 1.3000, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    // The result is 1 when the difference is larger than the distance, 0 when equal and -1 when
    // smaller. Equality holds after rounding, so 1.30204 - 1.3000 still matches 20 points. An
    // invalid command also gives 0, which the result alone cannot tell from an exact match. The
    // open and close tables leave reference at 0 because their functions take the second price
    // from the market.
    struct Case {
        int32_t cmd;
        double price, reference, distance;
        int32_t expected;
    };
    // cmpDistance: buy side price - reference, sell side reference - price.
    const Case distance[] = {
        {0, 1.3020, 1.3000, 20, 0},  {0, 1.3020, 1.3000, 19, 1},  {0, 1.3020, 1.3000, 21, -1},
        {2, 1.3020, 1.3000, 19, 1},  {1, 1.3000, 1.3020, 20, 0},  {5, 1.3000, 1.3020, 21, -1},
        {1, 1.3020, 1.3000, 0, -1},  {0, 1.30204, 1.3000, 20, 0}, {-1, 1.5, 1.0, 1, 0},
        {6, 1.5, 1.0, 1, 0},
    };
    for (const Case& c : distance) {
        EXPECT_EQ(cmpDistance(kSymbol, c.cmd, rows.data(), c.price, c.reference, c.distance), c.expected)
            << c.cmd << " " << c.distance;
    }
    // cmpOpenDistance: buy side Ask - price, sell side price - Bid.
    const Case open[] = {
        {0, 1.3000, 0, 20, 0}, {0, 1.3000, 0, 21, -1}, {4, 1.3030, 0, 0, -1}, {1, 1.3020, 0, 19, 1},
        {3, 1.2990, 0, 5, -1}, {-1, 1.0, 0, 0, 0},
    };
    // For a buy at 1.3000 the difference is Ask 1.3020 - 1.3000, 20 points. Command 4 at 1.3030 is
    // 10 points negative, hence below a distance of 0.
    for (const Case& c : open) {
        EXPECT_EQ(cmpOpenDistance(kSymbol, c.cmd, rows.data(), c.price, c.distance), c.expected) << c.cmd << " " << c.price;
    }
    // cmpCloseDistance with the opening price: the open order's profit in points.
    const Case close[] = {
        {0, 1.2980, 0, 20, 0}, {0, 1.2980, 0, 19, 1}, {0, 1.2980, 0, 21, -1}, {1, 1.3040, 0, 20, 0},
        {1, 1.3040, 0, 21, -1}, {3, 1.3000, 0, 0, -1}, {7, 1.0, 0, 0, 0},
    };
    // A buy from 1.2980 closes at Bid 1.3000 and a sell from 1.3040 at Ask 1.3020, so both stand
    // at 20 points of profit.
    for (const Case& c : close) {
        EXPECT_EQ(cmpCloseDistance(kSymbol, c.cmd, rows.data(), c.price, c.distance), c.expected) << c.cmd << " " << c.price;
    }
}

// Measured from Ask, the profit would be 22 points and the comparison with 21 would give 1, so the
// test also shows that a buy is valued at Bid.
TEST(Distance, ProfitOfTwentyPointsOnABuy) {
    const MarketRows rows({1.3022, 1.3020, 0.0001, 4.0, 0.0, 0.1, 100.0, 0.1});
    EXPECT_EQ(cmpCloseDistance(kSymbol, 0, rows.data(), 1.3000, 20), 0);
    EXPECT_EQ(cmpCloseDistance(kSymbol, 0, rows.data(), 1.3000, 19), 1);
    EXPECT_EQ(cmpCloseDistance(kSymbol, 0, rows.data(), 1.3000, 21), -1);
}

}  // namespace
