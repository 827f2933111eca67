// The trader's memory of the bar's signals, side by side: a done open spends
// them, and an open whose outcome the terminal left unclear holds the side's
// entries back until the terminal's orders say whether it happened.
#ifndef TRADELIB_TRADER_SIGNAL_MEMORY_H
#define TRADELIB_TRADER_SIGNAL_MEMORY_H

#include <cstdint>

#include "tradelib.h"

namespace tradelib {

// The filter cache's flags in the trader's memory.
inline constexpr int32_t kEntryFlag = 1;    // flag on: the bar's entry signal
inline constexpr int32_t kCloseSlFlag = 0;  // flag off: the bar's close-stop-loss signal

// The terminal's errors after which an order request may have been carried
// out all the same: common error (2), no connection (6), trade timeout (128).
bool outcomeUnclear(int32_t error);

// The side's signals of the bar are spent: no further open from them, and
// no close of the new order by the bar's close-stop-loss signal.
void spendSideSignals(int32_t* memory, int32_t cmd);

void markOpenUnclear(int32_t* memory, int32_t cmd);
bool openUnclear(const int32_t* memory, int32_t cmd);

// Failed operations of the bar: the key of an operation is its order's
// ticket, or -1 - command for an open; an operation that failed
// TL_TRADER_RETRIES_MAX times on a bar is not asked for again before the
// next one.
int32_t operationKey(int32_t kind, int32_t cmd, int32_t ticket);
// Starts counting on the bar of `barTime`: a new bar forgets the failures of the last.
void startRetryBar(int32_t* memory, int32_t barTime);
bool retriesSpent(const int32_t* memory, int32_t kind, int32_t key);
// Counts a failure; its number on the bar.
int32_t countFailure(int32_t* memory, int32_t kind, int32_t key);
void forgetFailures(int32_t* memory, int32_t kind, int32_t key);
// The operation may have been carried out: it is not asked for again on the bar.
void spendRetries(int32_t* memory, int32_t kind, int32_t key);

// Record `record` left the line table: pairs naming it become none, those
// naming a record above it name the one below. False for a record outside
// the table (nothing changed).
bool lineRemoved(int32_t* memory, int32_t record);

}  // namespace tradelib

#endif
