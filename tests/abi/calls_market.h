// Representative calls of prices, lots and the trade-management records.
#ifndef TRADELIB_TESTS_ABI_CALLS_MARKET_H
#define TRADELIB_TESTS_ABI_CALLS_MARKET_H

#include <cstdint>
#include <cstring>

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_MARKET(X)          \
    X(getMarketAsk)                 \
    X(getMarketStop)                \
    X(getMarketPrec)                \
    X(getOpeningPrice)              \
    X(getClosingPrice)              \
    X(getSL)                        \
    X(getTP)                        \
    X(adjustOpen)                   \
    X(adjustSL)                     \
    X(adjustLots)                   \
    X(cmpDistance)                  \
    X(cmpCloseDistance)             \
    X(getProfitCoverDistance)       \
    X(getProfitCoverIndex)          \
    X(getProfitCoverCloseLots)      \
    X(getLotsToClose)               \
    X(isFilterActive)               \
    X(updateFiltered)               \
    X(isFilterResultTimeChanged)    \
    X(setFilterResultValue)         \
    X(getFilterResultValue)         \
    X(getFilterResultStartTP2)      \
    X(setFilterCacheTime)           \
    X(getFilterCacheTime)           \
    X(getFilterCacheValue)          \
    X(setInd)                       \
    X(indShift)                     \
    X(getInd)                       \
    X(getStrategyCode)              \
    X(getStrategyStr)               \
    X(isMagicCompensate)

namespace loadcheck {

template <typename Api>
void checkMarket(const Api& api, Checker& check) {
    // Symbol 1 of two: Ask 1.3002, Bid 1.3000, Point 0.0001, Digits 4, stop
    // level 10.7 points, lots 0.1 to 100 in steps of 0.1.
    double markets[2 * TL_MARKET_ROW] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 1.3002, 1.3000, 0.0001, 4.0, 10.7, 0.1, 100.0, 0.1, -1};
    check.expectDouble("getMarketAsk", api.getMarketAsk(1, markets), 1.3002);
    check.expectDouble("getMarketStop", api.getMarketStop(1, markets), 10.7);
    check.expectInt("getMarketPrec", api.getMarketPrec(1, markets), 4);
    check.expectDouble("getOpeningPrice(BUY)", api.getOpeningPrice(1, 0, markets, 1.5, 30), 1.3002);
    check.expectDouble("getOpeningPrice(SELLSTOP)", api.getOpeningPrice(1, 5, markets, 1.25006, 15), 1.2486);
    check.expectDouble("getOpeningPrice(-1)", api.getOpeningPrice(1, -1, markets, 1.25, 15), 0.0);
    check.expectDouble("getClosingPrice(SELLLIMIT)", api.getClosingPrice(1, 3, markets), 1.3002);
    check.expectDouble("getSL(BUY, from Ask)", api.getSL(1, 0, markets, 0.0, 20), 1.2982);
    check.expectDouble("getSL(distance 0)", api.getSL(1, 1, markets, 1.3, 0), 0.0);
    check.expectDouble("getTP(SELL)", api.getTP(1, 1, markets, 1.25, 20), 1.248);
    check.expectDouble("adjustOpen(BUYLIMIT)", api.adjustOpen(1, 2, markets, 1.2995), 1.2992);
    check.expectDouble("adjustSL(SELL, 0.0)", api.adjustSL(1, 1, markets, 0.0), 1.3012);
    check.expectDouble("adjustSL(BUY, 0.0)", api.adjustSL(1, 0, markets, 0.0), 0.0);
    check.expectDouble("adjustLots(0.57)", api.adjustLots(1, markets, 0.57, 0.0), 0.5);
    check.expectDouble("adjustLots(7, cap 5.55)", api.adjustLots(1, markets, 7.0, 5.55), 5.5);
    check.expectDouble("adjustLots(250, no cap)", api.adjustLots(1, markets, 250.0, -1.0), 100.0);
    check.expectDouble("adjustLots(7, cap 0.05)", api.adjustLots(1, markets, 7.0, 0.05), 0.0);
    check.expectInt("cmpDistance(SELL)", api.cmpDistance(1, 1, markets, 1.2980, 1.3000, 20.0), 0);
    check.expectInt("cmpCloseDistance(BUY, 19)", api.cmpCloseDistance(1, 0, markets, 1.2980, 19.0), 1);
    check.expectInt("cmpCloseDistance(BUY, 21)", api.cmpCloseDistance(1, 0, markets, 1.2980, 21.0), -1);
    check.expectInt("cmpCloseDistance(7)", api.cmpCloseDistance(1, 7, markets, 1.2980, 21.0), 0);

    // Profit cover of symbol 1: 10, 20, 30 points closing 30, 20, 50 percent.
    int32_t plan[2 * TL_COVER_ROW] = {};
    const int32_t levels[3 * TL_COVER_LEVEL] = {10, 5, 40, 30, 20, 12, 50, 20, 30, 22, 60, 50};
    std::memcpy(plan + TL_COVER_ROW, levels, sizeof levels);
    check.expectInt("getProfitCoverDistance", api.getProfitCoverDistance(1, plan, 2), 30);
    check.expectInt("getProfitCoverIndex(25 points)", api.getProfitCoverIndex(1, 0, markets, plan, 3, -1, 1.3000, 1.3025), 1);
    check.expectInt("getProfitCoverIndex(at Bid)", api.getProfitCoverIndex(1, 0, markets, plan, 3, -1, 1.2980, 0.0), 1);
    check.expectInt("getProfitCoverIndex(-1)", api.getProfitCoverIndex(1, -1, markets, plan, 3, 0, 1.3000, 1.3025), 0);
    check.expectDouble("getProfitCoverCloseLots", api.getProfitCoverCloseLots(1, plan, 1, 1.0, 0.7), 0.2);
    check.expectDouble("getLotsToClose(50, 1, 0.6)", api.getLotsToClose(50.0, 1.0, 0.6), 0.1);
    check.expectDouble("getLotsToClose(150, 1, 0.3)", api.getLotsToClose(150.0, 1.0, 0.3), 0.3);

    // Filter flags and records.
    check.expectInt("isFilterActive(5, -2, 0)", api.isFilterActive(5, -2, 0), 1);
    int32_t state = -1;
    check.expectInt("updateFiltered(-1, 3, on)", api.updateFiltered(&state, 3, 1), 1);
    check.expectInt("updateFiltered state", state, 1);
    double records[TL_FILTER_RESULT_CELLS];
    std::memset(records, 0xA5, sizeof records);
    const double startTP2 = 1.2345;
    std::memcpy(records + TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_START_TP2, &startTP2, sizeof startTP2);
    check.expectInt("isFilterResultTimeChanged(SELL, off)", api.isFilterResultTimeChanged(records, 1, 0, 1000), 1);
    check.expectInt("isFilterResultTimeChanged again", api.isFilterResultTimeChanged(records, 1, 0, 1000), 0);
    unsigned char cell[TL_CELL_BYTES];
    std::memcpy(cell, records + TL_FILTER_RESULT_SELL + TL_FILTER_RESULT_TIME_OFF, sizeof cell);
    int32_t stored;
    std::memcpy(&stored, cell, sizeof stored);
    check.expectInt("SELL time cell, first 4 bytes", stored, 1000);
    check.expectInt("SELL time cell, last byte kept", cell[TL_CELL_BYTES - 1], 0xA5);
    api.setFilterResultValue(records, 0, 1, -7);
    check.expectInt("getFilterResultValue(BUY, on)", api.getFilterResultValue(records, 0, 1), -7);
    check.expectInt("getFilterResultValue(BUYSTOP)", api.getFilterResultValue(records, 4, 1), -1);
    check.expectDouble("getFilterResultStartTP2(SELL)", api.getFilterResultStartTP2(records, 1), 1.2345);
    int32_t cache[TL_FILTER_CACHE_INTS] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    api.setFilterCacheTime(cache, 1, 0, 7200);
    check.expectInt("cache element 4", cache[TL_FILTER_CACHE_SELL_TIME_OFF], 7200);
    check.expectInt("getFilterCacheTime(SELL, off)", api.getFilterCacheTime(cache, 1, 0), 7200);
    check.expectInt("getFilterCacheValue(BUY, on)", api.getFilterCacheValue(cache, 0, 1), 16);
    check.expectInt("getFilterCacheValue(-1)", api.getFilterCacheValue(cache, -1, 1), -1);
    double buffers[2 * TL_IND_VALUES];
    for (int i = 0; i < 2 * TL_IND_VALUES; ++i) buffers[i] = i;
    api.setInd(buffers, 1, 1, 0.5);
    api.indShift(buffers, 1);
    check.expectDouble("getInd(1, 1) after indShift", api.getInd(buffers, 1, 1), 0.5);
    check.expectDouble("getInd(1, 2) after indShift", api.getInd(buffers, 1, 2), 0.5);
    check.expectDouble("getInd(1, 79) after indShift", api.getInd(buffers, 1, 79), 158.0);
    check.expectDouble("getInd(0, 79)", api.getInd(buffers, 0, 79), 79.0);

    // Strategy codes and magic numbers.
    check.expectInt("getStrategyCode(zed2)", api.getStrategyCode("zed2"), 0x05000000);
    check.expectInt("getStrategyCode(RIVET_TUNED)", api.getStrategyCode("RIVET_TUNED"), static_cast<int32_t>(0xE1000000u));
    check.expectInt("getStrategyCode(null)", api.getStrategyCode(nullptr), 0x08000000);
    check.expectText("getStrategyStr(0x08000000)", api.getStrategyStr(0x08000000), "Cobalt");
    check.expectText("getStrategyStr(0x01000001)", api.getStrategyStr(0x01000001), "INVALID!");
    check.expectInt("isMagicCompensate(equal)", api.isMagicCompensate(0x05000012, 0x05000012), 1);
    check.expectInt("isMagicCompensate(different)", api.isMagicCompensate(0x05000012, 0x05000013), 0);
}

}  // namespace loadcheck

#endif
