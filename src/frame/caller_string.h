// Reading the caller's strings and MQL4 string-array elements.
#ifndef TRADELIB_FRAME_CALLER_STRING_H
#define TRADELIB_FRAME_CALLER_STRING_H

#include <cstddef>
#include <string_view>

#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

#if INTPTR_MAX == INT32_MAX
static_assert(sizeof(MqlString) == 8, "the terminal lays a string element out in 8 bytes");
#endif

// A caller text; a null pointer is an empty text.
inline std::string_view callerText(const char* text) {
    return text == nullptr ? std::string_view{} : std::string_view{text};
}

// The character pointer of element `index` of a caller's string array: caller
// storage of sizeof(MqlString) bytes an element, each read whole. A null
// array holds only empty texts.
inline const char* stringElementText(const void* elements, std::ptrdiff_t index) {
    if (elements == nullptr) return nullptr;
    return ConstCallerBytes(elements).load<MqlString>(recordOffset(index, sizeof(MqlString))).text;
}

}  // namespace tradelib

#endif
