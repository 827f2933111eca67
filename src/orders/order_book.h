// Adding an order to a set and taking one out, on the caller's three parallel
// arrays at once: the table, the symbol array and the set record.
#ifndef TRADELIB_ORDERS_ORDER_BOOK_H
#define TRADELIB_ORDERS_ORDER_BOOK_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "tradelib.h"

namespace tradelib {

// The order that an insertion writes into its slot.
struct NewOrder {
    OrderCmd cmd;
    int32_t tck;
    double lots;
    double open;
    double close;
    double sl;
    double tp;
    double swap;
    int32_t openTime;
    int32_t magic;
    int32_t tckStart;
    double lotsStart;
};

// Only set 0 takes insertions and removals.
inline constexpr int32_t kEditableSets = 1;

// Inserts `order` at slot `pos` (0 to CountAll), moving the slots and symbol
// elements from `pos` on up by one, and counts it on its side. Refuses (false,
// nothing changed) another set, a full set, a CountAll outside 0 to 1000, a
// position outside 0 to CountAll and a command outside 0 to 5. `symbols` may
// be null.
bool insertOrder(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos, const NewOrder& order);

// Removes the order at slot `pos` (0 to CountAll - 1), moving the slots after
// it down by one and its symbol element to the old last position, and takes
// its current lots off its side. Refuses (false, nothing changed) another
// set, a CountAll outside 1 to 1000 and a position outside 0 to CountAll - 1.
bool removeOrder(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos);

}  // namespace tradelib

#endif
