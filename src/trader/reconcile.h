// The book brought to the terminal's open orders: what the terminal, the
// server and the trader's own hands changed behind the Expert Advisor's back
// (an order closed at its stop or by hand, a stop moved, the rest of a
// partial close done by hand, an open whose outcome was unclear, orders
// opened before a restart) comes into the book, keeping each order's part of
// the trader's state.
#ifndef TRADELIB_TRADER_RECONCILE_H
#define TRADELIB_TRADER_RECONCILE_H

#include <cstdint>

#include "tradelib.h"

namespace tradelib {

struct ReconcileArgs {
    int32_t set;
    void* stats;
    MqlString* symbols;
    void* orders;
    const double* settings;
    int32_t* memory;
    const double* terminal;
    int32_t rows;
    int32_t* info;
    int32_t infoSize;
};

// The changes made, or -1 when refused (nothing changed).
int32_t reconcileBook(const ReconcileArgs& args);

// The trader's part of booked order `ticket` into `state` (TL_STATE_CELLS
// doubles); false when it is not booked or the book is refused.
bool readOrderState(int32_t set, const void* stats, const void* orders, int32_t ticket, double* state);

// Gives booked order `ticket` the state in `state`; false, with nothing
// changed, when it is not booked, the book is refused or a cell is out of
// range (a first ticket not above 0, starting lots below the order's lots,
// a cover level outside -1 to TL_COVER_LEVELS - 1).
bool writeOrderState(int32_t set, void* stats, void* orders, int32_t ticket, const double* state);

}  // namespace tradelib

#endif
