#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "market/market_rows.h"
#include "tradelib.h"

namespace {

using markettest::MarketRows;
using markettest::Quote;
using markettest::sameBits;

constexpr int32_t kSymbol = MarketRows::kSymbol;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Quote lotRules(double minLot, double maxLot, double lotStep) { return {1.3002, 1.3000, 0.0001, 4.0, 0.0, minLot, maxLot, lotStep}; }

struct LotCase {
    double lots, maxLots, expected;
};

void expectLots(const Quote& quote, std::initializer_list<LotCase> cases) {
    const MarketRows rows(quote);
    for (const LotCase& c : cases) {
        EXPECT_TRUE(sameBits(adjustLots(kSymbol, rows.data(), c.lots, c.maxLots), c.expected))
            << "lots " << c.lots << ", maxLots " << c.maxLots;
    }
}

TEST(AdjustLots, RoundsDownOntoTheGridFromMinLot) {
    expectLots(lotRules(0.1, 100.0, 0.1), {
                                              {0.57, 0, 0.5},
                                              {0.1, 0, 0.1},
                                              {0.3, 0, 0.3},    // 2.0000000000000004 steps count as 2
                                              {0.7999, 0, 0.8},  // 6.999 steps count as 7
                                              {0.794, 0, 0.7},
                                              {99.99, 0, 99.9},
                                          });
    expectLots(lotRules(0.01, 50.0, 0.01), {{0.123, 0, 0.12}, {0.01, 0, 0.01}, {1.0, 0, 1.0}});
    // The grid starts at MinLot, not at 0.
    expectLots(lotRules(0.15, 10.0, 0.1), {{0.5, 0, 0.45}, {0.25, 0, 0.25}});
}

TEST(AdjustLots, BelowMinLotNothingIsTradable) {
    expectLots(lotRules(0.1, 100.0, 0.1), {{0.05, 0, 0.0}, {0.094, 0, 0.0}, {0.0, 0, 0.0}, {-3.0, 0, 0.0}, {0.05, 5.0, 0.0}});
}

TEST(AdjustLots, CapsAtMaxLotAndTheCallersOwnCap) {
    expectLots(lotRules(0.1, 100.0, 0.1), {
                                              {250, 0, 100.0},
                                              {250, 150, 100.0},  // a cap above MaxLot is MaxLot
                                              {7, 5.55, 5.5},     // the cap itself is brought onto the grid
                                              {5.52, 5.55, 5.5},
                                              {5.5, 5.55, 5.5},
                                              {5.47, 5.55, 5.4},
                                              {0.3, -1, 0.3},
                                              {100, 100, 100.0},
                                          });
}

// A negative maxLots sets no cap of the caller's, but MaxLot still holds.
TEST(AdjustLots, NegativeCapLeavesTheBrokersMaxLot) {
    expectLots(lotRules(0.1, 100.0, 0.1), {{250, -1, 100.0}, {250, -0.001, 100.0}, {0.57, -5, 0.5}});
}

// A positive cap below MinLot leaves no tradable size within it.
TEST(AdjustLots, PositiveCapBelowMinLotGivesNothing) {
    expectLots(lotRules(0.1, 100.0, 0.1), {{7, 0.05, 0.0}, {0.1, 0.09, 0.0}, {7, 0.004, 0.0}});
    // With no minimum a cap that falls to 0 on the grid does not vanish either.
    expectLots(lotRules(0.0, 100.0, 0.1), {{7, 0.05, 0.0}, {7, 0.15, 0.1}});
}

// Without a usable lot step the lots stay off the grid; limits and cap hold.
TEST(AdjustLots, WithoutAUsableLotStep) {
    for (double step : {0.0, -0.1, kNaN}) {
        SCOPED_TRACE(step);
        expectLots(lotRules(0.1, 100.0, step), {{0.57, 0, 0.57}, {0.1, 0, 0.1}, {0.05, 0, 0.0}, {250, 0, 100.0}, {7, 5.55, 5.55}});
    }
}

TEST(AdjustLots, NeverReturnsANaNOrInfiniteSize) {
    expectLots(lotRules(0.1, 100.0, 0.1), {{kNaN, 0, 0.0}, {kNaN, 5.0, 0.0}, {kInf, 0, 100.0}, {-kInf, 0, 0.0}, {0.57, kNaN, 0.5}});
    expectLots(lotRules(0.1, kInf, 0.1), {{kInf, 0, 0.0}, {0.57, 0, 0.5}});
}

}  // namespace
