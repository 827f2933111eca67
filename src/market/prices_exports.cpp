// Exports of the MarketInfo accessors, price levels, stop-zone and lot
// corrections and distance comparisons.
#include "tradelib.h"

#include "market/market_info.h"
#include "market/prices.h"

using namespace tradelib;

TL_API double TL_CALL getMarketAsk(int32_t symbolIndex, const double* markets) { return MarketInfoRow(markets, symbolIndex).ask(); }
TL_API double TL_CALL getMarketBid(int32_t symbolIndex, const double* markets) { return MarketInfoRow(markets, symbolIndex).bid(); }
TL_API double TL_CALL getMarketPoint(int32_t symbolIndex, const double* markets) {
    return MarketInfoRow(markets, symbolIndex).point();
}
TL_API double TL_CALL getMarketStop(int32_t symbolIndex, const double* markets) {
    return MarketInfoRow(markets, symbolIndex).stopLevel();
}
TL_API int32_t TL_CALL getMarketPrec(int32_t symbolIndex, const double* markets) {
    return MarketInfoRow(markets, symbolIndex).digits();
}

TL_API double TL_CALL getOpeningPrice(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance) {
    return openingPrice(MarketInfoRow(markets, symbolIndex), cmd, price, distance);
}
TL_API double TL_CALL getClosingPrice(int32_t symbolIndex, int32_t cmd, const double* markets) {
    return closingPrice(MarketInfoRow(markets, symbolIndex), cmd);
}
TL_API double TL_CALL getSL(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance) {
    return stopLossLevel(MarketInfoRow(markets, symbolIndex), cmd, price, distance);
}
TL_API double TL_CALL getTP(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance) {
    return takeProfitLevel(MarketInfoRow(markets, symbolIndex), cmd, price, distance);
}

TL_API double TL_CALL adjustOpen(int32_t symbolIndex, int32_t cmd, const double* markets, double price) {
    return adjustOpenPrice(MarketInfoRow(markets, symbolIndex), cmd, price);
}
TL_API double TL_CALL adjustSL(int32_t symbolIndex, int32_t cmd, const double* markets, double stopLoss) {
    return adjustStopLoss(MarketInfoRow(markets, symbolIndex), cmd, stopLoss);
}
TL_API double TL_CALL adjustTP(int32_t symbolIndex, int32_t cmd, const double* markets, double takeProfit) {
    return adjustTakeProfit(MarketInfoRow(markets, symbolIndex), cmd, takeProfit);
}
TL_API double TL_CALL adjustLots(int32_t symbolIndex, const double* markets, double lots, double maxLots) {
    return adjustLotSize(MarketInfoRow(markets, symbolIndex), lots, maxLots);
}

TL_API int32_t TL_CALL cmpDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double reference,
                                   double distance) {
    return compareDistance(MarketInfoRow(markets, symbolIndex), cmd, price, reference, distance);
}
TL_API int32_t TL_CALL cmpOpenDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double distance) {
    return compareOpenDistance(MarketInfoRow(markets, symbolIndex), cmd, price, distance);
}
TL_API int32_t TL_CALL cmpCloseDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double distance) {
    return compareCloseDistance(MarketInfoRow(markets, symbolIndex), cmd, price, distance);
}
