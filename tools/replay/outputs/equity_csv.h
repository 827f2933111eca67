// The account bar by bar (equity.csv): at each bar's close the balance and
// the equity with the open orders' profit at that close.
#ifndef TRADELIB_REPLAY_OUTPUTS_EQUITY_CSV_H
#define TRADELIB_REPLAY_OUTPUTS_EQUITY_CSV_H

#include <string>
#include <vector>

#include "replay/base/text_sink.h"
#include "replay/inputs/history_csv.h"
#include "replay/results/account_history.h"

namespace replay {

// A header, then one row a bar: time,balance,equity. `account` holds one
// entry for each of `bars`.
std::string equityCsv(const std::vector<Bar>& bars, const AccountHistory& account, const TextSink& sink = nullptr);

}  // namespace replay

#endif
