// What a trader call reads from its caller, checked before anything is read
// from it. The trader's arrays are written by the Expert Advisor and by the
// terminal's data, so any cell may hold anything: a cell outside its range
// refuses the whole call with one line that names it (and nothing is read
// through it), instead of a read outside the caller's arrays, an undefined
// conversion or a decision taken on a value the trader cannot mean.
#ifndef TRADELIB_TRADER_CALLER_CHECKS_H
#define TRADELIB_TRADER_CALLER_CHECKS_H

#include <cstdint>
#include <string>

#include "tradelib.h"

namespace tradelib {

// Digits of a price that a double carries.
inline constexpr int32_t kTraderMaxDigits = 15;
// The broker's stop level in points, at most.
inline constexpr double kTraderMaxStopLevel = 1000000;

// A whole number from `lowest` to `highest`; NaN and infinities are not.
bool wholeIn(double value, double lowest, double highest);

// A caller's value as a refusal shows it: the same bytes on every target,
// NaN and infinities included.
std::string shownValue(double value);

// Each check appends "<call>: <what> is <value>: <what is needed>\n" to
// `refusal` and returns false for the first cell out of range, else true.

// The market row of `symbolIndex` (0 or more; the caller's array holds at
// least symbolIndex + 1 rows): Ask and Bid finite and above 0, Point finite
// and above 0, Digits a whole number from 0 to 15, the stop level a whole
// number from 0 to 1000000, the minimum lot and the lot step finite and
// above 0, the maximum lot 0 (no cap) or at least the minimum.
bool checkMarketRow(const char* call, const double* markets, int32_t symbolIndex, std::string& refusal);

// The order book of `set`: only set 0, the one set the book's editors
// change; CountAll from 0 to TL_ORDER_MAX and each side's count the number
// of the side's slots; in each slot up to CountAll a command from 0 to 5 and a ticket
// above 0, the tickets ascending; in each market order's slot the lots and
// starting lots finite and above 0, the open price finite and above 0, the
// stop loss and take profit finite and 0 or above, the profit-cover level
// from -1 to TL_COVER_LEVELS - 1.
bool checkBook(const char* call, int32_t set, const void* stats, const void* orders, std::string& refusal);

// The trend lines: `count` from 0 to TL_TR_RECORDS, and a table when there is
// a line; the bars: a rate array when `barCount` is above 0 (a count below 1
// is a chart without bars).
bool checkLinesAndBars(const char* call, const double* table, int32_t count, const void* rates, int32_t barCount,
                       std::string& refusal);

// The trader's memory (TL_TRADER_MEMORY_INTS ints): each pair of a record
// and a command kind, in its last-signal pairs and its trend-line cache, a
// record from -1 to TL_TR_RECORDS - 1 and a kind from -1 to TL_TR_KINDS - 1;
// a cached signal's kind -1 or one of its side and flag (the entry flag:
// start, add or reversal; the close-stop-loss flag: close stop loss); each
// failed operation's kind 0 (free) to TL_ACTION_CLOSE_PART and its count 0
// or more.
bool checkMemory(const char* call, const int32_t* memory, std::string& refusal);

}  // namespace tradelib

#endif
