// The account bar by bar (equity.csv): at each bar's close the balance, the
// equity with the open orders' profit at that close, the margin they hold
// and the free margin (equity less margin).
#ifndef TRADELIB_REPLAY_OUTPUTS_EQUITY_CSV_H
#define TRADELIB_REPLAY_OUTPUTS_EQUITY_CSV_H

#include <string>
#include <vector>

#include "replay/base/text_sink.h"
#include "replay/inputs/history_csv.h"
#include "replay/results/account_history.h"

namespace replay {

// A header, then one row a bar: time,balance,equity,margin,free_margin. `account` holds one
// entry for each of `bars`.
std::string equityCsv(const std::vector<Bar>& bars, const AccountHistory& account, const TextSink& sink = nullptr);

}  // namespace replay

#endif
