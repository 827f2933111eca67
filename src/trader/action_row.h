// One row of the caller's action array: what the trader asks the caller to
// carry out, and what it reads back when the outcome is reported.
#ifndef TRADELIB_TRADER_ACTION_ROW_H
#define TRADELIB_TRADER_ACTION_ROW_H

#include <cstdint>
#include <string>

#include "tradelib.h"

namespace tradelib {

struct ActionRow {
    int32_t kind = 0;
    int32_t cmd = -1;
    int32_t ticket = 0;
    double lots = 0.0;
    double price = 0.0;
    double stopLoss = 0.0;
    double takeProfit = 0.0;
    int32_t record = -1;
    int32_t trendKind = -1;
    int32_t reason = 0;
    int32_t coverLevel = -1;
    bool consume = false;
};

// Stores `row` as row `index` of the array (TL_ACT_CELLS doubles a row).
void storeActionRow(double* actions, int32_t index, const ActionRow& row);

// Reads row `index`; false when a cell holds what no trader row holds (the
// kind, the command, a whole-number cell out of range, a price not finite,
// no lots, no price for an open or a close).
bool loadActionRow(const double* actions, int32_t index, ActionRow& row);

// The row as one journal line: what it does to which order and why, the
// line it comes from named when `lineName` is not empty.
std::string describeAction(const ActionRow& row, const std::string& lineName);

// The order command's name without padding ("BUY", "SELL").
std::string sideName(int32_t cmd);

}  // namespace tradelib

#endif
