// The staged exit plan of an open position: per symbol, TL_COVER_LEVELS levels
// of TL_COVER_LEVEL integers (distance in points of profit, stop-loss size,
// take-profit size, close percent), filled by the Expert Advisor in ascending
// order of distance.
#ifndef TRADELIB_RECORDS_PROFIT_COVER_H
#define TRADELIB_RECORDS_PROFIT_COVER_H

#include <cstddef>
#include <cstdint>

#include "commands/order_cmd.h"
#include "frame/caller_memory.h"
#include "market/market_info.h"
#include "tradelib.h"

namespace tradelib {

// A symbol's row of the profit-cover table; the symbol index is that of its
// MarketInfo row.
class ProfitCoverRow {
public:
    static constexpr std::ptrdiff_t kWidth = TL_COVER_ROW;
    static constexpr std::ptrdiff_t kLevelWidth = TL_COVER_LEVEL;
    static_assert(TL_COVER_LEVELS * kLevelWidth == kWidth);
    enum Field : std::ptrdiff_t {
        kDistance = TL_COVER_DISTANCE,
        kStopLossSize = TL_COVER_SL_SIZE,
        kTakeProfitSize = TL_COVER_TP_SIZE,
        kClosePercent = TL_COVER_CLOSE_PERCENT,
    };

    ProfitCoverRow(const int32_t* table, int32_t symbolIndex)
        : row_(ConstCallerBytes(table).from(recordOffset(symbolIndex, kWidth * sizeof(int32_t)))) {}

    int32_t field(int32_t level, Field f) const { return row_.intElement(level * kLevelWidth + f); }
    int32_t distance(int32_t level) const { return field(level, kDistance); }
    int32_t stopLossSize(int32_t level) const { return field(level, kStopLossSize); }
    int32_t takeProfitSize(int32_t level) const { return field(level, kTakeProfitSize); }
    int32_t closePercent(int32_t level) const { return field(level, kClosePercent); }

private:
    ConstCallerBytes row_;
};

// The highest level the position's profit has reached, scanning upwards from
// the level after `currentLevel`: the profit at the closing price when `price`
// is exactly 0.0, else at `price`. A level whose distance the profit equals at
// the symbol's precision counts as reached. A command without a side reaches
// nothing: `currentLevel` comes back and nothing is read.
int32_t reachedProfitCoverLevel(const MarketInfoRow& market, OrderCmd cmd, const ProfitCoverRow& plan, int32_t levelCount,
                                int32_t currentLevel, double openPrice, double price);

// The lots to close now so that the closed share of `lotsStart` reaches
// `percent` (limited to 0..100), never more than `lotsNow`; 2 decimals, not on
// the lot grid.
double lotsToClose(double percent, double lotsStart, double lotsNow);

// lotsToClose for the close percents of levels 0..level added up.
double profitCoverCloseLots(const ProfitCoverRow& plan, int32_t level, double lotsStart, double lotsNow);

}  // namespace tradelib

#endif
