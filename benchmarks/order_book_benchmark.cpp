// The order book on every tick: an order booked into and removed from a set
// of 999 orders, beside the same block moves done bare; the search of a
// ticket, beside the same probes of the same cells done bare.
#include <cstdint>
#include <cstring>
#include <vector>

#include "bare.h"
#include "side_by_side.h"
#include "tradelib.h"

namespace {

constexpr std::ptrdiff_t cell(int index) { return std::ptrdiff_t{index} * TL_CELL_BYTES; }
constexpr std::ptrdiff_t slot(int index) { return std::ptrdiff_t{index} * TL_ORDER_SLOT_BYTES; }

// One set holding 999 orders, tickets 2, 4, ... 1998, buy and sell by turns.
struct NearlyFullSet {
    static constexpr int32_t kOrders = TL_ORDER_MAX - 1;

    std::vector<unsigned char> table = std::vector<unsigned char>(TL_ORDER_SET_BYTES, 0);
    std::vector<unsigned char> stats = std::vector<unsigned char>(TL_STATS_BYTES, 0);
    std::vector<MqlString> symbols = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});
    std::vector<char> names = std::vector<char>(TL_ORDER_SET_SLOTS, 'A');

    NearlyFullSet() {
        for (std::size_t i = 0; i < symbols.size(); ++i) symbols[i].text = &names[i];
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

// The order booked at `position` and removed again.
struct Booking {
    int32_t position;
    int32_t ticket;
};

void libraryBooking(NearlyFullSet& set, const Booking& b) {
    insertOrderAt(0, set.stats.data(), set.symbols.data(), set.table.data(), b.position, 0, TL_OP_BUY, b.ticket, 0.2,
                  1.1, 0.0, 1.09, 1.12, 0.0, 5000, 7, b.ticket, 0.1);
    removeOrderAt(0, set.stats.data(), set.symbols.data(), set.table.data(), b.position);
}

// The side record's fields of the buy side, where both bookings count.
constexpr std::ptrdiff_t kCountAll = cell(TL_STATS_COUNT_ALL);
constexpr std::ptrdiff_t kBuyCount = cell(TL_STATS_BUY + TL_STATS_SIDE_COUNT);
constexpr std::ptrdiff_t kBuyLots = cell(TL_STATS_BUY_LOTS);
constexpr std::ptrdiff_t kBuyLotsStart = cell(TL_STATS_BUY_LOTS_START);

void bareBooking(NearlyFullSet& set, const Booking& b) {
    unsigned char* table = set.table.data();
    unsigned char* stats = set.stats.data();
    MqlString* symbols = set.symbols.data();
    const int32_t p = b.position;

    // Booked: the slots from p move up, the symbol element after the last
    // order comes to p, the fields are written and counted.
    const int32_t count = bare::load<int32_t>(stats, kCountAll);
    std::memmove(table + slot(p + 1), table + slot(p), static_cast<std::size_t>(slot(count - p)));
    std::memset(table + slot(p), 0, TL_ORDER_SLOT_BYTES);
    if (count < TL_ORDER_MAX - 1) bare::store<int32_t>(table, slot(count + 1) + cell(TL_ORDER_TCK), 0);
    MqlString element;
    std::memcpy(&element, symbols + count, sizeof element);
    std::memmove(symbols + p + 1, symbols + p, static_cast<std::size_t>(count - p) * sizeof(MqlString));
    std::memcpy(symbols + p, &element, sizeof element);
    unsigned char* order = table + slot(p);
    const double lots = 0.2;
    const double lotsStart = 0.2;  // the larger of the lots and the starting lots
    bare::store<int32_t>(order, cell(TL_ORDER_TCK), b.ticket);
    bare::store<int32_t>(order, cell(TL_ORDER_TCK_START), b.ticket);
    bare::store<int32_t>(order, cell(TL_ORDER_CMD), TL_OP_BUY);
    bare::store<int32_t>(order, cell(TL_ORDER_MAGIC), 7);
    bare::store<int32_t>(order, cell(TL_ORDER_COVER_IDX), -1);
    bare::store<double>(order, cell(TL_ORDER_LOTS), lots);
    bare::store<double>(order, cell(TL_ORDER_LOTS_START), lotsStart);
    bare::store<double>(order, cell(TL_ORDER_OPEN), 1.1);
    bare::store<double>(order, cell(TL_ORDER_CLOSE), 0.0);
    bare::store<double>(order, cell(TL_ORDER_SL), 1.09);
    bare::store<double>(order, cell(TL_ORDER_TP), 1.12);
    bare::store<double>(order, cell(TL_ORDER_SWAP), 0.0);
    bare::store<int32_t>(order, cell(TL_ORDER_OPEN_TIME), 5000);
    bare::store<int32_t>(stats, kCountAll, count + 1);
    bare::store<int32_t>(stats, kBuyCount, bare::load<int32_t>(stats, kBuyCount) + 1);
    bare::store<double>(stats, kBuyLots, bare::load<double>(stats, kBuyLots) + lots);
    bare::store<double>(stats, kBuyLotsStart, bare::load<double>(stats, kBuyLotsStart) + lotsStart);

    // Removed: its fields are read, the slots after it move down, its symbol
    // element goes after the last order.
    const int32_t booked = count + 1;
    const double removedLots = bare::load<double>(order, cell(TL_ORDER_LOTS));
    const double removedStart = bare::load<double>(order, cell(TL_ORDER_LOTS_START));
    std::memmove(table + slot(p), table + slot(p + 1), static_cast<std::size_t>(slot(booked - p - 1)));
    std::memset(table + slot(booked - 1), 0, TL_ORDER_SLOT_BYTES);
    std::memcpy(&element, symbols + p, sizeof element);
    std::memmove(symbols + p, symbols + p + 1, static_cast<std::size_t>(booked - 1 - p) * sizeof(MqlString));
    std::memcpy(symbols + booked - 1, &element, sizeof element);
    bare::store<int32_t>(stats, kCountAll, booked - 1);
    bare::store<int32_t>(stats, kBuyCount, bare::load<int32_t>(stats, kBuyCount) - 1);
    bare::store<double>(stats, kBuyLots, bare::load<double>(stats, kBuyLots) + -removedLots);
    bare::store<double>(stats, kBuyLotsStart, bare::load<double>(stats, kBuyLotsStart) + -removedStart);
}

void insertAndRemoveOrder(benchmark::State& state) {
    const Booking booking{static_cast<int32_t>(state.range(0)), 2 * static_cast<int32_t>(state.range(0)) + 1};
    NearlyFullSet librarySet;
    NearlyFullSet bareSet;
    bench::sideBySide(
        state, "insertOrderAt + removeOrderAt, slot " + std::to_string(booking.position), {1.1, 0}, 16,
        [&] {
            libraryBooking(librarySet, booking);
            benchmark::DoNotOptimize(librarySet.table.data());
        },
        [&] {
            bareBooking(bareSet, booking);
            benchmark::DoNotOptimize(bareSet.table.data());
        },
        [&] { return librarySet == bareSet && librarySet == NearlyFullSet(); });
}
// Before the first order, where all 999 move, and in the middle.
BENCHMARK(insertAndRemoveOrder)->Arg(0)->Arg(500);

// Tickets searched in turn: present and absent, spread over the set.
std::vector<int32_t> searchedTickets() {
    std::vector<int32_t> tickets(1024);
    uint32_t state = 12345;
    for (int32_t& ticket : tickets) {
        state = state * 1103515245u + 12345u;
        ticket = static_cast<int32_t>((state >> 8) % 2002);
    }
    return tickets;
}

// The library's probes, read bare: bisection until four slots or fewer
// are left, then a walk.
int32_t bareFindTicket(const NearlyFullSet& set, int32_t ticket) {
    const unsigned char* table = set.table.data();
    const auto at = [table](int32_t position) {
        return bare::load<int32_t>(table, slot(position) + cell(TL_ORDER_TCK));
    };
    const int32_t last = bare::load<int32_t>(set.stats.data(), kCountAll) - 1;
    if (last < 0 || at(0) > ticket || at(last) < ticket) return -1;
    int32_t low = 0;
    int32_t high = last;
    int32_t middle = high / 2;
    for (;;) {
        const int32_t found = at(middle);
        if (found == ticket) return middle;
        if (high - low <= 3) {
            middle = low;
            while (middle < high && at(middle + 1) <= ticket) ++middle;
            return at(middle) == ticket ? middle : -1;
        }
        if (found < ticket) {
            low = middle;
        } else {
            high = middle;
        }
        middle = low + (high - low) / 2;
    }
}

void searchTicket(benchmark::State& state) {
    const NearlyFullSet set;
    const std::vector<int32_t> tickets = searchedTickets();
    std::size_t libraryNext = 0;
    std::size_t bareNext = 0;
    std::vector<int32_t> libraryFound;
    std::vector<int32_t> bareFound;
    for (int32_t ticket : tickets) {
        libraryFound.push_back(indexOfTck(0, set.stats.data(), set.table.data(), ticket, 0, 1));
        bareFound.push_back(bareFindTicket(set, ticket));
    }
    bench::sideBySide(
        state, "indexOfTck, 999 orders", {1.1, 0}, 1024,
        [&] {
            benchmark::DoNotOptimize(
                indexOfTck(0, set.stats.data(), set.table.data(), tickets[libraryNext++ % tickets.size()], 0, 1));
        },
        [&] { benchmark::DoNotOptimize(bareFindTicket(set, tickets[bareNext++ % tickets.size()])); },
        [&] { return libraryFound == bareFound; });
}
BENCHMARK(searchTicket);

}  // namespace
