#include "replay/terminal/market_row.h"

namespace replay {

MarketRow::MarketRow(const LibraryApi& api, const Settings& settings)
    : api_(api), spread_(settings.spread * settings.point), digits_(settings.digits), cells_{} {
    cells_[TL_MARKET_POINT] = settings.point;
    cells_[TL_MARKET_DIGITS] = settings.digits;
    cells_[TL_MARKET_STOPLEVEL] = settings.stopLevel;
    cells_[TL_MARKET_MINLOT] = settings.minLot;
    cells_[TL_MARKET_MAXLOT] = settings.maxLot;
    cells_[TL_MARKET_LOTSTEP] = settings.lotStep;
}

void MarketRow::quote(double bid) {
    cells_[TL_MARKET_BID] = api_._NormalizeDouble(bid, digits_);
    cells_[TL_MARKET_ASK] = api_._NormalizeDouble(bid + spread_, digits_);
}

void MarketRow::quote(double bid, double ask) {
    cells_[TL_MARKET_BID] = api_._NormalizeDouble(bid, digits_);
    cells_[TL_MARKET_ASK] = api_._NormalizeDouble(ask, digits_);
}

}  // namespace replay
