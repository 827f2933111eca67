// MarketInfo rows for tests: the symbol under test at index 1, between rows of
// other values, so that a function reading the wrong row or field shows.
#ifndef TRADELIB_TESTS_MARKET_MARKET_ROWS_H
#define TRADELIB_TESTS_MARKET_MARKET_ROWS_H

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "tradelib.h"

namespace markettest {

struct Quote {
    double ask, bid, point, digits, stopLevel, minLot, maxLot, lotStep;
};

// 4-digit quote with a stop level of 10.7 points (10 whole points).
inline constexpr Quote kFourDigits = {1.3002, 1.3000, 0.0001, 4.0, 10.7, 0.1, 100.0, 0.1};

class MarketRows {
public:
    static constexpr int32_t kSymbol = 1;

    explicit MarketRows(const Quote& quote) {
        // Neighbouring rows and the caller's TL_MARKET_UNUSED hold values no
        // function may return.
        for (double& cell : cells_) cell = -777.0;
        set(quote);
    }

    void set(const Quote& q) {
        double* row = cells_ + kSymbol * TL_MARKET_ROW;
        row[TL_MARKET_ASK] = q.ask;
        row[TL_MARKET_BID] = q.bid;
        row[TL_MARKET_POINT] = q.point;
        row[TL_MARKET_DIGITS] = q.digits;
        row[TL_MARKET_STOPLEVEL] = q.stopLevel;
        row[TL_MARKET_MINLOT] = q.minLot;
        row[TL_MARKET_MAXLOT] = q.maxLot;
        row[TL_MARKET_LOTSTEP] = q.lotStep;
    }
    void setField(int field, double value) { cells_[kSymbol * TL_MARKET_ROW + field] = value; }

    const double* data() const { return cells_; }

private:
    double cells_[3 * TL_MARKET_ROW];
};

// Bit-for-bit equality: every target must round to the same double.
inline ::testing::AssertionResult sameBits(double actual, double expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << actual << " != " << expected << std::defaultfloat << " ("
                                         << actual << " != " << expected << ")";
}

}  // namespace markettest

#endif
