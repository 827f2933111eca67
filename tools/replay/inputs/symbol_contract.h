// What a symbol's name tells of its contract: the class of symbol it is, the
// units of one lot, and the currencies its profits and margin are in. FX
// pairs are two currencies (EURUSD, GBPJPY); metals XAU, XAG, XPT and XPD
// against a currency (XAUUSD), or GOLD and SILVER; index CFDs by their
// usual names (US30, US500, NAS100, GER40, DE40, UK100, JP225...);
// commodity CFDs (XTIUSD, XBRUSD, WTI, BRENT, USOIL, UKOIL, XNGUSD). A
// leading '#' and a broker's suffix after the name (EURUSDm, US30.cash) are
// allowed.
#ifndef TRADELIB_REPLAY_INPUTS_SYMBOL_CONTRACT_H
#define TRADELIB_REPLAY_INPUTS_SYMBOL_CONTRACT_H

#include <optional>
#include <string>

#include "replay/base/input_error.h"
#include "replay/inputs/settings.h"

namespace replay {

enum class SymbolClass { kForex, kMetal, kIndex, kCommodity };

struct SymbolContract {
    SymbolClass kind;
    double contractSize;
    std::string profitCurrency;
    std::string marginCurrency;
};

// The contract the name tells, or nullopt for a name the replay does not know.
std::optional<SymbolContract> symbolContract(const std::string& symbol);

// "an FX pair", "a metal", "an index", "a commodity".
const char* symbolClassName(SymbolClass kind);

// The pair the terminal quotes for two currencies, in the market's order
// (EUR, GBP, AUD, NZD, USD, CAD, CHF, JPY, then the rest): USDJPY for JPY
// and USD, GBPUSD for USD and GBP.
std::string marketPair(const std::string& one, const std::string& other);

// Fills the symbol's rows of the symbol file into the keys no setting gave
// (before the history's digits are inferred); a warning names the
// properties the replay does not use.
Warnings applySymbolRows(Settings& settings);

// Completes what the orders make in money, once the symbol's name is known:
// the contract size from the name unless a setting or the symbol file gave
// it (the currencies a setting leaves empty are the name's where they are
// used) (with a warning for a metal, an index or a
// commodity, whose contract brokers size differently), and the conversion
// history, read. Refuses (InputError naming `historyPath`) a run whose
// money cannot be known, naming the setting to give: a symbol the name does
// not tell without tick_value or contract_size and profit_currency, or
// profits in another currency than the account's without conversion or
// conversion_rate.
// A conversion history that begins after the history's first bar, or ends
// before its last, is warned about: the closes beyond it convert at its
// first open or its last close.
Warnings applySymbolContract(Settings& settings, const std::vector<Bar>& history, const std::string& historyPath);

}  // namespace replay

#endif
