// The caller's order book as an Expert Advisor declares it: one set of
// TL_ORDER_SET_SLOTS slots, one set record and TL_ORDER_SET_SLOTS symbol
// elements, each a heap block of exactly that size, so that the address sanitizer reports
// any access outside them.
#ifndef TRADELIB_TESTS_ORDERS_ORDER_BOOK_FIXTURE_H
#define TRADELIB_TESTS_ORDERS_ORDER_BOOK_FIXTURE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tradelib.h"

namespace ordertest {

inline constexpr std::size_t kSlotBytes = TL_ORDER_SLOT_BYTES;
inline constexpr std::size_t kSlots = TL_ORDER_SET_SLOTS;
inline constexpr std::size_t kTableBytes = TL_ORDER_SET_BYTES;
inline constexpr std::size_t kStatsBytes = TL_STATS_BYTES;

// Byte offset of cell `index` of a record.
constexpr std::size_t cellOffset(std::size_t index) { return index * TL_CELL_BYTES; }

// The arguments of an insertion that a test does not care about have defaults.
struct OrderArgs {
    int32_t cmd = 0;
    int32_t tck = 1;
    double lots = 0.1;
    double open = 1.1;
    double close = 0.0;
    double sl = 0.0;
    double tp = 0.0;
    double swap = 0.0;
    int32_t openTime = 0;
    int32_t magic = 0;
    int32_t tckStart = 0;
    double lotsStart = 0.0;
};

struct OrderBook {
    std::vector<unsigned char> table = std::vector<unsigned char>(kTableBytes);
    std::vector<unsigned char> stats = std::vector<unsigned char>(kStatsBytes);
    std::vector<MqlString> symbols = std::vector<MqlString>(kSlots);
    // Element i of the symbol array starts out pointing at names[i].
    std::vector<std::string> names;

    OrderBook() {
        names.reserve(kSlots);
        for (std::size_t i = 0; i < kSlots; ++i) {
            names.push_back(std::to_string(i));
            names.back().insert(0, 1, 'S');
            symbols[i].length = static_cast<int32_t>(names[i].size());
            symbols[i].text = names[i].data();
        }
        initArrays(0, stats.data());
    }
    // A copy would point its symbol elements at the original's names; a move
    // keeps the names where they are.
    OrderBook(const OrderBook&) = delete;
    OrderBook(OrderBook&&) = default;

    int32_t insertAt(int32_t pos, const OrderArgs& o, MqlString* symbolArray) {
        return insertOrderAt(0, stats.data(), symbolArray, table.data(), pos, 0, o.cmd, o.tck, o.lots, o.open, o.close,
                             o.sl, o.tp, o.swap, o.openTime, o.magic, o.tckStart, o.lotsStart);
    }
    int32_t insertAt(int32_t pos, const OrderArgs& o) { return insertAt(pos, o, symbols.data()); }
    // Inserts at the position the ticket search gives, as an Expert Advisor does.
    int32_t add(const OrderArgs& o) {
        return insertAt(insertIndexOfTck(0, stats.data(), table.data(), o.tck, 1), o);
    }
    int32_t removeAt(int32_t pos) { return removeOrderAt(0, stats.data(), symbols.data(), table.data(), pos); }

    int32_t count() const { return getOrdersCountAll(0, stats.data()); }
    int32_t tck(int32_t slot) const { return getOrderTck(0, table.data(), slot); }
    // The name whose text element `slot` of the symbol array points at.
    std::string symbolAt(int32_t slot) const { return getOrderSymbol(0, symbols.data(), slot); }
    const unsigned char* slotBytes(int32_t slot) const { return table.data() + slot * kSlotBytes; }
};

// A snapshot of all three arrays, to show that a refused call changed nothing.
struct BookImage {
    std::vector<unsigned char> table;
    std::vector<unsigned char> stats;
    std::vector<unsigned char> symbols;

    explicit BookImage(const OrderBook& book)
        : table(book.table), stats(book.stats),
          symbols(reinterpret_cast<const unsigned char*>(book.symbols.data()),
                  reinterpret_cast<const unsigned char*>(book.symbols.data() + book.symbols.size())) {}

    bool operator==(const BookImage&) const = default;
};

// A text buffer of N elements on the heap, exactly N elements long.
struct TextOut {
    std::vector<int32_t> cells;
    explicit TextOut(std::size_t n, int32_t fill = 0x7F7F7F7F) : cells(n, fill) {}
    int32_t* data() { return cells.data(); }
    int32_t size() const { return static_cast<int32_t>(cells.size()); }
    std::string text() const {
        const char* bytes = reinterpret_cast<const char*>(cells.data());
        return std::string(bytes, strnlen(bytes, cells.size() * TL_TEXT_CHARS_PER_INT));
    }
};

}  // namespace ordertest

#endif
