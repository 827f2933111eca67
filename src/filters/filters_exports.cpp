// Exports of the trend-line signal filters and of the list that keeps the
// line behind a cached filter result.
#include "tradelib.h"

#include "filters/bar_filter.h"
#include "filters/filter_cache.h"
#include "filters/price_filters.h"
#include "frame/boundary.h"

using namespace tradelib;

namespace {

PriceFilterArgs priceFilterArgs(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                const double* table, int32_t count, int32_t* lastTrend, int32_t* debugBuffer,
                                int32_t debugSize, int32_t orderCmd) {
    return {{symbolIndex, markets, strings, table, count}, lastTrend, debugBuffer, debugSize, orderCmd};
}

}  // namespace

// ---- Filters over closed bars

TL_API int32_t TL_CALL _TR_filterTrendClose(const void* rates, int32_t barCount, int32_t symbolIndex,
                                            const double* markets, const MqlString* strings, const double* table,
                                            int32_t count, const int32_t* settings, int32_t* lastTrend,
                                            int32_t* infoBuffer, int32_t infoSize, int32_t* debugBuffer,
                                            int32_t debugSize, int32_t orderCmd, int32_t kind, int32_t searchEnd) {
    return guarded(-1, [&] {
        return filterTrendClose({rates, barCount, {symbolIndex, markets, strings, table, count}, settings, lastTrend,
                                 infoBuffer, infoSize, debugBuffer, debugSize, orderCmd, searchEnd},
                                kind);
    });
}

TL_API int32_t TL_CALL _TR_filterTrendReversal(const void* rates, int32_t barCount, int32_t symbolIndex,
                                               const double* markets, const MqlString* strings, const double* table,
                                               int32_t count, const int32_t* settings, int32_t* lastTrend,
                                               int32_t* infoBuffer, int32_t infoSize, int32_t* debugBuffer,
                                               int32_t debugSize, int32_t orderCmd, int32_t searchEnd) {
    return guarded(-1, [&] {
        return filterTrendReversal({rates, barCount, {symbolIndex, markets, strings, table, count}, settings,
                                    lastTrend, infoBuffer, infoSize, debugBuffer, debugSize, orderCmd, searchEnd});
    });
}

// ---- Filters over the current price

TL_API double TL_CALL _TR_filterTrendStopOrder(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                               const double* table, int32_t count, const int32_t* settings,
                                               int32_t* lastTrend, int32_t* debugBuffer, int32_t debugSize,
                                               int32_t orderCmd, int32_t levelOnly) {
    return guarded(0.0, [&] {
        return filterTrendStopOrder(
            priceFilterArgs(symbolIndex, markets, strings, table, count, lastTrend, debugBuffer, debugSize, orderCmd),
            settings, levelOnly != 0);
    });
}

TL_API double TL_CALL _TR_filterTrendPartialTP(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                               const double* table, int32_t count, int32_t* lastTrend,
                                               int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd,
                                               double openPrice, double takeProfit) {
    return guarded(0.0, [&] {
        return filterTrendPartialTP(
            priceFilterArgs(symbolIndex, markets, strings, table, count, lastTrend, debugBuffer, debugSize, orderCmd),
            openPrice, takeProfit);
    });
}

TL_API double TL_CALL _TR_filterTrendProfitSL(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                              const double* table, int32_t count, int32_t* lastTrend,
                                              int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd,
                                              double openPrice, double takeProfit) {
    return guarded(0.0, [&] {
        return filterTrendProfitSL(
            priceFilterArgs(symbolIndex, markets, strings, table, count, lastTrend, debugBuffer, debugSize, orderCmd),
            openPrice, takeProfit);
    });
}

// ---- The line behind a cached filter result

TL_API void TL_CALL _TR_saveFilterCacheTrendlineLst(int32_t* list, int32_t orderCmd, int32_t flag,
                                                    const int32_t* lastTrend) {
    saveFilterCacheTrendLine(list, orderCmd, flag, lastTrend);
}

TL_API void TL_CALL _TR_loadFilterCacheTrendlineLst(const int32_t* list, int32_t orderCmd, int32_t flag,
                                                    int32_t* lastTrend) {
    loadFilterCacheTrendLine(list, orderCmd, flag, lastTrend);
}
