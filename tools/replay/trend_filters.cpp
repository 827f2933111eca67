#include "replay/trend_filters.h"

#include <algorithm>
#include <iterator>

namespace replay {

namespace {

constexpr int32_t kInfoElements = 1024;
constexpr int32_t kDebugElements = 8192;

}  // namespace

TrendFilters::TrendFilters(const LibraryApi& api, const Settings& settings)
    : api_(api), settings_{}, lastTrend_{}, info_(kInfoElements, 0), debug_(kDebugElements, 0) {
    settings_[TL_FILTER_BREAK_BARS] = settings.breakWindow;
    settings_[TL_FILTER_PULLBACK_BARS] = settings.pullbackWindow;
    settings_[TL_FILTER_REVERSAL_BARS] = settings.reversalWindow;
    std::fill(std::begin(lastTrend_), std::end(lastTrend_), -1);
}

FilterAnswer TrendFilters::answer(double value, int32_t cmd, bool withInfo) {
    FilterAnswer result;
    result.value = value;
    const int32_t direction = api_.getCmdIndex(cmd);
    if (direction >= 0) {
        const int32_t* pair = lastTrend_ + (direction == 0 ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL);
        result.line = pair[TL_LAST_TREND_RECORD];
        result.kind = pair[TL_LAST_TREND_KIND];
    }
    if (withInfo) result.info = api_.intBufferToString(info_.data());
    result.debug = api_.intBufferToString(debug_.data());
    return result;
}

FilterAnswer TrendFilters::close(const BarArray& rates, int32_t barCount, const MarketRow& market, const TrendTable& lines,
                                 int32_t cmd, int32_t kind) {
    const int32_t result = api_._TR_filterTrendClose(rates.data(), barCount, kSymbolIndex, market.cells(), lines.strings(),
                                                     lines.table(), lines.count(), settings_, lastTrend_, info_.data(),
                                                     kInfoElements, debug_.data(), kDebugElements, cmd, kind, -1);
    return answer(result, cmd, true);
}

FilterAnswer TrendFilters::reversal(const BarArray& rates, int32_t barCount, const MarketRow& market,
                                    const TrendTable& lines, int32_t cmd) {
    const int32_t result = api_._TR_filterTrendReversal(rates.data(), barCount, kSymbolIndex, market.cells(),
                                                        lines.strings(), lines.table(), lines.count(), settings_,
                                                        lastTrend_, info_.data(), kInfoElements, debug_.data(),
                                                        kDebugElements, cmd, -1);
    return answer(result, cmd, true);
}

FilterAnswer TrendFilters::priceFilter(PriceFilter filter, const MarketRow& market, const TrendTable& lines, int32_t cmd,
                                       double openPrice, double takeProfit) {
    const double result = filter(kSymbolIndex, market.cells(), lines.strings(), lines.table(), lines.count(), lastTrend_,
                                 debug_.data(), kDebugElements, cmd, openPrice, takeProfit);
    return answer(result, cmd, false);
}

FilterAnswer TrendFilters::partialTakeProfit(const MarketRow& market, const TrendTable& lines, int32_t cmd,
                                             double openPrice, double takeProfit) {
    return priceFilter(api_._TR_filterTrendPartialTP, market, lines, cmd, openPrice, takeProfit);
}

FilterAnswer TrendFilters::profitStopLoss(const MarketRow& market, const TrendTable& lines, int32_t cmd,
                                          double openPrice, double takeProfit) {
    return priceFilter(api_._TR_filterTrendProfitSL, market, lines, cmd, openPrice, takeProfit);
}

}  // namespace replay
