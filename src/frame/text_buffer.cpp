#include "frame/text_buffer.h"

#include <cstdint>
#include <cstring>

#include "frame/caller_memory.h"
#include "tradelib.h"

namespace tradelib {

namespace {

// The length of a text known only by its terminator.
constexpr std::size_t kUntilNul = SIZE_MAX;

// Prints the first `length` characters of `text`, or fewer when a NUL comes
// first, as printToBytes describes: one copy, then the terminator.
int32_t printPiece(void* buffer, int64_t size, int32_t position, const char* text, std::size_t length,
                   int32_t maxLength) {
    const CallerBytes bytes(buffer);
    const int64_t limit = size - 1;
    // A negative position appends after the text the buffer holds, which
    // ends at its first NUL before the last byte.
    const int64_t start = position < 0 ? bytes.find(0, limit, '\0') : position;
    const int64_t room = start < limit ? limit - start : 0;
    int64_t copied = room;
    if (maxLength >= 0 && maxLength < copied) copied = maxLength;
    if (static_cast<uint64_t>(copied) > length) copied = static_cast<int64_t>(length);
    if (copied > 0) {
        // No text is longer than the largest object.
        const int64_t searched = copied < PTRDIFF_MAX ? copied : PTRDIFF_MAX;
        const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(searched));
        if (nul != nullptr) copied = static_cast<const char*>(nul) - text;
    }
    bytes.storeBytes(start, text, copied);
    const int64_t end = start + copied;
    bytes.store(end < limit ? end : limit, '\0');
    // The end never exceeds a non-negative start or the limit, both int32.
    return static_cast<int32_t>(end);
}

// An integer array is byte-addressable storage; its text lies in memory order.
int32_t printToIntBytes(int32_t* buffer, int32_t count, int32_t position, const char* text, std::size_t length,
                        int32_t maxLength) {
    if (buffer == nullptr || count <= 0) return position;
    static_assert(sizeof(int32_t) == TL_TEXT_CHARS_PER_INT);
    return printPiece(buffer, int64_t{TL_TEXT_CHARS_PER_INT} * count, position, text, length, maxLength);
}

}  // namespace

int32_t printToBytes(void* buffer, int64_t size, int32_t position, const char* text, int32_t maxLength) {
    if (text == nullptr || buffer == nullptr || size <= 0) return position;
    return printPiece(buffer, size, position, text, kUntilNul, maxLength);
}

int32_t printToInts(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength) {
    if (text == nullptr) return position;
    return printToIntBytes(buffer, count, position, text, kUntilNul, maxLength);
}

int32_t printToInts(int32_t* buffer, int32_t count, int32_t position, std::string_view text, int32_t maxLength) {
    return printToIntBytes(buffer, count, position, text.data(), text.size(), maxLength);
}

int32_t printAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text, int32_t maxLength) {
    const int32_t next = printToInts(buffer, count, position, std::string_view(text), maxLength);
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

void TextBufferWriter::print(std::string_view text) { position_ = printToInts(buffer_, count_, position_, text, -1); }

void TextBufferWriter::flush(std::string& text) {
    print(text);
    text.clear();
}

void TextBufferWriter::flush(TextBuilder& text) {
    print(text.view());
    text.clear();
}

}  // namespace tradelib
