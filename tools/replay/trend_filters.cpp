#include "replay/trend_filters.h"

namespace replay {

namespace {

constexpr int32_t kInfoElements = 1024;
constexpr int32_t kDebugElements = 8192;

}  // namespace

TrendFilters::TrendFilters(const LibraryApi& api, const Settings& settings)
    : api_(api),
      settings_{0, 0, settings.breakWindow, settings.pullbackWindow, settings.reversalWindow, 0},
      lastTrend_{-1, -1, -1, -1},
      info_(kInfoElements, 0),
      debug_(kDebugElements, 0) {}

FilterAnswer TrendFilters::answer(double value, int32_t cmd, bool withInfo) {
    FilterAnswer result;
    result.value = value;
    const int32_t direction = api_.getCmdIndex(cmd);
    if (direction >= 0) {
        result.line = lastTrend_[2 * direction];
        result.kind = lastTrend_[2 * direction + 1];
    }
    if (withInfo) result.info = api_.intBufferToString(info_.data());
    result.debug = api_.intBufferToString(debug_.data());
    return result;
}

// The filters are not available yet: no signal.
FilterAnswer TrendFilters::close(const BarArray&, int32_t, const MarketRow&, const TrendTable&, int32_t, int32_t) {
    return FilterAnswer{};
}
FilterAnswer TrendFilters::reversal(const BarArray&, int32_t, const MarketRow&, const TrendTable&, int32_t) {
    return FilterAnswer{};
}
FilterAnswer TrendFilters::partialTakeProfit(const MarketRow&, const TrendTable&, int32_t, double, double) {
    return FilterAnswer{};
}
FilterAnswer TrendFilters::profitStopLoss(const MarketRow&, const TrendTable&, int32_t, double, double) {
    return FilterAnswer{};
}

}  // namespace replay
