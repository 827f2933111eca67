// The library's trend-line signal filters as the replay calls them: the
// filter settings, the last-signal pairs and the two text buffers of an
// Expert Advisor, and each answer with the line that produced it.
#ifndef TRADELIB_REPLAY_TREND_FILTERS_H
#define TRADELIB_REPLAY_TREND_FILTERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/bar_array.h"
#include "replay/library_api.h"
#include "replay/market_row.h"
#include "replay/settings.h"
#include "replay/trend_table.h"

namespace replay {

struct FilterAnswer {
    double value = 0.0;  // the filter's result: 1 a signal, 0 none, -1 an error; a fraction or points for the price filters
    int32_t line = -1;   // the record that produced it, -1 none
    int32_t kind = -1;   // its command kind
    std::string info;    // the filter's info text
    std::string debug;   // the filter's debug text
};

class TrendFilters {
public:
    TrendFilters(const LibraryApi& api, const Settings& settings);

    // _TR_filterTrendClose on the first `barCount` bars of `rates` (the
    // last of them the bar now forming) for `kind`.
    FilterAnswer close(const BarArray& rates, int32_t barCount, const MarketRow& market, const TrendTable& lines,
                       int32_t cmd, int32_t kind);
    // _TR_filterTrendReversal.
    FilterAnswer reversal(const BarArray& rates, int32_t barCount, const MarketRow& market, const TrendTable& lines,
                          int32_t cmd);
    // _TR_filterTrendPartialTP: the fraction of the position to close.
    FilterAnswer partialTakeProfit(const MarketRow& market, const TrendTable& lines, int32_t cmd, double openPrice,
                                   double takeProfit);
    // _TR_filterTrendProfitSL: the profit stop-loss in points.
    FilterAnswer profitStopLoss(const MarketRow& market, const TrendTable& lines, int32_t cmd, double openPrice,
                                double takeProfit);

private:
    // The partial take-profit and profit stop-loss filters share one signature.
    using PriceFilter = decltype(LibraryApi::_TR_filterTrendPartialTP);

    FilterAnswer answer(double value, int32_t cmd, bool withInfo);
    FilterAnswer priceFilter(PriceFilter filter, const MarketRow& market, const TrendTable& lines, int32_t cmd,
                             double openPrice, double takeProfit);

    const LibraryApi& api_;
    int32_t settings_[TL_FILTER_SETTINGS_INTS];
    int32_t lastTrend_[TL_LAST_TREND_INTS];
    std::vector<int32_t> info_;
    std::vector<int32_t> debug_;
};

}  // namespace replay

#endif
