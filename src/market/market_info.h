// The caller's MarketInfo array: one row of 9 doubles per symbol, filled by
// the Expert Advisor from the terminal's market information.
#ifndef TRADELIB_MARKET_MARKET_INFO_H
#define TRADELIB_MARKET_MARKET_INFO_H

#include <cstddef>
#include <cstdint>

#include "frame/raw_memory.h"
#include "frame/whole_number.h"

namespace tradelib {

class MarketInfoRow {
public:
    static constexpr std::ptrdiff_t kWidth = 9;
    enum Field : std::ptrdiff_t {
        kAsk = 0,
        kBid = 1,
        kPoint = 2,
        kDigits = 3,
        kStopLevel = 4,
        kMinLot = 5,
        kMaxLot = 6,
        kLotStep = 7,
        // Field 8 is the caller's: never read or written.
    };

    MarketInfoRow(const double* markets, int32_t symbolIndex) : row_(markets + symbolIndex * kWidth) {}

    double field(Field f) const { return loadDoubleAt(row_, f); }
    double ask() const { return field(kAsk); }
    double bid() const { return field(kBid); }
    double point() const { return field(kPoint); }
    // Digits and the stop level are whole numbers held as doubles; they are
    // truncated towards zero where an integer is needed.
    int32_t digits() const { return truncateToInt32(field(kDigits)); }
    double stopLevel() const { return field(kStopLevel); }
    int32_t stopLevelPoints() const { return truncateToInt32(field(kStopLevel)); }
    double minLot() const { return field(kMinLot); }
    double maxLot() const { return field(kMaxLot); }
    double lotStep() const { return field(kLotStep); }

private:
    const double* row_;
};

}  // namespace tradelib

#endif
