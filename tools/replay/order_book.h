// The Expert Advisor's order book for the replay: one set of the library's
// order table (TL_ORDER_SET_BYTES bytes), its counters (TL_STATS_BYTES) and
// the parallel symbol array, kept only through the library's functions.
#ifndef TRADELIB_REPLAY_ORDER_BOOK_H
#define TRADELIB_REPLAY_ORDER_BOOK_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/library_api.h"

namespace replay {

// One order as its slot holds it.
struct OpenOrder {
    int32_t ticket;
    int32_t cmd;
    double lots;
    double lotsStart;
    double open;
    double stopLoss;
    double takeProfit;
    int32_t openTime;
    int32_t coverIndex;
};

class OrderBook {
public:
    OrderBook(const LibraryApi& api, const std::string& symbol);
    OrderBook(const OrderBook&) = delete;
    OrderBook& operator=(const OrderBook&) = delete;

    // Books an order at the slot that keeps tickets ascending; false when
    // the set is full.
    bool book(int32_t cmd, int32_t ticket, double lots, double open, double stopLoss, double takeProfit, int32_t openTime);
    // Takes the order out of the book.
    void remove(int32_t ticket);
    // Lowers the order's open lots by `lots` (a partial close), and the
    // side's total with it.
    void reduce(int32_t ticket, double lots);
    void setStopLoss(int32_t ticket, double value);
    void setTakeProfit(int32_t ticket, double value);
    void setCoverIndex(int32_t ticket, int32_t level);

    // The orders in slot order.
    std::vector<OpenOrder> orders() const;
    // The order with this ticket, if it is in the book.
    std::optional<OpenOrder> find(int32_t ticket) const;
    // Orders of the command's side.
    int32_t count(int32_t cmd) const;

    // The library's listing of the book (_printArrays) and its risk/reward
    // summary of `cmd`'s side (getOrderInfo).
    std::string listing() const;
    std::string riskReward(int32_t cmd) const;

private:
    int32_t slotOf(int32_t ticket) const;
    OpenOrder at(int32_t slot) const;

    const LibraryApi& api_;
    std::string symbol_;
    std::vector<unsigned char> table_;
    std::vector<unsigned char> stats_;
    std::vector<MqlString> symbols_;
};

}  // namespace replay

#endif
