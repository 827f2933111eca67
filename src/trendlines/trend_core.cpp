#include "trendlines/trend_core.h"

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
    const CommandPricing pricing(symbolIndex, markets, kind);
    return pricing.isCommand() ? pricing.moved(price, pricing.offset(distance)) : 0.0;
}

double getTRCmdPrice(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t index, int32_t kind,
                     int32_t shift, int32_t which) {
    // A value that is no kind has no parameter cell to read.
    if (!isTrendCommand(kind)) return 0.0;
    return offsetTRPrice(symbolIndex, markets, kind, getTRLinePrice(table, index, shift),
                         table.record(index).param(kind, which));
}

double selectTrendLevel(int32_t symbolIndex, const double* markets, ConstTrendLineTable table, int32_t kind, double ref,
                        LevelLines lines) {
    const LevelPick pick = isTrendCommand(kind) ? trendCommandInfo(kind).pick : LevelPick::None;
    if (pick == LevelPick::None) return 0.0;
    const ReferenceSide side = trendCommandInfo(kind).qualifiesWhen;
    const CommandPricing pricing(symbolIndex, markets, kind);
    double best = pick == LevelPick::Highest ? 0.0 : kNotGiven;
    for (int32_t i = 0; i < kTrendLineRecords; ++i) {
        const ConstTrendLineRecord record = table.record(i);
        if (record.type() <= 0) break;
        if (!record.hasCommand(kind)) continue;
        const LineLevels levels(pricing, record, kind);
        if (lines == LevelLines::WithoutShare && levels.second() > 0.0) continue;
        const double level = levels.level(0);
        if (ref != 0.0 && !(side == ReferenceSide::Below ? level < ref : level > ref)) continue;
        if (pick == LevelPick::Highest ? level >= best : level <= best) best = level;
    }
    if (best == kNotGiven) best = 0.0;
    return roundAtPower(best, pricing.power());
}

}  // namespace tradelib
