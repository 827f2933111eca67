#include "frame/text_buffer.h"

#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

int32_t printToBytes(void* buffer, int64_t size, int32_t position, const char* text, int32_t maxLength) {
    if (text == nullptr || buffer == nullptr || size <= 0) return position;
    const CallerBytes bytes(buffer);
    const int64_t limit = size - 1;
    int64_t offset = position;
    if (position < 0) {
        offset = 0;
        while (offset < limit && bytes.load<char>(offset) != '\0') ++offset;
    }
    const int64_t allowed = maxLength < 0 ? size : maxLength;
    int64_t copied = 0;
    while (offset < limit && copied < allowed && text[copied] != '\0') {
        bytes.store(offset, text[copied]);
        ++offset;
        ++copied;
    }
    bytes.store(offset < limit ? offset : limit, '\0');
    // The offset never exceeds a non-negative start or the limit, both int32.
    return static_cast<int32_t>(offset);
}

int32_t printToInts(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength) {
    if (buffer == nullptr || count <= 0) return position;
    // An integer array is byte-addressable storage; its text lies in memory order.
    static_assert(sizeof(int32_t) == TL_TEXT_CHARS_PER_INT);
    return printToBytes(buffer, int64_t{TL_TEXT_CHARS_PER_INT} * count, position, text, maxLength);
}

int32_t printAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text, int32_t maxLength) {
    const int32_t next = printToInts(buffer, count, position, text.c_str(), maxLength);
    text.clear();
    return next;
}

TextBufferWriter TextBufferWriter::replacing(int32_t* buffer, int32_t count) {
    if (buffer != nullptr && count > 0) CallerBytes(buffer).setIntElement(0, 0);
    return TextBufferWriter(buffer, count, 0);
}

TextBufferWriter TextBufferWriter::appending(int32_t* buffer, int32_t count) {
    return TextBufferWriter(buffer, count, kAppendPosition);
}

void TextBufferWriter::flush(std::string& text) {
    position_ = printAndClear(buffer_, count_, position_, text, -1);
}

}  // namespace tradelib
