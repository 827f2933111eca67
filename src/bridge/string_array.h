// A string array that a current terminal keeps in one of its int arrays.
//
// Such a terminal cannot pass string arrays to a DLL, so the Expert Advisor
// hands the library an int array laid out as the library reads a string
// array: `count` elements of sizeof(MqlString) bytes (length, address), then
// `count` text slots of `slotInts` ints, the slot of element k at first. The
// exports that rotate string elements move whole descriptors, so after a
// while element i may point at any slot; the slots themselves never move.
#ifndef TRADELIB_BRIDGE_STRING_ARRAY_H
#define TRADELIB_BRIDGE_STRING_ARRAY_H

#include <cstddef>
#include <cstdint>

#include "tradelib.h"

namespace tradelib {

// Ints one descriptor takes: 2 on 32-bit targets and 4 on 64-bit ones, as
// in the terminal of each word size.
inline constexpr int64_t kDescriptorInts = static_cast<int64_t>(sizeof(MqlString) / sizeof(int32_t));
static_assert(sizeof(MqlString) % sizeof(int32_t) == 0, "a descriptor is a whole number of ints");
#if INTPTR_MAX == INT32_MAX
static_assert(kDescriptorInts == TL_STRING_DESCRIPTOR_INTS, "the 32-bit terminal's descriptor is two ints");
#elif INTPTR_MAX == INT64_MAX
static_assert(kDescriptorInts == TL_STRING_DESCRIPTOR_INTS_64, "the 64-bit terminal's descriptor is four ints");
#endif

// Ints a string array of `count` elements with slots of `slotInts` ints
// takes; 0 when either number is below 1 or the size passes INT32_MAX.
int32_t stringArrayInts(int32_t count, int32_t slotInts);

// The geometry of one caller array, checked once against its size. Every
// access goes through std::memcpy on the caller's bytes.
class StringArray {
public:
    // An array of `arraySize` ints that holds `count` elements with slots of
    // `slotInts` ints; valid() is false when it does not fit, or when its
    // bytes would pass the address space.
    StringArray(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts);

    bool valid() const { return valid_; }
    int32_t count() const { return count_; }
    int64_t slotBytes() const { return slotBytes_; }

    // Writes every descriptor, element k pointing at empty slot k.
    void prepare(int32_t* array) const;

    // The slot element `index` points at now, or -1 when the index is outside
    // the array or its descriptor points anywhere but at the start of a slot.
    int32_t slotOf(int32_t index) const;

    // The first byte of slot `slot` (0 <= slot < count).
    unsigned char* slotBytesAt(int32_t slot) const;

    // Stores `length` in element `index`'s descriptor; its address stays.
    void storeLength(int32_t* array, int32_t index, int32_t length) const;

private:
    uintptr_t addressOf(int32_t index) const;

    const unsigned char* base_;
    int32_t count_;
    int64_t slotBytes_;
    bool valid_;
};

// Copies the NUL-terminated text at `text` (null: empty) into `size` bytes at
// `out`, cut to at most size - 1 bytes that end on a whole UTF-8 character,
// and terminated; returns the length copied. Reads no further than `size`
// bytes of `text` or its terminator, and writes nothing when `size` is below 1.
int32_t copyTextInto(unsigned char* out, int64_t size, const char* text);

}  // namespace tradelib

#endif
