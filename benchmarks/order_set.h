// One set of the order book, nearly full: 999 orders, tickets 2, 4, ...
// 1998, buy and sell by turns.
#ifndef TRADELIB_BENCHMARKS_ORDER_SET_H
#define TRADELIB_BENCHMARKS_ORDER_SET_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tradelib.h"

namespace bench {

constexpr std::ptrdiff_t cell(int index) { return std::ptrdiff_t{index} * TL_CELL_BYTES; }
constexpr std::ptrdiff_t slot(int index) { return std::ptrdiff_t{index} * TL_ORDER_SLOT_BYTES; }

struct NearlyFullSet {
    static constexpr int32_t kOrders = TL_ORDER_MAX - 1;
    static constexpr std::size_t kNameBytes = 8;

    std::vector<unsigned char> table = std::vector<unsigned char>(TL_ORDER_SET_BYTES, 0);
    std::vector<unsigned char> stats = std::vector<unsigned char>(TL_STATS_BYTES, 0);
    std::vector<MqlString> symbols = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});
    // Every symbol element points at its own "EURUSD".
    std::vector<char> names = std::vector<char>(TL_ORDER_SET_SLOTS * kNameBytes, '\0');

    NearlyFullSet() {
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            symbols[i] = {6, &names[i * kNameBytes]};
            std::memcpy(symbols[i].text, "EURUSD", 6);
        }
        initArrays(0, stats.data());
        for (int32_t position = 0; position < kOrders; ++position) {
            insertOrderAt(0, stats.data(), symbols.data(), table.data(), position, 0,
                          position % 2 == 0 ? TL_OP_BUY : TL_OP_SELL, 2 * (position + 1), 0.1, 1.1, 0.0, 1.09, 1.12,
                          0.0, 1000 + position, 7, 2 * (position + 1), 0.1);
        }
    }
    // The same orders, counters and symbol elements (each pointing at the
    // same place of its own set's names).
    bool operator==(const NearlyFullSet& other) const {
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            if (symbols[i].text - names.data() != other.symbols[i].text - other.names.data()) return false;
        }
        return table == other.table && stats == other.stats;
    }
};

}  // namespace bench

#endif
