// The text return buffer: caller-owned integer arrays that carry text back to
// the Expert Advisor, four 8-bit characters to an element, NUL-terminated.
//
// A position is a byte offset into the buffer; a negative position appends
// after the text already there. Every print returns the position just after
// what it wrote, the position for the next print.
#ifndef TRADELIB_FRAME_TEXT_BUFFER_H
#define TRADELIB_FRAME_TEXT_BUFFER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text_builder.h"

namespace tradelib {

inline constexpr int32_t kAppendPosition = -1;

// Prints `text` into `size` bytes at `position`. Copies at most `maxLength`
// characters (all when negative), never past the last byte, which is kept for
// the terminator, all with one copy. A null text, or a buffer of no bytes,
// writes nothing and returns `position`.
int32_t printToBytes(void* bytes, int64_t size, int32_t position, const char* text, int32_t maxLength);

// The same on an integer buffer of `count` elements.
int32_t printToInts(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength);
// The same for a text of known length, which ends early at a NUL.
int32_t printToInts(int32_t* buffer, int32_t count, int32_t position, std::string_view text, int32_t maxLength);

// Prints a composed text and empties it, so that the producer can keep
// appending to the same string and print again at the returned position.
int32_t printAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text, int32_t maxLength);

// A producer's view of one caller buffer: where its next print goes.
// A buffer of no elements (an empty MQL4 array, whose pointer may be null) is
// never written, not even by the reset.
class TextBufferWriter {
public:
    // Empties the buffer's text and writes from its start.
    static TextBufferWriter replacing(int32_t* buffer, int32_t count);
    // Appends after whatever text the buffer already holds.
    static TextBufferWriter appending(int32_t* buffer, int32_t count);

    // Prints `text` at the current position.
    void print(std::string_view text);
    // Prints `text` at the current position and empties it.
    void flush(std::string& text);
    void flush(TextBuilder& text);

    int32_t position() const { return position_; }

private:
    TextBufferWriter(int32_t* buffer, int32_t count, int32_t position)
        : buffer_(buffer), count_(count), position_(position) {}

    int32_t* buffer_;
    int32_t count_;
    int32_t position_;
};

}  // namespace tradelib

#endif
