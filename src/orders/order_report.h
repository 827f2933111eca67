// Looking at a set as a whole: the listing of its orders and the risk/reward
// figures of its market orders, as text and as numbers.
#ifndef TRADELIB_ORDERS_ORDER_REPORT_H
#define TRADELIB_ORDERS_ORDER_REPORT_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "frame/text_builder.h"
#include "orders/order_stats.h"
#include "orders/order_table.h"
#include "tradelib.h"

namespace tradelib {

// Entries of the caller's risk/reward parameter array: (lots, ratio) pairs.
inline constexpr int32_t kRiskRewardEntries = TL_RR_ENTRIES;
// Orders that the figures show one by one; the totals cover all of them and
// take the entry after the last order shown.
inline constexpr int32_t kRiskRewardShown = TL_RR_MAX_ORDERS;
static_assert(kRiskRewardShown + 1 == kRiskRewardEntries && kRiskRewardEntries * TL_RR_ENTRY == TL_RR_PARAMS);

// (TP - Open) / (Open - SL) when both SL and TP are set (different from 0 at
// 2 decimals), else 0.
double riskRewardRatio(const ConstOrderSlot& order);

// Appends the listing of the set's orders matching `cmd`: a header with the
// count, lots and the tickets, then, unless `summaryOnly`, one line an
// order. With `symbols` null no symbol is shown; a symbol without text shows
// as empty.
void appendOrderListing(TextBuilder& text, const ConstOrderSetStats& stats, const ConstOrderTable& table,
                        const MqlString* symbols, OrderCmd cmd, bool summaryOnly);

// Appends the risk/reward summary of the set's market orders matching `cmd`;
// nothing when there is none.
void appendRiskRewardSummary(TextBuilder& text, const ConstOrderSetStats& stats, const ConstOrderTable& table,
                             OrderCmd cmd);

// Stores the figures into the caller's entries and entry count; true when
// any stored figure or the count changed since the previous call.
bool storeRiskRewardParams(const ConstOrderSetStats& stats, const ConstOrderTable& table, OrderCmd cmd, double* params,
                           int32_t* entryCount);

}  // namespace tradelib

#endif
