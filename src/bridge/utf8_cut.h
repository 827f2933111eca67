// Where a UTF-8 text may be cut without leaving half a character.
#ifndef TRADELIB_BRIDGE_UTF8_CUT_H
#define TRADELIB_BRIDGE_UTF8_CUT_H

#include <cstdint>

namespace tradelib {

// The length of the longest prefix of `text` (of `length` bytes) that ends
// on a whole character and holds at most `room` bytes. A character is a
// lead byte and its continuation bytes (10xxxxxx); when the cut would fall
// inside one, the prefix ends before its lead byte. Bytes that are no part
// of a well-formed sequence (a stray continuation, 0xF8 and above) are
// characters of their own, cut like ASCII: the text is kept, not repaired.
int64_t utf8WholePrefix(const unsigned char* text, int64_t length, int64_t room);

}  // namespace tradelib

#endif
