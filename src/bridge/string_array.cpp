#include "bridge/string_array.h"

#include <cstddef>
#include <cstring>

#include "bridge/utf8_cut.h"

namespace tradelib {

int32_t stringArrayInts(int32_t count, int32_t slotInts) {
    if (count < 1 || slotInts < 1) return 0;
    const int64_t ints = static_cast<int64_t>(count) * (kDescriptorInts + slotInts);
    return ints > INT32_MAX ? 0 : static_cast<int32_t>(ints);
}

StringArray::StringArray(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts)
    : base_(reinterpret_cast<const unsigned char*>(array)),
      count_(count),
      slotBytes_(static_cast<int64_t>(slotInts) * static_cast<int64_t>(sizeof(int32_t))),
      valid_(false) {
    const int32_t needed = stringArrayInts(count, slotInts);
    // On 32-bit targets a size below 2^31 ints may still pass the address
    // space; such an array cannot exist, and its slot size would not fit the
    // address arithmetic below.
    const bool addressable = static_cast<int64_t>(needed) * static_cast<int64_t>(sizeof(int32_t)) <= PTRDIFF_MAX;
    valid_ = array != nullptr && needed != 0 && addressable && needed <= arraySize;
}

unsigned char* StringArray::slotBytesAt(int32_t slot) const {
    const int64_t offset = count_ * static_cast<int64_t>(sizeof(MqlString)) + slot * slotBytes_;
    return const_cast<unsigned char*>(base_) + offset;
}

void StringArray::prepare(int32_t* array) const {
    auto* bytes = reinterpret_cast<unsigned char*>(array);
    for (int32_t k = 0; k < count_; ++k) {
        // Length 0, the slot's address, and zero padding on 64-bit targets.
        unsigned char descriptor[sizeof(MqlString)] = {};
        unsigned char* slot = slotBytesAt(k);
        const auto address = reinterpret_cast<uintptr_t>(slot);
        std::memcpy(descriptor + offsetof(MqlString, text), &address, sizeof address);
        std::memcpy(bytes + k * static_cast<int64_t>(sizeof(MqlString)), descriptor, sizeof descriptor);
        slot[0] = '\0';
    }
}

uintptr_t StringArray::addressOf(int32_t index) const {
    // Read as a number, never as a pointer: a descriptor written by hand may
    // hold any bits.
    static_assert(sizeof(uintptr_t) == sizeof(char*), "an address is as wide as a pointer");
    uintptr_t address;
    std::memcpy(&address, base_ + index * static_cast<int64_t>(sizeof(MqlString)) + offsetof(MqlString, text),
                sizeof address);
    return address;
}

int32_t StringArray::slotOf(int32_t index) const {
    if (!valid_ || index < 0 || index >= count_) return -1;
    // Only an address that is exactly a slot's start is accepted.
    const uintptr_t address = addressOf(index);
    const uintptr_t first = reinterpret_cast<uintptr_t>(slotBytesAt(0));
    if (address < first) return -1;
    const uintptr_t offset = address - first;
    const auto slotBytes = static_cast<uintptr_t>(slotBytes_);
    if (offset % slotBytes != 0 || offset / slotBytes >= static_cast<uintptr_t>(count_)) return -1;
    return static_cast<int32_t>(offset / slotBytes);
}

void StringArray::storeLength(int32_t* array, int32_t index, int32_t length) const {
    // The length's own bytes only: a copy of the whole descriptor through a
    // struct need not keep the padding bytes of a 64-bit one.
    auto* bytes = reinterpret_cast<unsigned char*>(array);
    std::memcpy(bytes + index * static_cast<int64_t>(sizeof(MqlString)) + offsetof(MqlString, length), &length,
                sizeof length);
}

int32_t copyTextInto(unsigned char* out, int64_t size, const char* text) {
    if (out == nullptr || size < 1) return 0;
    if (size > int64_t{INT32_MAX} + 1) size = int64_t{INT32_MAX} + 1;  // the length must fit the result
    int64_t length = 0;
    if (text != nullptr) {
        // One byte past the room tells whether the cut splits a character.
        while (length < size && text[length] != '\0') ++length;
        length = utf8WholePrefix(reinterpret_cast<const unsigned char*>(text), length, size - 1);
        std::memmove(out, text, static_cast<std::size_t>(length));
    }
    out[length] = '\0';
    return static_cast<int32_t>(length);
}

}  // namespace tradelib
