#include <gtest/gtest.h>

#include <cmath>

#include "replay/level_segments.h"

namespace {

using replay::Bar;

// Hourly bars with a weekend-like gap after every 120.
std::vector<Bar> bars(std::size_t count) {
    std::vector<Bar> list;
    int64_t time = 1550239200;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(Bar{time, 1.1, 1.1, 1.1, 1.1, 1});
        time += i % 120 == 119 ? 49 * 3600 : 3600;
    }
    return list;
}

constexpr double kPoint = 0.00001;

TEST(LevelSegments, AFlatLevelIsOneExactPiecePerRunBetweenBarsWithoutALevel) {
    const std::vector<Bar> history = bars(12);
    const std::vector<double> values = {0, 1.125, 1.125, 1.125, 0, 0, 1.125, 1.125, 1.13, 1.13, 1.13, 0};
    const std::vector<replay::LevelSegment> pieces = replay::levelSegments(values, history, kPoint / 2);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].first, 1u);
    EXPECT_EQ(pieces[0].last, 3u);
    EXPECT_EQ(pieces[0].from, 1.125);
    EXPECT_EQ(pieces[0].to, 1.125);
    // A jump starts a piece of its own.
    EXPECT_EQ(pieces[1].first, 6u);
    EXPECT_EQ(pieces[1].last, 7u);
    EXPECT_EQ(pieces[1].to, 1.125);
    EXPECT_EQ(pieces[2].first, 8u);
    EXPECT_EQ(pieces[2].last, 10u);
    EXPECT_EQ(pieces[2].from, 1.13);
    EXPECT_EQ(pieces[2].to, 1.13);
}

TEST(LevelSegments, ALevelOnATrendLineRoundedToPointsIsOneSlopedPieceWithinHalfAPoint) {
    const std::vector<Bar> history = bars(3000);
    std::vector<double> values;
    for (const Bar& bar : history) {
        const double line = 1.14116 - 1.6e-9 * static_cast<double>(bar.time - history.front().time);
        values.push_back(std::round((line + 0.001) / kPoint) * kPoint);
    }
    const std::vector<replay::LevelSegment> pieces = replay::levelSegments(values, history, kPoint / 2);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].first, 0u);
    EXPECT_EQ(pieces[0].last, history.size() - 1);
    for (std::size_t i = 0; i < history.size(); ++i) {
        EXPECT_NEAR(replay::segmentValueAt(pieces[0], history, history[i].time), values[i], kPoint / 2 + 1e-12) << i;
    }
}

TEST(LevelSegments, ABendStartsANewPiece) {
    const std::vector<Bar> history = bars(40);
    std::vector<double> values;
    for (std::size_t i = 0; i < history.size(); ++i) values.push_back(1.1 + kPoint * static_cast<double>(i < 20 ? i : 40 - i));
    const std::vector<replay::LevelSegment> pieces = replay::levelSegments(values, history, kPoint / 2);
    ASSERT_EQ(pieces.size(), 2u);
    for (const replay::LevelSegment& piece : pieces) {
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            EXPECT_NEAR(replay::segmentValueAt(piece, history, history[i].time), values[i], kPoint / 2 + 1e-12) << i;
        }
    }
    EXPECT_EQ(pieces[1].first, pieces[0].last + 1);
}

}  // namespace
