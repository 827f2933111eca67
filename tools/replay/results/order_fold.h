// Figures of whole orders (an order's points, its move, its span) from the
// closes, with memory for the orders still open alone: each order's closes
// are folded into one value as they come, and a close that leaves nothing
// of its order open (TradeRow::closesOrder) hands the value over at once.
// Orders whose last close is not marked are handed over at the end, in
// ticket order.
#ifndef TRADELIB_REPLAY_RESULTS_ORDER_FOLD_H
#define TRADELIB_REPLAY_RESULTS_ORDER_FOLD_H

#include <cstdint>
#include <map>

#include "replay/results/replay_result.h"

namespace replay {

// Walks `rows` in close order: add(value, row, first) for every close, with
// `first` true on the order's first one and `value` made by Value{} then;
// done(ticket, value) once for every order.
template <class Value, class Add, class Done>
void foldOrders(const TradeRows& rows, Add&& add, Done&& done) {
    std::map<int32_t, Value> open;
    for (const TradeRow& row : rows) {
        const auto [at, first] = open.try_emplace(row.ticket);
        add(at->second, row, first);
        if (row.closesOrder) {
            done(row.ticket, at->second);
            open.erase(at);
        }
    }
    for (const auto& [ticket, value] : open) done(ticket, value);
}

}  // namespace replay

#endif
