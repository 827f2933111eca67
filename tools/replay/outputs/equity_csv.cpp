#include "replay/outputs/equity_csv.h"

#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/results/money.h"

namespace replay {

std::string equityCsv(const std::vector<Bar>& bars, const AccountHistory& account, const TextSink& sink) {
    std::string text = "time,balance,equity,margin,free_margin\n";
    for (std::size_t bar = 0; bar < bars.size() && bar < account.size(); ++bar) {
        const double equity = account.equity(bar), margin = account.margin(bar);
        appendFormat(text, "%s,%s,%s,%s,%s\n", formatTime(bars[bar].time).c_str(), twoDecimals(account.balance(bar)).c_str(),
                     twoDecimals(equity).c_str(), twoDecimals(margin).c_str(), twoDecimals(cents(equity - margin)).c_str());
        passOn(text, sink);
    }
    return text;
}

}  // namespace replay
