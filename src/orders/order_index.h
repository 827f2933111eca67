// Finding orders in a set: the slot indexes of the set record, recomputed
// from the table, and the search by ticket.
#ifndef TRADELIB_ORDERS_ORDER_INDEX_H
#define TRADELIB_ORDERS_ORDER_INDEX_H

#include <cstdint>

#include "orders/order_stats.h"
#include "orders/order_table.h"

namespace tradelib {

// Searches slots 0 to `hi` of a field that ascends over them for `key`,
// comparing signed 32-bit values; `valueAt(slot)` reads a slot's value.
// Bisects until the window spans four slots or fewer, then walks it.
// Exact: the slot holding `key`, or -1. Otherwise: the insertion position,
// the slot holding `key` where it is present, else the first slot whose
// value is greater (0 to hi + 1).
template <typename ValueAt>
int32_t sortedSearch(ValueAt&& valueAt, int32_t hi, int32_t key, bool exact) {
    if (hi < 0 || valueAt(0) > key) return exact ? -1 : 0;
    if (valueAt(hi) < key) return exact ? -1 : hi + 1;
    int32_t lo = 0;
    int32_t up = hi;
    int32_t mid = up / 2;
    bool found = false;
    for (;;) {
        const int32_t value = valueAt(mid);
        if (value == key) {
            found = true;
            break;
        }
        if (up - lo <= 3) {
            mid = lo;
            while (mid < up && valueAt(mid + 1) <= key) ++mid;
            found = valueAt(mid) == key;
            break;
        }
        if (value < key) {
            lo = mid;
        } else {
            up = mid;
        }
        mid = lo + (up - lo) / 2;  // (lo + up) / 2, both non-negative
    }
    if (found) return mid;
    return exact ? -1 : mid + 1;
}

// The slot holding ticket `tck` among the set's orders (exact) or the
// position at which to insert it.
int32_t findTicket(const ConstOrderSetStats& stats, const ConstOrderTable& table, int32_t tck, bool exact);

// Recomputes the eight indexes from the set's orders in one downward pass:
// the earliest and latest market order of each side by open time (unsigned,
// strict tests, so ties go to the highest slot), and the lowest slot of each
// pending command.
void updateOrderIndexes(const OrderSetStats& stats, const ConstOrderTable& table);

}  // namespace tradelib

#endif
