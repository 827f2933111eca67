// The caller's view of a string array in an int array, read without the
// bridge: `count` descriptors laid out as MqlString, then `count` text slots
// of `slotInts` ints. The tests and the stand-in for the terminal count with
// it, on their own, which slot each descriptor references.
#ifndef TRADELIB_TESTS_BRIDGE_STRING_LAYOUT_H
#define TRADELIB_TESTS_BRIDGE_STRING_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tradelib.h"

namespace bridgetest {

struct StringLayout {
    const unsigned char* bytes;
    int32_t count;
    int32_t slotInts;

    static std::size_t descriptorOffset(int32_t index) { return static_cast<std::size_t>(index) * sizeof(MqlString); }
    std::size_t slotOffset(int32_t slot) const {
        return static_cast<std::size_t>(count) * sizeof(MqlString) + static_cast<std::size_t>(slot) * slotBytes();
    }
    std::size_t slotBytes() const { return static_cast<std::size_t>(slotInts) * sizeof(int32_t); }
    uintptr_t slotAddress(int32_t slot) const { return reinterpret_cast<uintptr_t>(bytes + slotOffset(slot)); }

    int32_t lengthField(int32_t index) const {
        int32_t length;
        std::memcpy(&length, bytes + descriptorOffset(index) + offsetof(MqlString, length), sizeof length);
        return length;
    }
    uintptr_t addressField(int32_t index) const {
        uintptr_t address;
        std::memcpy(&address, bytes + descriptorOffset(index) + offsetof(MqlString, text), sizeof address);
        return address;
    }

    // The slot element `index` points at the start of; -1 for none.
    int32_t slotOf(int32_t index) const {
        const uintptr_t address = addressField(index);
        const uintptr_t first = slotAddress(0);
        if (address < first || (address - first) % slotBytes() != 0) return -1;
        const uintptr_t slot = (address - first) / slotBytes();
        return slot < static_cast<uintptr_t>(count) ? static_cast<int32_t>(slot) : -1;
    }
    // True when every slot is referenced by exactly one descriptor.
    bool everySlotOnce() const {
        std::vector<int> references(static_cast<std::size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t slot = slotOf(i);
            if (slot < 0 || ++references[static_cast<std::size_t>(slot)] > 1) return false;
        }
        return true;
    }
};

// Writes element `index`'s address as a caller could, bypassing the bridge.
inline void writeAddress(int32_t* array, int32_t index, uintptr_t address) {
    std::memcpy(
        reinterpret_cast<unsigned char*>(array) + StringLayout::descriptorOffset(index) + offsetof(MqlString, text),
        &address, sizeof address);
}

}  // namespace bridgetest

#endif
