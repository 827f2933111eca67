#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "replay/results/account_history.h"
#include "replay/results/level_samples.h"
#include "replay/results/level_track.h"

namespace {

// Bit for bit: a level drawn from samples must be the value the library gave.
void expectSameBits(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == 0.0) {
            EXPECT_EQ(got[i], 0.0) << i;
        } else if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << i;
        } else {
            EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0) << i << ": " << got[i] << " vs " << want[i];
        }
    }
}

TEST(LevelSamples, GiveBackEveryValueExactly) {
    const std::vector<double> values = {
        1.10005, 1.10005, 0.0, 1.10006, 1.09, 123456.78901, -0.00003,  // prices at the Digits
        1.100051, 1.0 / 3.0,                                         // not whole points: kept in full
        -0.0, 1e300, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(), 1.10005};
    for (const int32_t digits : {5, 3, 0, 8, -1, 9}) {
        replay::LevelSamples samples(digits);
        for (const double value : values) samples.push(value);
        EXPECT_EQ(samples.size(), values.size());
        expectSameBits(samples.values(), values);
    }
}

TEST(LevelSamples, TakeAByteOrTwoForALevelThatMovesByFewPoints) {
    replay::LevelSamples samples(5);
    for (int i = 0; i < 4000; ++i) samples.push(std::round((1.1 + 0.00002 * i) * 1e5) / 1e5);
    EXPECT_LE(samples.bytes(), 4000u + 8u);
}

TEST(LevelTrackBuilder, KeepsTheChartBarsAndPiecesOfEveryBar) {
    std::vector<replay::Bar> bars;
    std::vector<double> values;
    for (int i = 0; i < 10; ++i) {
        bars.push_back(replay::Bar{1550239200 + 3600 * i, 1.1, 1.1, 1.1, 1.1, 1});
        values.push_back(i < 4 ? 1.1 : i < 6 ? 0.0 : std::round((1.2 + 0.0001 * i) * 1e5) / 1e5);
    }
    const std::vector<std::size_t> chartBars = {0, 3, 4, 9};
    const replay::LevelTrack track = replay::levelTrackOf(2, 7, values, bars, 0.00001, 5, chartBars);
    EXPECT_EQ(track.line, 2);
    EXPECT_EQ(track.kind, 7);
    expectSameBits(track.samples.values(), {values[0], values[3], values[4], values[9]});
    // A flat piece, the gap, then one sloped piece.
    ASSERT_EQ(track.segments.size(), 2u);
    EXPECT_EQ(track.segments[0].first, 0u);
    EXPECT_EQ(track.segments[0].last, 3u);
    EXPECT_EQ(track.segments[1].first, 6u);
    EXPECT_EQ(track.segments[1].last, 9u);
    EXPECT_EQ(track.segments[1].from, values[6]);
}

// Read back at any index, in order or by jumps, a value is the one values() gives.
TEST(LevelSamples, ReadAtAnyIndexAsInOrder) {
    replay::LevelSamples samples(2);
    std::mt19937 random(5);
    double money = 10000.0;
    for (int i = 0; i < 1000; ++i) {
        if (random() % 3 == 0) money = std::round((money + static_cast<double>(random() % 2001) / 100.0 - 10.0) * 100.0) / 100.0;
        samples.push(random() % 50 == 0 ? money + 1e-7 : money);  // now and then not whole cents
    }
    const std::vector<double> all = samples.values();
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(samples.at(i), all[i]) << i;
    for (int jump = 0; jump < 3000; ++jump) {
        const std::size_t i = random() % all.size();
        ASSERT_EQ(samples.at(i), all[i]) << i;
    }
    EXPECT_EQ(samples.at(all.size()), 0.0);
}

TEST(AccountHistory, KeepsEveryBarAndLetsTheLastBeReplaced) {
    replay::AccountHistory account;
    EXPECT_EQ(account.size(), 0u);
    account.push(10000.0, 10000.0);
    account.push(10000.0, 9994.5);
    account.push(10012.25, 10019.0);
    account.setLast(10014.5, 10014.5);
    EXPECT_EQ(account.size(), 3u);
    EXPECT_EQ(account.balances(), (std::vector<double>{10000.0, 10000.0, 10014.5}));
    EXPECT_EQ(account.equities(), (std::vector<double>{10000.0, 9994.5, 10014.5}));
    EXPECT_EQ(account.equity(1), 9994.5);
    EXPECT_EQ(account.balance(2), 10014.5);
}

}  // namespace
