// The symbol's trading conditions and the replay's own settings, with the
// defaults of a 5-digit FX pair. They are set by "key = value" rows of a
// settings file or by "--set key=value" options.
#ifndef TRADELIB_REPLAY_SETTINGS_H
#define TRADELIB_REPLAY_SETTINGS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tradelib.h"

namespace replay {

// One level of the profit-cover plan: once the profit reaches `distance`
// points, the stop loss moves to `stopLoss` points of profit and the take
// profit to `takeProfit` points of profit (0 leaves either as it is), and
// `closePercent` more percent of the starting lots are closed.
struct CoverLevel {
    int32_t distance;
    int32_t stopLoss;
    int32_t takeProfit;
    int32_t closePercent;
};

// The profit-cover table holds this many levels a symbol.
inline constexpr std::size_t kMaxCoverLevels = TL_COVER_LEVELS;

// Line prices exist for bar shifts 0 to TL_TR_PRICE_SHIFTS - 1, so a filter
// window may span that many bars at most.
inline constexpr int32_t kMaxWindowBars = TL_TR_PRICE_SHIFTS;

struct Settings {
    // The symbol.
    std::string symbol = "EURUSD";
    double point = 0.00001;
    int32_t digits = 5;
    int32_t spread = 10;  // points between Bid and Ask
    int32_t stopLevel = 0;
    double minLot = 0.01;
    double maxLot = 100.0;
    double lotStep = 0.01;
    // The replay.
    double lots = 0.1;             // lots of every new order
    int32_t factor = 10;           // distances in descriptions are multiplied by it to give points
    int32_t breakWindow = 6;       // bars (filter setting 2)
    int32_t pullbackWindow = 6;    // bars (filter setting 3)
    int32_t reversalWindow = 12;   // bars (filter setting 4)
    int32_t stopLoss = 300;        // points, when no line gives a stop loss (0: none)
    int32_t takeProfit = 0;        // points, when no line gives a take profit (0: none)
    int32_t maxOrders = 3;         // open orders a side at most (the first and its additions)
    std::vector<CoverLevel> cover = {{200, 10, 0, 0}, {400, 200, 0, 50}, {700, 450, 0, 25}};
};

// The names of the keys, in the order the documentation lists them.
std::vector<std::string> settingKeys();

// Sets one key; `file` and `line` name its source in errors (a settings file
// and its line, or an option and line 0). Throws InputError for an unknown
// key or a bad value.
void applySetting(Settings& settings, std::string_view key, std::string_view value, const std::string& file, int line);

// Applies the rows of a settings text ("key = value", '#' comments).
void applySettingsText(Settings& settings, std::string_view text, const std::string& fileName);

// Refuses settings that do not fit together (a minimum lot above the
// maximum, order lots below the minimum, filter windows beyond the line
// prices). `source` names them.
void checkSettings(const Settings& settings, const std::string& source);

// The settings as a settings text, the form applySettingsText reads.
std::string describeSettings(const Settings& settings);

}  // namespace replay

#endif
