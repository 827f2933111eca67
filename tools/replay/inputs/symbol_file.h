// A symbol's properties as a terminal lists them (the symbol's properties window,
// copied as "key = value" rows): "Contract size = 100", "Tick size = 0.01",
// "Profit currency = USD", "3-days swap = Wednesday". A key is read without
// regard to case, with blanks and '-' taken as '_', and is either a symbol
// key of the settings (contract_size, swap_long...) or the terminal's label
// for one (Stops level: stop_level, Minimal volume: min_lot, Maximal volume:
// max_lot, Volume step: lot_step, Swap type: swap_mode, 3-days swap:
// swap_triple_day). Properties the replay does not use (Execution, Trade,
// Margin hedge...) are kept with an empty key, to be named in a warning.
#ifndef TRADELIB_REPLAY_INPUTS_SYMBOL_FILE_H
#define TRADELIB_REPLAY_INPUTS_SYMBOL_FILE_H

#include <string>
#include <string_view>
#include <vector>

#include "replay/inputs/settings.h"

namespace replay {

// The rows of a symbol file's text; a row that is not "key = value" is
// refused (InputError naming `fileName` and the line). An unused property's
// row has an empty key and its label as the value.
std::vector<SymbolRow> parseSymbolFile(std::string_view text, const std::string& fileName);
std::vector<SymbolRow> readSymbolFile(const std::string& path);

}  // namespace replay

#endif
