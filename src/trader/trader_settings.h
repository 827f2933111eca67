// The trader's settings: every choice its rules make, read from the caller's
// double array and checked once a call.
#ifndef TRADELIB_TRADER_TRADER_SETTINGS_H
#define TRADELIB_TRADER_TRADER_SETTINGS_H

#include <array>
#include <cstdint>
#include <string>

#include "tradelib.h"

namespace tradelib {

struct TraderSettings {
    double lots;
    double maxLots;
    int32_t factor;
    int32_t breakBars;
    int32_t pullbackBars;
    int32_t reversalBars;
    int32_t searchEnd;
    int32_t defaultStopLoss;
    int32_t defaultTakeProfit;
    bool partialOfOpenLots;
    bool profitStopFromPrice;
    int32_t maxOrders;
    bool tradeReversal;
    bool tradeAdd;
    bool closeStopLoss;
    int32_t magic;
    int32_t coverLevels;
    // One symbol's row of the profit-cover table, as the cover functions read it.
    std::array<int32_t, TL_COVER_ROW> cover;
    // The filters' own settings array with the windows in place.
    std::array<int32_t, TL_FILTER_SETTINGS_INTS> filterSettings;
};

// Writes the default settings into TL_TS_DOUBLES cells.
void writeDefaultSettings(double* settings);

// Reads the settings into `out`; false, with the first refusal as a line of
// text in `refusal`, when they are not usable (then `out` is not). A null
// array is refused. A tick reads them on every call, so they are read
// straight into the caller's struct.
bool readTraderSettings(const double* settings, TraderSettings& out, std::string& refusal);

}  // namespace tradelib

#endif
