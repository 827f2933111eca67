#include "trader/book_edits.h"

namespace tradelib {

BookedOrder readBookedOrder(int32_t set, const void* orders, int32_t slot) {
    return BookedOrder{getOrderCmd(set, orders, slot),     getOrderTckStart(set, orders, slot),
                       getOrderMagic(set, orders, slot),   getOrderCoverIdx(set, orders, slot),
                       getOrderLots(set, orders, slot),    getOrderLotsStart(set, orders, slot),
                       getOrderOpen(set, orders, slot),    getOrderClose(set, orders, slot),
                       getOrderSL(set, orders, slot),      getOrderTP(set, orders, slot),
                       getOrderSwap(set, orders, slot),    getOrderOpenTime(set, orders, slot)};
}

int32_t bookOrder(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket, const BookedOrder& order) {
    const int32_t pos = insertIndexOfTck(set, stats, orders, ticket, 1);
    if (insertOrderAt(set, stats, symbols, orders, pos, 0, order.cmd, ticket, order.lots, order.open, order.close,
                      order.stopLoss, order.takeProfit, order.swap, order.openTime, order.magic, order.ticketStart,
                      order.lotsStart) != 1) {
        return -1;
    }
    setOrderCoverIdx(set, orders, pos, order.coverIndex);
    updateArrayIndexes(set, stats, orders, 0);
    return pos;
}

void removeBookedSlot(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t slot) {
    removeOrderAt(set, stats, symbols, orders, slot);
    updateArrayIndexes(set, stats, orders, 0);
}

}  // namespace tradelib
