// The caller's order table: sets of TL_ORDER_SET_SLOTS slots of
// TL_ORDER_SLOT_BYTES bytes, one order a slot, and the parallel MQL4 string
// array that holds each order's symbol.
#ifndef TRADELIB_ORDERS_ORDER_TABLE_H
#define TRADELIB_ORDERS_ORDER_TABLE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

// The fields of an order slot, in field-number order: X(name, type, cell).
// Field k lies in cell k.
#define TL_ORDER_FIELDS(X)                         \
    X(Tck, int32_t, TL_ORDER_TCK)                  \
    X(TckStart, int32_t, TL_ORDER_TCK_START)       \
    X(Cmd, int32_t, TL_ORDER_CMD)                  \
    X(Magic, int32_t, TL_ORDER_MAGIC)              \
    X(CoverIdx, int32_t, TL_ORDER_COVER_IDX)       \
    X(Lots, double, TL_ORDER_LOTS)                 \
    X(LotsStart, double, TL_ORDER_LOTS_START)      \
    X(Open, double, TL_ORDER_OPEN)                 \
    X(Close, double, TL_ORDER_CLOSE)               \
    X(SL, double, TL_ORDER_SL)                     \
    X(TP, double, TL_ORDER_TP)                     \
    X(Swap, double, TL_ORDER_SWAP)                 \
    X(OpenTime, int32_t, TL_ORDER_OPEN_TIME)       \
    X(CloseTime, int32_t, TL_ORDER_CLOSE_TIME)     \
    X(ExpTime, int32_t, TL_ORDER_EXP_TIME)

enum class OrderField : int32_t {
#define TL_ORDER_FIELD_ENUM(name, type, cell) name = cell,
    TL_ORDER_FIELDS(TL_ORDER_FIELD_ENUM)
#undef TL_ORDER_FIELD_ENUM
};

template <OrderField F>
struct OrderFieldTraits;
#define TL_ORDER_FIELD_TRAITS(name, type_, cell)     \
    template <>                                      \
    struct OrderFieldTraits<OrderField::name> {      \
        using type = type_;                          \
    };
TL_ORDER_FIELDS(TL_ORDER_FIELD_TRAITS)
#undef TL_ORDER_FIELD_TRAITS

template <OrderField F>
using OrderFieldType = typename OrderFieldTraits<F>::type;

// The fields fill the cells before the spare one, which ends the slot.
inline constexpr int32_t kOrderFieldCount = TL_ORDER_SPARE;
static_assert(static_cast<int32_t>(OrderField::ExpTime) + 1 == TL_ORDER_SPARE && TL_ORDER_SPARE + 1 == TL_ORDER_SLOT_CELLS);

// Whether field number `number` is a 32-bit integer field.
constexpr bool isIntegerOrderField(int32_t number) {
    constexpr auto kInteger = [] {
        std::array<bool, kOrderFieldCount> integer{};
#define TL_ORDER_FIELD_IS_INT(name, type, cell) integer[cell] = std::is_same_v<type, int32_t>;
        TL_ORDER_FIELDS(TL_ORDER_FIELD_IS_INT)
#undef TL_ORDER_FIELD_IS_INT
        return integer;
    }();
    return number >= 0 && number < kOrderFieldCount && kInteger[static_cast<std::size_t>(number)];
}

inline constexpr std::ptrdiff_t kSlotBytes = TL_ORDER_SLOT_BYTES;
inline constexpr int32_t kSlotsPerSet = TL_ORDER_SET_SLOTS;
inline constexpr int64_t kSetBytes = TL_ORDER_SET_BYTES;
static_assert(TL_ORDER_SLOT_CELLS * kCellBytes == kSlotBytes);
static_assert(int64_t{kSlotsPerSet} * kSlotBytes == kSetBytes);
// Orders a set holds at most; the slot after the last one is never written.
inline constexpr int32_t kOrderCapacity = TL_ORDER_MAX;
static_assert(kOrderCapacity + 1 == kSlotsPerSet);

// One order: TL_ORDER_SLOT_CELLS cells.
template <typename Byte>
class OrderSlotView {
public:
    explicit OrderSlotView(CallerMemory<Byte> bytes) : bytes_(bytes) {}

    template <OrderField F>
    OrderFieldType<F> get() const {
        return bytes_.template load<OrderFieldType<F>>(offsetOf(F));
    }
    template <OrderField F>
    void set(OrderFieldType<F> value) const
        requires CallerMemory<Byte>::kWritable
    {
        bytes_.store(offsetOf(F), value);
    }

    // An integer field by number; any other number, a floating field's
    // included, reads as 0.
    int32_t intField(int32_t number) const { return isIntegerOrderField(number) ? bytes_.intCell(number) : 0; }

private:
    static constexpr std::ptrdiff_t offsetOf(OrderField field) { return static_cast<std::ptrdiff_t>(field) * kCellBytes; }

    CallerMemory<Byte> bytes_;
};

using OrderSlot = OrderSlotView<unsigned char>;
using ConstOrderSlot = OrderSlotView<const unsigned char>;

// The slots of one set of the caller's table.
template <typename Byte>
class OrderTableView {
public:
    OrderTableView(typename CallerMemory<Byte>::Storage* table, int32_t set)
        : set_(CallerMemory<Byte>(table).from(recordOffset(set, kSetBytes))) {}
    template <typename Other>
        requires std::is_const_v<Byte> && (!std::is_const_v<Other>)
    OrderTableView(OrderTableView<Other> other) : set_(other.bytes()) {}

    CallerMemory<Byte> bytes() const { return set_; }
    OrderSlotView<Byte> slot(int32_t index) const {
        return OrderSlotView<Byte>(set_.from(recordOffset(index, kSlotBytes)));
    }

    // Slots [from, from + count) move to start at slot `to`; the ranges may overlap.
    void moveSlots(int32_t to, int32_t from, int32_t count) const
        requires CallerMemory<Byte>::kWritable
    {
        set_.move(slotOffset(to), slotOffset(from), slotOffset(count));
    }
    void clearSlot(int32_t index) const
        requires CallerMemory<Byte>::kWritable
    {
        set_.clear(slotOffset(index), kSlotBytes);
    }

private:
    // Callers pass only slots of the set: 0 to kOrderCapacity.
    static std::ptrdiff_t slotOffset(int32_t index) { return index * kSlotBytes; }

    CallerMemory<Byte> set_;
};

using OrderTable = OrderTableView<unsigned char>;
using ConstOrderTable = OrderTableView<const unsigned char>;

// The caller's MQL4 string array parallel to the table. Elements are moved
// whole, sizeof(MqlString) bytes each; no character is ever read or written
// here.
class OrderSymbols {
public:
    // The elements of set `set`, which start at element set * kSlotsPerSet.
    OrderSymbols(MqlString* symbols, int32_t set)
        : elements_(CallerBytes(symbols).from(recordOffset(int64_t{set} * kSlotsPerSet, sizeof(MqlString)))) {}

    // Element `from` moves to `to`; the elements between shift by one towards
    // `from`'s old place. Every element stays in the array exactly once.
    void rotate(int32_t from, int32_t to) const { elements_.rotateElements<sizeof(MqlString)>(from, to); }

private:
    CallerBytes elements_;
};

}  // namespace tradelib

#endif
