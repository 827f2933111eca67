// The order book an Expert Advisor keeps for the trader: one set of the order
// table, its counters and the symbol array.
#ifndef TRADELIB_REPLAY_TERMINAL_ORDER_BOOK_H
#define TRADELIB_REPLAY_TERMINAL_ORDER_BOOK_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/base/library_api.h"

namespace replay {

// The replay keeps its orders in set 0 of the order table.
inline constexpr int32_t kOrderSet = 0;

// The order book, changed only by the trader (trReport, trReconcile); the
// replay writes the symbol of each new order, lists the book and empties it
// when a terminal restart loses it.
class OrderBook {
public:
    OrderBook(const LibraryApi& api, const std::string& symbol);
    OrderBook(const OrderBook&) = delete;
    OrderBook& operator=(const OrderBook&) = delete;

    void* stats() { return stats_.data(); }
    const void* stats() const { return stats_.data(); }
    void* orders() { return table_.data(); }
    const void* orders() const { return table_.data(); }
    MqlString* symbols() { return symbols_.data(); }

    // Writes the symbol into the element of the order's slot, as the caller
    // does after a done open.
    void nameSymbol(int32_t ticket);
    // Whether the book holds the order.
    bool holds(int32_t ticket) const;
    // An empty book, as an Expert Advisor starts with after a restart.
    void clear();

    // The library's listing of the book (_printArrays) and its risk/reward
    // summary of `cmd`'s side (getOrderInfo).
    std::string listing() const;
    std::string riskReward(int32_t cmd) const;

private:
    const LibraryApi& api_;
    std::string symbol_;
    std::vector<unsigned char> table_;
    std::vector<unsigned char> stats_;
    std::vector<MqlString> symbols_;
};

}  // namespace replay

#endif
