#include "bridge/string_array.h"

#include <cstddef>
#include <cstring>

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
        MqlString element;
        std::memset(&element, 0, sizeof element);  // no stray padding bytes on 64-bit targets
        element.length = 0;
        element.text = reinterpret_cast<char*>(slotBytesAt(k));
        std::memcpy(bytes + k * static_cast<int64_t>(sizeof(MqlString)), &element, sizeof element);
        element.text[0] = '\0';
    }
}

MqlString StringArray::load(int32_t index) const {
    MqlString element;
    std::memcpy(&element, base_ + index * static_cast<int64_t>(sizeof(MqlString)), sizeof element);
    return element;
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
    auto* bytes = reinterpret_cast<unsigned char*>(array);
    MqlString element = load(index);
    element.length = length;
    std::memcpy(bytes + index * static_cast<int64_t>(sizeof(MqlString)), &element, sizeof element);
}

int32_t copyTextInto(unsigned char* out, int64_t size, const char* text) {
    if (out == nullptr || size < 1) return 0;
    if (size > int64_t{INT32_MAX} + 1) size = int64_t{INT32_MAX} + 1;  // the length must fit the result
    int64_t length = 0;
    if (text != nullptr) {
        while (length < size - 1 && text[length] != '\0') ++length;
        std::memmove(out, text, static_cast<std::size_t>(length));
    }
    out[length] = '\0';
    return static_cast<int32_t>(length);
}

}  // namespace tradelib
