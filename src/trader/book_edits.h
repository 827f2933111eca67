// The trader's edits of its book, shared by the outcomes it learns and the
// reconciliation with the terminal: an order's fields as a record, booking
// one where its ticket keeps the tickets ascending, taking one out.
#ifndef TRADELIB_TRADER_BOOK_EDITS_H
#define TRADELIB_TRADER_BOOK_EDITS_H

#include <cstdint>

#include "tradelib.h"

namespace tradelib {

// The fields of a booked order that the trader keeps when it books it again
// (the rest of a partial close under a new ticket).
struct BookedOrder {
    int32_t cmd;
    int32_t ticketStart;
    int32_t magic;
    int32_t coverIndex;
    double lots;
    double lotsStart;
    double open;
    double close;
    double stopLoss;
    double takeProfit;
    double swap;
    int32_t openTime;
};

BookedOrder readBookedOrder(int32_t set, const void* orders, int32_t slot);

// Books `order` under `ticket`; its slot, or -1 when the set is full.
int32_t bookOrder(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket, const BookedOrder& order);

void removeBookedSlot(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t slot);

}  // namespace tradelib

#endif
