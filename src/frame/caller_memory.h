// The one way into caller-owned storage.
//
// The Expert Advisor hands the library raw arrays whose cells mix doubles and
// 32-bit integers stored in the first 4 bytes of 8-byte cells. Every read and
// write of caller storage goes through CallerMemory, by std::memcpy, so no
// access is misaligned or type-punned and a 32-bit write never touches the
// other 4 bytes of its cell.
//
// A view's constness is its byte type: ConstCallerBytes only reads,
// CallerBytes also writes and converts to ConstCallerBytes. A view of a caller
// array that the library also writes is a template over the byte type with a
// `Const` alias for reading; a view of an array the library only reads holds
// ConstCallerBytes. No view is made writable from read-only storage.
#ifndef TRADELIB_FRAME_CALLER_MEMORY_H
#define TRADELIB_FRAME_CALLER_MEMORY_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "tradelib.h"

namespace tradelib {

// Bytes of a cell: a double, or a raw 32-bit integer in its first 4 bytes. A
// double array is an array of cells.
inline constexpr std::ptrdiff_t kCellBytes = TL_CELL_BYTES;
static_assert(sizeof(double) == kCellBytes && sizeof(int32_t) < kCellBytes);

// Byte offset of record `index` of `recordBytes` bytes, computed without
// 32-bit overflow.
constexpr std::ptrdiff_t recordOffset(int64_t index, int64_t recordBytes) {
    return static_cast<std::ptrdiff_t>(index * recordBytes);
}

template <typename Byte>
class CallerMemory {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, unsigned char>);

public:
    static constexpr bool kWritable = !std::is_const_v<Byte>;
    using Storage = std::conditional_t<kWritable, void, const void>;

    explicit CallerMemory(Storage* base) : base_(static_cast<Byte*>(base)) {}
    // Writable storage read through a read-only view.
    template <typename Other>
        requires(!kWritable && !std::is_const_v<Other>)
    CallerMemory(CallerMemory<Other> other) : base_(other.data()) {}

    Byte* data() const { return base_; }
    // The storage from `offset` bytes on.
    CallerMemory from(std::ptrdiff_t offset) const { return CallerMemory(base_ + offset); }

    // A value of any trivially copyable type at a byte offset.
    template <typename T>
    T load(std::ptrdiff_t offset) const {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, base_ + offset, sizeof value);
        return value;
    }
    template <typename T>
    void store(std::ptrdiff_t offset, const T& value) const
        requires kWritable
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(base_ + offset, &value, sizeof value);
    }

    // Cell `index` of a record of cells.
    int32_t intCell(std::ptrdiff_t index) const { return load<int32_t>(index * kCellBytes); }
    double doubleCell(std::ptrdiff_t index) const { return load<double>(index * kCellBytes); }
    void setIntCell(std::ptrdiff_t index, int32_t value) const
        requires kWritable
    {
        store(index * kCellBytes, value);
    }
    void setDoubleCell(std::ptrdiff_t index, double value) const
        requires kWritable
    {
        store(index * kCellBytes, value);
    }

    // Element `index` of an int array.
    int32_t intElement(std::ptrdiff_t index) const { return load<int32_t>(index * kIntBytes); }
    void setIntElement(std::ptrdiff_t index, int32_t value) const
        requires kWritable
    {
        store(index * kIntBytes, value);
    }

    // The offset of the first byte `value` among `bytes` bytes from
    // `offset`, or offset + bytes when there is none. (A caller's count may
    // claim more bytes than an object can have: no more are searched.)
    int64_t find(int64_t offset, int64_t bytes, unsigned char value) const {
        if (bytes <= 0) return offset;
        const int64_t searched = bytes < PTRDIFF_MAX ? bytes : PTRDIFF_MAX;
        const void* found = std::memchr(base_ + offset, value, static_cast<std::size_t>(searched));
        return found == nullptr ? offset + bytes : static_cast<const Byte*>(found) - base_;
    }
    // Copies `bytes` bytes from outside the caller's storage to `offset`.
    void storeBytes(std::ptrdiff_t offset, const void* source, std::ptrdiff_t bytes) const
        requires kWritable
    {
        if (bytes > 0) std::memcpy(base_ + offset, source, static_cast<std::size_t>(bytes));
    }

    // Copies `bytes` bytes of `source` here; the two may overlap.
    void copyFrom(CallerMemory<const unsigned char> source, std::ptrdiff_t bytes) const
        requires kWritable
    {
        if (bytes > 0) std::memmove(base_, source.data(), static_cast<std::size_t>(bytes));
    }
    // Overlapping block move inside the storage.
    void move(std::ptrdiff_t to, std::ptrdiff_t from, std::ptrdiff_t bytes) const
        requires kWritable
    {
        if (bytes > 0) std::memmove(base_ + to, base_ + from, static_cast<std::size_t>(bytes));
    }
    void clear(std::ptrdiff_t offset, std::ptrdiff_t bytes) const
        requires kWritable
    {
        if (bytes > 0) std::memset(base_ + offset, 0, static_cast<std::size_t>(bytes));
    }

    // Element `from` of an array of `ElementBytes`-byte elements moves to
    // `to`; the elements between shift by one towards `from`'s old place.
    // Every element stays in the array exactly once.
    template <std::size_t ElementBytes>
    void rotateElements(int64_t from, int64_t to) const
        requires kWritable
    {
        constexpr auto element = [](int64_t index) { return recordOffset(index, ElementBytes); };
        const auto taken = load<std::array<unsigned char, ElementBytes>>(element(from));
        if (from > to) {
            move(element(to + 1), element(to), element(from - to));
        } else {
            move(element(from), element(from + 1), element(to - from));
        }
        store(element(to), taken);
    }

private:
    static constexpr std::ptrdiff_t kIntBytes = sizeof(int32_t);

    Byte* base_;
};

using CallerBytes = CallerMemory<unsigned char>;
using ConstCallerBytes = CallerMemory<const unsigned char>;

}  // namespace tradelib

#endif
