// The symbol's row of the market array an Expert Advisor hands the trader.
#ifndef TRADELIB_REPLAY_TERMINAL_MARKET_ROW_H
#define TRADELIB_REPLAY_TERMINAL_MARKET_ROW_H

#include <cstdint>

#include "replay/base/library_api.h"
#include "replay/inputs/settings.h"

namespace replay {

// The replay trades one symbol, in row 0 of the market array.
inline constexpr int32_t kSymbolIndex = 0;

// The symbol's MarketInfo row: Ask, Bid, Point, Digits, stop level, minimum
// lot, maximum lot, lot step and a cell the library does not read. The
// history's prices are Bid prices; Ask lies the spread above.
class MarketRow {
public:
    MarketRow(const LibraryApi& api, const Settings& settings);

    // Quotes `bid`, and Ask the spread above it, rounded to Digits.
    void quote(double bid);
    // Quotes a tick's own `bid` and `ask`, rounded to Digits.
    void quote(double bid, double ask);

    double bid() const { return cells_[TL_MARKET_BID]; }
    double ask() const { return cells_[TL_MARKET_ASK]; }
    const double* cells() const { return cells_; }

private:
    const LibraryApi& api_;
    double spread_;
    int32_t digits_;
    double cells_[TL_MARKET_ROW];
};

}  // namespace replay

#endif
