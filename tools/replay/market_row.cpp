#include "replay/market_row.h"

namespace replay {

MarketRow::MarketRow(const LibraryApi& api, const Settings& settings)
    : api_(api),
      spread_(settings.spread * settings.point),
      digits_(settings.digits),
      cells_{0.0,
             0.0,
             settings.point,
             static_cast<double>(settings.digits),
             static_cast<double>(settings.stopLevel),
             settings.minLot,
             settings.maxLot,
             settings.lotStep,
             0.0} {}

void MarketRow::quote(double bid) {
    cells_[1] = api_._NormalizeDouble(bid, digits_);
    cells_[0] = api_._NormalizeDouble(bid + spread_, digits_);
}

}  // namespace replay
