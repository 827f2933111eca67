// Exports of the string bridge for current terminals.
#include "tradelib.h"

#include <cstring>

#include "bridge/string_array.h"
#include "bridge/utf8_cut.h"
#include "frame/version.h"

using namespace tradelib;

TL_API int32_t TL_CALL bridgeStringsSize(int32_t count, int32_t slotInts) { return stringArrayInts(count, slotInts); }

TL_API int32_t TL_CALL bridgePrepareStrings(int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts) {
    const StringArray strings(array, arraySize, count, slotInts);
    if (!strings.valid()) return 0;
    strings.prepare(array);
    return count;
}

TL_API int32_t TL_CALL bridgeSetString(int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts, int32_t index,
                                       const char* text) {
    const StringArray strings(array, arraySize, count, slotInts);
    const int32_t slot = strings.slotOf(index);
    if (slot < 0) return -1;
    const int32_t length = copyTextInto(strings.slotBytesAt(slot), strings.slotBytes(), text);
    strings.storeLength(array, index, length);
    return length;
}

TL_API int32_t TL_CALL bridgeGetString(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts,
                                       int32_t index, char* out, int32_t outSize) {
    const StringArray strings(array, arraySize, count, slotInts);
    const int32_t slot = strings.slotOf(index);
    if (slot < 0) return -1;
    // The slot's terminator may have been overwritten by hand: read no further than the slot.
    const unsigned char* text = strings.slotBytesAt(slot);
    const auto slotBytes = static_cast<std::size_t>(strings.slotBytes());
    const void* end = std::memchr(text, '\0', slotBytes);
    const int64_t length = end == nullptr ? static_cast<int64_t>(slotBytes) : static_cast<const unsigned char*>(end) - text;
    if (out == nullptr || outSize < 1) return 0;
    const int64_t copied = utf8WholePrefix(text, length, int64_t{outSize} - 1);
    std::memmove(out, text, static_cast<std::size_t>(copied));
    out[copied] = '\0';
    return static_cast<int32_t>(copied);
}

TL_API int32_t TL_CALL bridgeCheckStrings(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts) {
    const StringArray strings(array, arraySize, count, slotInts);
    if (!strings.valid()) return 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = strings.slotOf(i);
        if (slot < 0) return 0;
        for (int32_t j = 0; j < i; ++j) {
            if (strings.slotOf(j) == slot) return 0;
        }
    }
    return 1;
}

TL_API int32_t TL_CALL bridgeTextLength(const char* address) {
    if (address == nullptr) return 0;
    const std::size_t length = std::strlen(address);
    return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

TL_API int32_t TL_CALL bridgeCopyText(const char* address, char* out, int32_t outSize) {
    return copyTextInto(reinterpret_cast<unsigned char*>(out), outSize, address);
}

TL_API int32_t TL_CALL bridgeVersion(char* out, int32_t outSize) {
    return copyTextInto(reinterpret_cast<unsigned char*>(out), outSize, kLibraryVersion);
}
