// The order book on every tick: an order booked into and removed from a set
// of 999 orders, beside the same block moves done bare; the search of a
// ticket, beside the same probes of the same cells done bare.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bare.h"
#include "order_set.h"
#include "side_by_side.h"
#include "tradelib.h"

namespace {

using bench::cell;
using bench::NearlyFullSet;
using bench::slot;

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

constexpr int32_t kListingInts = 1 << 15;

// The listing of all 999 orders, one line an order, into a buffer that holds
// it whole.
void libraryListing(const NearlyFullSet& set, std::vector<int32_t>& text) {
    _printArrays(0, set.stats.data(), set.symbols.data(), set.table.data(), TL_OP_ALL, 0, text.data(), kListingInts, 0);
}

class BareListing {
public:
    void run(const NearlyFullSet& set, std::vector<int32_t>& text) {
        const unsigned char* stats = set.stats.data();
        const unsigned char* table = set.table.data();
        const int32_t count = bare::load<int32_t>(stats, kCountAll);
        std::size_t length = 0;
        const auto format = [&](const char* pattern, auto... values) {
            length += static_cast<std::size_t>(
                std::snprintf(composed_.data() + length, composed_.size() - length, pattern, values...));
        };
        const auto field = [table](int32_t order, int cellIndex, auto type) {
            return bare::load<decltype(type)>(table, slot(order) + cell(cellIndex));
        };
        format(" **ALL**  c=%d/%.2f | ", count,
               bare::load<double>(stats, cell(TL_STATS_BUY_LOTS)) + bare::load<double>(stats, cell(TL_STATS_SELL_LOTS)));
        for (int32_t order = 0; order < count; ++order) {
            format(order == 0 ? "#%d@%.5f" : ", #%d@%.5f", field(order, TL_ORDER_TCK, int32_t{}),
                   field(order, TL_ORDER_OPEN, double{}));
        }
        composed_[length++] = '\n';
        for (int32_t order = 0; order < count; ++order) {
            format("%2d. %s#%d %s@%.5f | sl=%.5f | tp=%.5f | lots=%.2f (%.2f) | magic=%d | tpIndex=%d\n", order,
                   field(order, TL_ORDER_CMD, int32_t{}) == TL_OP_BUY ? "BUY      " : "SELL     ",
                   field(order, TL_ORDER_TCK, int32_t{}), set.symbols[static_cast<std::size_t>(order)].text,
                   field(order, TL_ORDER_OPEN, double{}), field(order, TL_ORDER_SL, double{}),
                   field(order, TL_ORDER_TP, double{}), field(order, TL_ORDER_LOTS, double{}),
                   field(order, TL_ORDER_LOTS_START, double{}), field(order, TL_ORDER_MAGIC, int32_t{}),
                   field(order, TL_ORDER_COVER_IDX, int32_t{}));
        }
        text[0] = 0;
        bare::appendText(text.data(), kListingInts * 4, composed_.data(), length);
    }

private:
    std::vector<char> composed_ = std::vector<char>(1 << 18);
};

void printArrays999Orders(benchmark::State& state) {
    const NearlyFullSet set;
    std::vector<int32_t> libraryText(kListingInts, 0);
    std::vector<int32_t> bareText(kListingInts, 0);
    BareListing bare;
    bench::sideBySide(
        state, "_printArrays, 999 orders", {1.3, 1}, 1,
        [&] {
            libraryListing(set, libraryText);
            benchmark::DoNotOptimize(libraryText.data());
        },
        [&] {
            bare.run(set, bareText);
            benchmark::DoNotOptimize(bareText.data());
        },
        [&] { return libraryText == bareText; });
}
BENCHMARK(printArrays999Orders);

// The order book's calls that write no text.
void orderBookWithoutText(benchmark::State& state) {
    NearlyFullSet set;
    std::vector<unsigned char> saved(TL_STATS_BYTES, 0);
    double params[TL_RR_PARAMS] = {};
    int32_t entries = 0;
    unsigned char* stats = set.stats.data();
    unsigned char* table = set.table.data();
    const auto census = [&](const char* call, auto&& body) { bench::recordCensus(call, bench::allocationsPerCall(body)); };
    for (auto _ : state) {
        census("insertOrderAt + removeOrderAt", [&] { libraryBooking(set, {0, 1}); });
        census("indexOfTck", [&] { benchmark::DoNotOptimize(indexOfTck(0, stats, table, 1000, 0, 1)); });
        census("insertIndexOfTck", [&] { benchmark::DoNotOptimize(insertIndexOfTck(0, stats, table, 1001, 1)); });
        census("updateArrayIndexes", [&] { updateArrayIndexes(0, stats, table, 0); });
        census("getOrderInfoParams", [&] {
            benchmark::DoNotOptimize(getOrderInfoParams(0, stats, table, TL_OP_BUY, params, &entries));
        });
        census("infoArraySave + isInfoArrayEqual", [&] {
            infoArraySave(0, stats, saved.data());
            benchmark::DoNotOptimize(isInfoArrayEqual(0, stats, saved.data()));
        });
    }
}
BENCHMARK(orderBookWithoutText)->Iterations(1);

}  // namespace
