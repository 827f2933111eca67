// A string array as a current terminal's Expert Advisor keeps it: one int
// array of exactly the size the bridge asks for, on the heap, so that the
// address sanitizer reports the first byte outside it. Every access goes
// through the bridge exports, except where a test writes a descriptor by
// hand.
#ifndef TRADELIB_TESTS_BRIDGE_STRING_INTS_H
#define TRADELIB_TESTS_BRIDGE_STRING_INTS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/string_layout.h"
#include "tradelib.h"

namespace bridgetest {

// What a fresh caller array holds before the bridge has touched it.
inline constexpr int32_t kFill = 0x7F7F7F7F;

struct StringInts {
    int32_t count;
    int32_t slotInts;
    std::vector<int32_t> ints;

    StringInts(int32_t elements, int32_t slot, int32_t extraInts = 0)
        : count(elements),
          slotInts(slot),
          ints(static_cast<std::size_t>(bridgeStringsSize(elements, slot) + extraInts), kFill) {}

    int32_t size() const { return static_cast<int32_t>(ints.size()); }
    int32_t* data() { return ints.data(); }
    const int32_t* data() const { return ints.data(); }
    // The array as the library's string-array exports take it.
    MqlString* elements() { return reinterpret_cast<MqlString*>(ints.data()); }
    StringLayout layout() const { return {reinterpret_cast<const unsigned char*>(ints.data()), count, slotInts}; }

    int32_t prepare() { return bridgePrepareStrings(data(), size(), count, slotInts); }
    int32_t set(int32_t index, const char* text) {
        return bridgeSetString(data(), size(), count, slotInts, index, text);
    }
    int32_t check() const { return bridgeCheckStrings(data(), size(), count, slotInts); }
    // Element `index`'s text, or "<refused>".
    std::string get(int32_t index) const {
        std::vector<char> out(layout().slotBytes() + 1);
        const int32_t length =
            bridgeGetString(data(), size(), count, slotInts, index, out.data(), static_cast<int32_t>(out.size()));
        return length < 0 ? "<refused>" : std::string(out.data(), static_cast<std::size_t>(length));
    }

    // The raw bytes of the array, to show that a refused call changed nothing.
    std::vector<unsigned char> image() const {
        const auto* bytes = reinterpret_cast<const unsigned char*>(ints.data());
        return std::vector<unsigned char>(bytes, bytes + ints.size() * sizeof(int32_t));
    }
};

}  // namespace bridgetest

#endif
