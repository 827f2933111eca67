// What money in the symbol's profit currency is worth in the account's: the
// same (the profit currency is the account's, or a tick value was given in
// it), divided by the symbol's own price (the account's currency is the
// pair's base, USDJPY on a USD account), or at the price of the pair that
// converts, from its history (the close of its last bar that opens at or
// before the time; its first bar's open before it) or fixed
// (conversion_rate): multiplied by a pair quoted in the account's currency
// (GBPUSD for GBP on a USD account), divided by one quoted in the profit's
// (USDJPY for JPY on a USD account).
#ifndef TRADELIB_REPLAY_BROKER_PROFIT_RATE_H
#define TRADELIB_REPLAY_BROKER_PROFIT_RATE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/inputs/settings.h"

namespace replay {

// The settings' profit currency, else the one the symbol's name tells
// (empty: neither).
std::string profitCurrency(const Settings& settings);

class ProfitRate {
public:
    // Settings completed by applySymbolContract.
    explicit ProfitRate(const Settings& settings);

    // `money` in the profit currency, in the account's at the symbol's
    // `price` at `time`.
    double convert(double money, double price, int64_t time) const;

private:
    enum class Kind { kSame, kBySymbolPrice, kFixed, kHistory };
    double pairPrice(int64_t time) const;

    Kind kind_ = Kind::kSame;
    bool divide_ = false;  // the pair is quoted in the profit currency
    double fixed_ = 0.0;
    std::shared_ptr<const std::vector<Bar>> bars_;
    // The bar the last time fell in: a replay asks in time order.
    mutable std::size_t at_ = 0;
};

}  // namespace replay

#endif
