#include "bridge/utf8_cut.h"

namespace tradelib {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the sequence a lead byte starts; 0 for a byte that starts none.
int64_t sequenceBytes(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

int64_t utf8WholePrefix(const unsigned char* text, int64_t length, int64_t room) {
    if (room <= 0) return 0;
    if (length <= room) return length;
    // The cut falls before text[room]; only a continuation byte there can
    // split a character. Its lead byte is at most 3 bytes back.
    if (!isContinuation(text[room])) return room;
    for (int64_t back = 1; back <= 3 && room - back >= 0; ++back) {
        const unsigned char byte = text[room - back];
        if (isContinuation(byte)) continue;
        const int64_t needed = sequenceBytes(byte);
        // The sequence reaches past the cut: it ends before its lead.
        return needed > back ? room - back : room;
    }
    return room;
}

}  // namespace tradelib
