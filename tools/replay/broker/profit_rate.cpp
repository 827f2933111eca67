#include "replay/broker/profit_rate.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "replay/inputs/symbol_contract.h"

namespace replay {

std::string profitCurrency(const Settings& settings) {
    if (!settings.profitCurrency.empty()) return settings.profitCurrency;
    const std::optional<SymbolContract> byName = symbolContract(settings.symbol);
    return byName ? byName->profitCurrency : "";
}

ProfitRate::ProfitRate(const Settings& settings) {
    const std::string profit = profitCurrency(settings);
    const std::string& account = settings.currency;
    if (settings.tickValue > 0.0 || profit.empty() || profit == account) return;
    std::string name = !settings.symbol.empty() && settings.symbol.front() == '#' ? settings.symbol.substr(1)
                                                                                  : settings.symbol;
    name = name.substr(0, std::min<std::size_t>(6, name.size()));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == account + profit) {
        kind_ = Kind::kBySymbolPrice;
        return;
    }
    const std::string pair = settings.conversionPair.empty() && settings.conversionRate > 0.0
                                 ? marketPair(profit, account)
                                 : settings.conversionPair;
    if (pair.size() != 6) {
        throw std::logic_error("no conversion of " + profit + " into " + account + " was set for " + settings.symbol);
    }
    divide_ = pair.compare(0, 3, account) == 0;
    if (settings.conversionBars && !settings.conversionBars->empty()) {
        kind_ = Kind::kHistory;
        bars_ = settings.conversionBars;
    } else {
        kind_ = Kind::kFixed;
        fixed_ = settings.conversionRate;
    }
}

double ProfitRate::pairPrice(int64_t time) const {
    const std::vector<Bar>& bars = *bars_;
    if (time < bars.front().time) return bars.front().open;
    if (at_ >= bars.size() || bars[at_].time > time) at_ = 0;
    // Forward from the last bar while the next one opens by the time; a jump
    // back (a new replay of the same account) searches from the start.
    if (at_ + 1 < bars.size() && bars[at_ + 1].time <= time) {
        const auto next = std::upper_bound(bars.begin() + static_cast<std::ptrdiff_t>(at_), bars.end(), time,
                                           [](int64_t t, const Bar& bar) { return t < bar.time; });
        at_ = static_cast<std::size_t>(next - bars.begin()) - 1;
    }
    return bars[at_].close;
}

double ProfitRate::convert(double money, double price, int64_t time) const {
    switch (kind_) {
        case Kind::kSame: return money;
        case Kind::kBySymbolPrice: return price > 0.0 ? money / price : money;
        case Kind::kFixed: return divide_ ? money / fixed_ : money * fixed_;
        case Kind::kHistory: {
            const double rate = pairPrice(time);
            return divide_ ? money / rate : money * rate;
        }
    }
    return money;
}

}  // namespace replay
