#include "replay/outputs/equity_csv.h"

#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/results/money.h"

namespace replay {

std::string equityCsv(const std::vector<Bar>& bars, const AccountHistory& account, const TextSink& sink) {
    std::string text = "time,balance,equity\n";
    for (std::size_t bar = 0; bar < bars.size() && bar < account.size(); ++bar) {
        appendFormat(text, "%s,%s,%s\n", formatTime(bars[bar].time).c_str(), twoDecimals(account.balance(bar)).c_str(),
                     twoDecimals(account.equity(bar)).c_str());
        passOn(text, sink);
    }
    return text;
}

}  // namespace replay
