// The caller's per-set order counters: one record of TL_STATS_BYTES bytes a
// set with the number of orders, per-side counts and lot totals, and per-side
// slot indexes of the oldest and newest market order and the first limit and
// stop order.
#ifndef TRADELIB_ORDERS_ORDER_STATS_H
#define TRADELIB_ORDERS_ORDER_STATS_H

#include <cstddef>
#include <cstdint>

#include "commands/order_cmd.h"
#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

inline constexpr std::ptrdiff_t kStatsBytes = TL_STATS_BYTES;
static_assert(TL_STATS_CELLS * kCellBytes == kStatsBytes);

// The fields of a set record: X(name, type, buy cell, sell cell). Each side
// keeps a block of counters and indexes from its first cell on; a set-wide
// field has one cell for both sides. Extra1, Extra2 and ExtraValue are the
// caller's: the library never writes them, it copies and compares them with
// the rest of the record. The cells not listed are spare.
#define TL_ORDER_STATS_FIELDS(X)                                                                                   \
    X(CountAll, int32_t, TL_STATS_COUNT_ALL, TL_STATS_COUNT_ALL)                                                   \
    X(Count, int32_t, TL_STATS_BUY + TL_STATS_SIDE_COUNT, TL_STATS_SELL + TL_STATS_SIDE_COUNT)                     \
    X(IndexFirst, int32_t, TL_STATS_BUY + TL_STATS_SIDE_INDEX_FIRST, TL_STATS_SELL + TL_STATS_SIDE_INDEX_FIRST)    \
    X(IndexLast, int32_t, TL_STATS_BUY + TL_STATS_SIDE_INDEX_LAST, TL_STATS_SELL + TL_STATS_SIDE_INDEX_LAST)       \
    X(Extra1, int32_t, TL_STATS_BUY + TL_STATS_SIDE_EXTRA1, TL_STATS_SELL + TL_STATS_SIDE_EXTRA1)                  \
    X(Extra2, int32_t, TL_STATS_BUY + TL_STATS_SIDE_EXTRA2, TL_STATS_SELL + TL_STATS_SIDE_EXTRA2)                  \
    X(IndexLimit, int32_t, TL_STATS_BUY + TL_STATS_SIDE_INDEX_LIMIT, TL_STATS_SELL + TL_STATS_SIDE_INDEX_LIMIT)    \
    X(IndexStop, int32_t, TL_STATS_BUY + TL_STATS_SIDE_INDEX_STOP, TL_STATS_SELL + TL_STATS_SIDE_INDEX_STOP)       \
    X(ExtraValue, double, TL_STATS_BUY + TL_STATS_SIDE_EXTRA_VALUE, TL_STATS_SELL + TL_STATS_SIDE_EXTRA_VALUE)     \
    X(Lots, double, TL_STATS_BUY_LOTS, TL_STATS_SELL_LOTS)                                                         \
    X(LotsStart, double, TL_STATS_BUY_LOTS_START, TL_STATS_SELL_LOTS_START)

enum class StatsField {
#define TL_STATS_FIELD_ENUM(name, type, buy, sell) name,
    TL_ORDER_STATS_FIELDS(TL_STATS_FIELD_ENUM)
#undef TL_STATS_FIELD_ENUM
};

template <StatsField F>
struct StatsFieldTraits;
#define TL_STATS_FIELD_TRAITS(name, type_, buy, sell)                     \
    template <>                                                           \
    struct StatsFieldTraits<StatsField::name> {                           \
        using type = type_;                                               \
        static constexpr std::ptrdiff_t buyOffset = (buy) * kCellBytes;   \
        static constexpr std::ptrdiff_t sellOffset = (sell) * kCellBytes; \
    };
TL_ORDER_STATS_FIELDS(TL_STATS_FIELD_TRAITS)
#undef TL_STATS_FIELD_TRAITS

template <StatsField F>
using StatsFieldType = typename StatsFieldTraits<F>::type;

// Adders over caller-owned counters wrap around instead of overflowing.
inline int32_t addWrapping(int32_t value, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}
inline double addWrapping(double value, double delta) { return value + delta; }

// The record of one set. A command chooses the side: the buy side for a
// buy-side command, the sell side for every other value, -1 and invalid
// codes included.
template <typename Byte>
class OrderSetStatsView {
public:
    OrderSetStatsView(typename CallerMemory<Byte>::Storage* stats, int32_t set)
        : bytes_(CallerMemory<Byte>(stats).from(recordOffset(set, kStatsBytes))) {}

    template <StatsField F>
    StatsFieldType<F> get(OrderCmd cmd) const {
        return bytes_.template load<StatsFieldType<F>>(offsetOf<F>(cmd));
    }
    template <StatsField F>
    void set(OrderCmd cmd, StatsFieldType<F> value) const
        requires CallerMemory<Byte>::kWritable
    {
        bytes_.store(offsetOf<F>(cmd), value);
    }
    template <StatsField F>
    void add(OrderCmd cmd, StatsFieldType<F> delta) const
        requires CallerMemory<Byte>::kWritable
    {
        set<F>(cmd, addWrapping(get<F>(cmd), delta));
    }

    int32_t countAll() const { return get<StatsField::CountAll>(kOpAll); }
    void setCountAll(int32_t value) const
        requires CallerMemory<Byte>::kWritable
    {
        set<StatsField::CountAll>(kOpAll, value);
    }
    // The slot of the set's last order, CountAll - 1; -1 when the set holds none.
    int32_t lastOrderSlot() const {
        const int32_t count = countAll();
        return count <= 0 ? -1 : count - 1;
    }

    CallerMemory<Byte> bytes() const { return bytes_; }

private:
    template <StatsField F>
    static constexpr std::ptrdiff_t offsetOf(OrderCmd cmd) {
        using Traits = StatsFieldTraits<F>;
        return selectByCmd(cmd, Traits::buyOffset, Traits::sellOffset, Traits::sellOffset);
    }

    CallerMemory<Byte> bytes_;
};

using OrderSetStats = OrderSetStatsView<unsigned char>;
using ConstOrderSetStats = OrderSetStatsView<const unsigned char>;

// Sets the counts and lot totals of both sides and CountAll to 0, and all
// eight indexes to -1; the caller's fields and the spare cells keep their
// contents.
void resetOrderStats(const OrderSetStats& stats);
// Sets the eight indexes to -1.
void resetOrderIndexes(const OrderSetStats& stats);

// Copies the whole record of `from` to `to`.
void copyOrderStats(const ConstOrderSetStats& from, const OrderSetStats& to);

// Whether the compared fields of two records are equal: every listed field
// of both sides, integers bit for bit, doubles numerically.
bool orderStatsEqual(const ConstOrderSetStats& first, const ConstOrderSetStats& second);

}  // namespace tradelib

#endif
