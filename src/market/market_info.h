// The caller's MarketInfo array: one row of TL_MARKET_ROW doubles per symbol,
// filled by the Expert Advisor from the terminal's market information.
#ifndef TRADELIB_MARKET_MARKET_INFO_H
#define TRADELIB_MARKET_MARKET_INFO_H

#include <cstddef>
#include <cstdint>

#include "frame/caller_memory.h"
#include "frame/whole_number.h"
#include "tradelib.h"

namespace tradelib {

class MarketInfoRow {
public:
    static constexpr std::ptrdiff_t kWidth = TL_MARKET_ROW;
    enum Field : std::ptrdiff_t {
        kAsk = TL_MARKET_ASK,
        kBid = TL_MARKET_BID,
        kPoint = TL_MARKET_POINT,
        kDigits = TL_MARKET_DIGITS,
        kStopLevel = TL_MARKET_STOPLEVEL,
        kMinLot = TL_MARKET_MINLOT,
        kMaxLot = TL_MARKET_MAXLOT,
        kLotStep = TL_MARKET_LOTSTEP,
        // TL_MARKET_UNUSED is the caller's: never read or written.
    };

    MarketInfoRow(const double* markets, int32_t symbolIndex)
        : row_(ConstCallerBytes(markets).from(recordOffset(symbolIndex, kWidth * kCellBytes))) {}

    double field(Field f) const { return row_.doubleCell(f); }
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
    ConstCallerBytes row_;
};

}  // namespace tradelib

#endif
