// What a history tells of its symbol where the settings do not: the terminal
// names a history export after its symbol and its timeframe in minutes
// (EURUSD60.csv: EURUSD hourly, USDJPY240.csv: USDJPY four-hourly), and a
// symbol's prices are written with its digits.
#ifndef TRADELIB_REPLAY_INPUTS_SYMBOL_INFERENCE_H
#define TRADELIB_REPLAY_INPUTS_SYMBOL_INFERENCE_H

#include <optional>
#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/timeframes.h"

namespace replay {

struct HistoryName {
    std::string symbol;
    std::string timeframe;  // a Timeframe's name
};

// The symbol and timeframe of a file named SYMBOL + MINUTES + ".csv", in any
// folder ("EURUSD60.csv": EURUSD, H1; "US30240.csv": US30, H4, the longest
// timeframe the name ends with); nullopt for a name of another form. A
// symbol begins with a letter or '#' and holds letters, digits, '.', '_'
// and '#'.
std::optional<HistoryName> historyName(const std::string& path);

// Completes the settings from the history read from `path`, each value
// unless a setting gave it: the symbol and the timeframe from the file's
// name, the digits from its prices (the most decimals a price is written
// with), the point from the digits in effect (10 to the power of minus the
// digits). Refuses (InputError naming the file, the line and the field) a
// price written with more decimals than the digits in effect. Warns when
// the name does not tell the symbol and the settings do not either, so that
// the symbol and timeframe are the defaults. The symbol file's rows fill
// the keys no setting gave first (applySymbolRows), and the money is
// completed last (applySymbolContract), which refuses a run whose money cannot
// be known.
Warnings applyHistory(Settings& settings, const HistoryFile& history, const std::string& path);

}  // namespace replay

#endif
