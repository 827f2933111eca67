#include "frame/formatter.h"

#include <cstdio>

namespace tradelib {

namespace {

// The characters a piece keeps of what vsnprintf wanted to write.
std::size_t pieceLength(int wanted) {
    if (wanted < 0) return 0;
    const auto length = static_cast<std::size_t>(wanted);
    return length < kLineCapacity ? length : kLineCapacity - 1;
}

}  // namespace

int formatLineV(FormattedLine& line, const char* format, std::va_list args) {
    const int wanted = std::vsnprintf(line, kLineCapacity, format, args);
    if (wanted < 0) line[0] = '\0';
    return static_cast<int>(pieceLength(wanted));
}

int formatLine(FormattedLine& line, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int written = formatLineV(line, format, args);
    va_end(args);
    return written;
}

void appendFormatted(std::string& text, const char* format, ...) {
    FormattedLine line;
    std::va_list args;
    va_start(args, format);
    const int written = formatLineV(line, format, args);
    va_end(args);
    text.append(line, static_cast<std::size_t>(written));
}

void appendFormatted(TextBuilder& text, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // Into the room the text has; a piece longer than that is formatted
    // again once the room is there.
    const std::size_t room = text.spare() < kLineCapacity ? text.spare() : kLineCapacity;
    std::size_t length = pieceLength(std::vsnprintf(text.end(), room, format, args));
    if (length >= room) length = pieceLength(std::vsnprintf(text.tail(length), length + 1, format, again));
    va_end(again);
    va_end(args);
    text.commit(length);
}

}  // namespace tradelib
