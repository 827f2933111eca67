// Representative calls of the trend-line signal filters and their cache.
#ifndef TRADELIB_TESTS_ABI_CALLS_FILTERS_H
#define TRADELIB_TESTS_ABI_CALLS_FILTERS_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_FILTERS(X)            \
    X(_TR_filterTrendClose)            \
    X(_TR_filterTrendReversal)         \
    X(_TR_filterTrendStopOrder)        \
    X(_TR_filterTrendPartialTP)        \
    X(_TR_filterTrendProfitSL)         \
    X(_TR_saveFilterCacheTrendlineLst) \
    X(_TR_loadFilterCacheTrendlineLst)

namespace loadcheck {

// Lines written straight into the caller's table: a horizontal line at 1.2
// per record, each with its own commands (distance 10 points).
struct FilterLines {
    std::vector<double> table = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    std::string names[3] = {"L1", "L2", "L3"};
    // Ask, Bid, Point, Digits, stop level, min lot, max lot, lot step.
    double markets[TL_MARKET_ROW] = {1.2006, 1.1991, 0.0001, 4, 5, 0.01, 100, 0.01, 0};

    void line(int index, int kind, double second) {
        double* record = table.data() + index * TL_TR_RECORD;
        record[TL_TR_TYPE] = TL_TR_TYPE_HLINE;
        record[TL_TR_COMMANDS] = static_cast<double>(static_cast<int32_t>(record[TL_TR_COMMANDS]) | (1 << kind));
        record[TL_TR_PRICE1] = 1.2;
        record[TL_TR_PARAMS + 2 * kind + TL_TR_PARAM_DISTANCE] = 10;
        record[TL_TR_PARAMS + 2 * kind + TL_TR_PARAM_SECOND] = second;
        record[TL_TR_PRICES] = 1.2;
        strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = MqlString{2, names[index].data()};
    }
};

// Bars by shift, packed oldest first; opens and closes in points from 1.2.
inline std::vector<unsigned char> filterBars(const std::vector<std::pair<double, double>>& byShift) {
    std::vector<unsigned char> bytes(byShift.size() * TL_BAR_BYTES, 0);
    for (std::size_t shift = 0; shift < byShift.size(); ++shift) {
        unsigned char* record = bytes.data() + (byShift.size() - 1 - shift) * TL_BAR_BYTES;
        const double open = 1.2 + byShift[shift].first * 0.0001, close = 1.2 + byShift[shift].second * 0.0001;
        std::memcpy(record + TL_BAR_OPEN, &open, sizeof open);
        std::memcpy(record + TL_BAR_CLOSE, &close, sizeof close);
    }
    return bytes;
}

template <typename Api>
void checkFilters(const Api& api, Checker& check) {
    FilterLines lines;
    lines.line(0, 0, 30);   // buyStart with a limit at +30
    lines.line(1, 0, 0);    // buyStart
    lines.line(0, 12, 0);   // buyReversal
    lines.line(0, 14, 0);   // buyStop
    lines.line(0, 8, 50);   // buyTP, 50%
    lines.line(0, 10, 30);  // buyProfitSL 30
    // Break window 3, pullback window 2, reversal window 5, stop-order remove distance 5.
    const int32_t settings[TL_FILTER_SETTINGS_INTS] = {0, 0, 3, 2, 5, 5};
    int32_t lastTrend[TL_LAST_TREND_INTS] = {7, 7, 7, 7};
    std::vector<int32_t> info(128, 0), debug(128, 0);
    const auto text = [](const std::vector<int32_t>& buffer) { return reinterpret_cast<const char*>(buffer.data()); };

    const auto breakBars = filterBars({{0, 0}, {0, 35}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}});
    const auto close = [&](int32_t barCount) {
        return api._TR_filterTrendClose(breakBars.data(), barCount, 0, lines.markets, lines.strings.data(),
                                        lines.table.data(), 2, settings, lastTrend, info.data(), 128, debug.data(),
                                        128, 0, 0, -1);
    };
    check.expectInt("_TR_filterTrendClose", close(6), 1);
    check.expectText("_TR_filterTrendClose info", text(info),
                     "L1 break beyound limit! Waiting for a pullback during the next 2 bars.\n");
    check.expectText("_TR_filterTrendClose debug", text(debug),
                     " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 1. (L2) BUY      buyStart\n"
                     " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L2 at 1.20100  |  "
                     "breakStart=bar[2] | pullback=bar[0]  |  open=1.19900 | dClose0=0.00250\n");
    check.expectInt("_TR_filterTrendClose pair", lastTrend[0] * 100 + lastTrend[1], 100);
    check.expectInt("_TR_filterTrendClose(too few bars)", close(5), -1);
    check.expectText("_TR_filterTrendClose(too few bars) debug", text(debug),
                     " --- debug: _TR_filterTrendClose(): Bar count too low! Expected at least: 6\n");

    const auto reversalBars = filterBars({{0, 0}, {0, 12}, {3, 5}, {15, 12}, {0, 0}, {0, 0}});
    check.expectInt("_TR_filterTrendReversal",
                    api._TR_filterTrendReversal(reversalBars.data(), 6, 0, lines.markets, lines.strings.data(),
                                                lines.table.data(), 2, settings, lastTrend, info.data(), 128,
                                                debug.data(), 128, 0, -1),
                    1);
    check.expectText("_TR_filterTrendReversal debug", text(debug),
                     " --- debug: _TR_filterTrendReversal(): _TR_aLastTrend SET: 0. (L1) BUY      buyReversal\n"
                     " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100  |  "
                     "reversalStart=bar[3]  |  open=1.20150 | dClose0=0.00020\n");

    const auto stopOrder = [&](int32_t levelOnly) {
        return api._TR_filterTrendStopOrder(0, lines.markets, lines.strings.data(), lines.table.data(), 2, settings,
                                            lastTrend, debug.data(), 128, 0, levelOnly);
    };
    check.expectDouble("_TR_filterTrendStopOrder", stopOrder(0), 1.0);
    check.expectText("_TR_filterTrendStopOrder debug", text(debug),
                     " --- debug: _TR_filterTrendStopOrder(): BUY      buyStop  |  price=1.20060 | cmdPrice=1.20100 | "
                     "removeDistance=0.00050  -- removing command...\n");
    check.expectDouble("_TR_filterTrendStopOrder(levelOnly)", stopOrder(1), 1.201);
    check.expectInt("_TR_filterTrendStopOrder(levelOnly) pair", lastTrend[0], -1);

    check.expectDouble("_TR_filterTrendPartialTP",
                       api._TR_filterTrendPartialTP(0, lines.markets, lines.strings.data(), lines.table.data(), 2,
                                                    lastTrend, debug.data(), 128, 0, 1.197, 0.0),
                       0.5);
    check.expectText("_TR_filterTrendPartialTP debug", text(debug),
                     " --- debug: _TR_filterTrendPartialTP(): BUY      buyTP(partial: 50%)  |  cmdPrice=1.19900  |  "
                     "open=1.19700  |  tp=0.00000\n");
    check.expectDouble("_TR_filterTrendProfitSL",
                       api._TR_filterTrendProfitSL(0, lines.markets, lines.strings.data(), lines.table.data(), 2,
                                                   lastTrend, debug.data(), 128, 0, 1.19, 1.25),
                       30.0);
    check.expectText("_TR_filterTrendProfitSL debug", text(debug),
                     " --- debug: _TR_filterTrendProfitSL(): BUY      buyProfitSL30  |  cmdPrice=1.19900  |  "
                     "open=1.19000  |  tp=1.25000\n");

    // A pair is (record, kind) in the list and in the last-signal pairs.
    const auto pairValue = [](const int32_t* pair) { return pair[TL_LAST_TREND_RECORD] * 100 + pair[TL_LAST_TREND_KIND]; };
    int32_t list[TL_TREND_CACHE_INTS] = {0, 0, 0, 0, 0, 0, 0, 0};
    api._TR_saveFilterCacheTrendlineLst(list, 0, 0, lastTrend);
    check.expectInt("_TR_saveFilterCacheTrendlineLst", pairValue(list + TL_TREND_CACHE_BUY_OFF), 10);
    api._TR_saveFilterCacheTrendlineLst(list, 1, 1, nullptr);
    check.expectInt("_TR_saveFilterCacheTrendlineLst(no lastTrend)", pairValue(list + TL_TREND_CACHE_SELL_ON), -101);
    api._TR_saveFilterCacheTrendlineLst(list, 4, 1, lastTrend);
    check.expectInt("_TR_saveFilterCacheTrendlineLst(pending)", pairValue(list + TL_TREND_CACHE_BUY_ON), 0);
    int32_t* buyPair = lastTrend + TL_LAST_TREND_BUY;
    buyPair[TL_LAST_TREND_RECORD] = buyPair[TL_LAST_TREND_KIND] = 9;
    api._TR_loadFilterCacheTrendlineLst(list, 0, 0, lastTrend);
    check.expectInt("_TR_loadFilterCacheTrendlineLst", pairValue(buyPair), 10);
}

}  // namespace loadcheck

#endif
