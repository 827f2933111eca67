#include "trendlines/trend_core.h"

#include "market/market_info.h"
#include "market/numeric.h"

namespace tradelib {

double getTRLinePrice(ConstTrendLineTable table, int32_t index, int32_t shift) {
    const ConstTrendLineRecord record = table.record(index);
    switch (record.type()) {
        case kHorizontalLine:
            return record.price(0);
        case kTrendLine:
            return record.price(shift);
        default:
            return 0.0;
    }
}

double offsetTRPrice(int32_t symbolIndex, const double* markets, int32_t kind, double price, double distance) {
    if (!isTrendCommand(kind)) return 0.0;
    const MarketInfoRow market(markets, symbolIndex);
    const double offset = distance * market.point();
    const double level = trendCommandInfo(kind).offsetSign > 0 ? price + offset : price - offset;
    return normalizeDouble(level, market.digits());
}

double getTRCmdPrice(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t index, int32_t kind,
                     int32_t shift, int32_t which) {
    // A value that is no kind has no parameter cell to read.
    if (!isTrendCommand(kind)) return 0.0;
    return offsetTRPrice(symbolIndex, markets, kind, getTRLinePrice(table, index, shift),
                         table.record(index).param(kind, which));
}

double selectTrendLevel(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t kind, double ref) {
    const LevelPick pick = isTrendCommand(kind) ? trendCommandInfo(kind).pick : LevelPick::None;
    if (pick == LevelPick::None) return 0.0;
    const ReferenceSide side = trendCommandInfo(kind).qualifiesWhen;
    double best = pick == LevelPick::Highest ? 0.0 : kNotGiven;
    for (int32_t i = 0; i < kTrendLineRecords && table.record(i).type() > 0; ++i) {
        if (!table.record(i).hasCommand(kind)) continue;
        const double level = getTRCmdPrice(symbolIndex, markets, table, i, kind, 0, TL_TR_PARAM_DISTANCE);
        if (ref != 0.0 && !(side == ReferenceSide::Below ? level < ref : level > ref)) continue;
        if (pick == LevelPick::Highest ? level >= best : level <= best) best = level;
    }
    if (best == kNotGiven) best = 0.0;
    return normalizeDouble(best, MarketInfoRow(markets, symbolIndex).digits());
}

}  // namespace tradelib
