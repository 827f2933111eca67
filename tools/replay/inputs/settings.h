// The replay's settings: the symbol's trading conditions, which fill the
// market row, the account the orders are booked on, and the trader's
// settings array, whose cells (TL_TS_*) hold
// every choice the trader's rules make. They are set by "key = value" rows
// of a settings file or by "--set key=value" options; the symbol's defaults
// are those of a 5-digit FX pair, the trader's are the library's own
// (trSettingsDefaults), which the replay does not repeat. The symbol's name,
// timeframe, digits and point that no key sets come from the history
// (applyHistory).
#ifndef TRADELIB_REPLAY_INPUTS_SETTINGS_H
#define TRADELIB_REPLAY_INPUTS_SETTINGS_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/inputs/history_csv.h"
#include "tradelib.h"

namespace replay {

// Where a key was set: a settings file and its line, or an option (line 0).
struct SettingSource {
    std::string file;
    int line = 0;
};

// How a trend line's price at a bar is worked out (LinePrices): straight
// across the chart's bar positions, as the terminal draws it, or in time.
enum class LinePricing { bars, time };

// A row of a symbol file (symbol_file), kept until the history names the
// symbol: each row fills its key unless a setting gave it.
struct SymbolRow {
    std::string key;  // the setting's key
    std::string value;
    int line = 0;
};

// A stop-out or margin-call level: a margin level in percent (equity over
// margin), or an equity in money.
struct MarginLevel {
    double value = 0.0;
    bool money = false;
};

struct Settings {
    // The symbol.
    std::string symbol = "EURUSD";
    std::string timeframe = "H1";  // the bars' timeframe, as the terminal names it
    LinePricing linePrices = LinePricing::bars;
    double point = 0.00001;
    int32_t digits = 5;
    int32_t spread = 10;  // points between Bid and Ask
    int32_t minSpread = 0;  // the least points between a tick's Bid and Ask, for tick data
    int32_t stopLevel = 0;
    double minLot = 0.01;
    double maxLot = 100.0;
    double lotStep = 0.01;
    // The account: its deposit and currency, and what a point is worth.
    double deposit = 10000.0;
    std::string currency = "USD";
    double contractSize = 100000.0;  // units of the base currency (ounces, index units...) in one lot
    double tickSize = 0.0;           // the price step tick_value is the worth of; 0: the point
    double tickValue = 0.0;          // money in the account currency one tick of one lot is worth; 0: from the contract
    std::string profitCurrency;      // the currency profits are made in; empty: from the symbol's name
    std::string marginCurrency;      // the currency margin is computed in; empty: from the symbol's name
    double commission = 0.0;         // money per lot: for the round turn, or a side (commissionPerSide)
    bool commissionPerSide = false;  // the commission is charged on opening and again on closing
    // Margin: leverage, a fixed margin per lot (0: computed), and the levels.
    double leverage = 100.0;
    double marginPerLot = 0.0;
    MarginLevel marginCall{100.0, false};
    MarginLevel stopOut{50.0, false};
    // Swap per lot a night, long and short, in points or money (swapInMoney),
    // three nights' worth on swapTripleDay (0 Sunday to 6 Saturday).
    double swapLong = 0.0;
    double swapShort = 0.0;
    bool swapInMoney = false;
    int32_t swapTripleDay = 3;
    // The symbol's properties as a terminal lists them (symbol_file).
    std::string symbolFile;
    std::vector<SymbolRow> symbolRows;
    // Profits in another currency than the account's: the history of the
    // pair that converts them (conversion), or its fixed price (conversion_rate).
    std::string conversionFile;
    double conversionRate = 0.0;
    // The conversion history's pair and bars, once read (applySymbolContract).
    std::string conversionPair;
    std::shared_ptr<const std::vector<Bar>> conversionBars;
    // The trader's settings array; all 0 until defaultSettings fills it
    // with the library's defaults.
    std::array<double, TL_TS_DOUBLES> trader{};
    // Where each key that was set came from, for refusals.
    std::map<std::string, SettingSource> sources;

    // The money one point of one lot is worth: tick_value per tick size
    // when it is set (in the account currency), else the point's worth in
    // the profit currency.
    double pointValue() const {
        if (tickValue <= 0.0) return contractSize * point;
        return tickSize > 0.0 ? tickValue * point / tickSize : tickValue;
    }

    double cell(int32_t index) const { return trader[static_cast<std::size_t>(index)]; }
    int32_t wholeCell(int32_t index) const { return static_cast<int32_t>(cell(index)); }
};

// The symbol's defaults and the library's trader defaults.
Settings defaultSettings(const LibraryApi& api);

// The names of the keys, in the order the documentation lists them.
std::vector<std::string> settingKeys();

// Sets one key; `file` and `line` name its source in errors (a settings file
// and its line, or an option and line 0). Throws InputError for an unknown
// key or a value that does not read. A trader key takes any number: the
// trader judges it (checkTraderSettings).
void applySetting(Settings& settings, std::string_view key, std::string_view value, const std::string& file, int line);

// Applies the rows of a settings text ("key = value", '#' comments).
void applySettingsText(Settings& settings, std::string_view text, const std::string& fileName);

// Refuses symbol conditions that do not fit together (a minimum lot above
// the maximum, order lots below the minimum). `source` names them.
void checkSettings(const Settings& settings, const std::string& source);

// Refuses trader settings that trCheckSettings refuses, with its text, under
// the key and the place the refused value was set (`source` for a default).
void checkTraderSettings(const LibraryApi& api, const Settings& settings, const std::string& source);

// Every key and its value in effect, in the order of settingKeys(), each
// value as a settings file writes it.
std::vector<std::pair<std::string, std::string>> settingValues(const Settings& settings);

// The settings as a settings text, the form applySettingsText reads.
std::string describeSettings(const Settings& settings);

}  // namespace replay

#endif
