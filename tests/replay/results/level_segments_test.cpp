#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "replay/results/level_segments.h"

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

// The pieces as a plain walk builds them, value by value, for comparison.
std::vector<replay::LevelSegment> walkedPieces(const std::vector<double>& values, const std::vector<Bar>& history,
                                               double tolerance) {
    std::vector<replay::LevelSegment> pieces;
    bool open = false;
    std::size_t first = 0, last = 0;
    double anchor = 0, low = 0, high = 0;
    const auto elapsed = [&](std::size_t bar) { return static_cast<double>(history[bar].time - history[first].time); };
    const auto piece = [&] {
        if (last == first) return replay::LevelSegment{first, last, anchor, anchor};
        const double slope = low <= 0.0 && high >= 0.0 ? 0.0 : (low + high) / 2.0;
        return replay::LevelSegment{first, last, anchor, anchor + slope * elapsed(last)};
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        bool fits = false;
        if (open && values[i] != 0.0) {
            const double lo = std::max(low, (values[i] - anchor - tolerance) / elapsed(i));
            const double hi = std::min(high, (values[i] - anchor + tolerance) / elapsed(i));
            if (lo <= hi) {
                low = lo, high = hi, last = i, fits = true;
            }
        }
        if (fits) continue;
        if (open) pieces.push_back(piece());
        open = values[i] != 0.0;
        if (open) {
            first = last = i, anchor = values[i];
            low = -INFINITY, high = INFINITY;
        }
    }
    if (open) pieces.push_back(piece());
    return pieces;
}

// Runs of an unchanged level are taken in by their last bar: the pieces stay
// those of the plain walk, also where a run returns to a sloped piece's anchor.
TEST(LevelSegments, RunsOfOneValueGiveThePiecesOfThePlainWalk) {
    const std::vector<Bar> history = bars(3000);
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        std::vector<double> values;
        double level = 1.1;
        while (values.size() < history.size()) {
            const unsigned shape = random() % 5;
            const std::size_t run = 1 + random() % 60;
            for (std::size_t i = 0; i < run && values.size() < history.size(); ++i) {
                if (shape == 0) values.push_back(0.0);
                else if (shape == 1) values.push_back(level + kPoint * static_cast<double>(i % 3));  // back to the anchor
                else if (shape == 2) values.push_back(std::round((level + 0.00003 * static_cast<double>(i)) / kPoint) * kPoint);
                else values.push_back(level);
            }
            if (random() % 3 == 0) level = std::round((level + kPoint * static_cast<double>(random() % 40) - 20 * kPoint) / kPoint) * kPoint;
        }
        const std::vector<replay::LevelSegment> got = replay::levelSegments(values, history, kPoint / 2);
        const std::vector<replay::LevelSegment> want = walkedPieces(values, history, kPoint / 2);
        ASSERT_EQ(got.size(), want.size()) << round;
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].first, want[i].first) << round << " " << i;
            ASSERT_EQ(got[i].last, want[i].last) << round << " " << i;
            ASSERT_EQ(got[i].from, want[i].from) << round << " " << i;
            ASSERT_EQ(got[i].to, want[i].to) << round << " " << i;
        }
    }
}

}  // namespace
