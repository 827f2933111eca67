// The one formatter behind every text the library builds: a printf-style
// format, each formatted piece cut at 4095 characters (kLineCapacity - 1),
// an empty piece when formatting fails.
#ifndef TRADELIB_FRAME_FORMATTER_H
#define TRADELIB_FRAME_FORMATTER_H

#include <cstdarg>
#include <cstddef>
#include <string>

#include "frame/text_builder.h"

namespace tradelib {

inline constexpr std::size_t kLineCapacity = 4096;

using FormattedLine = char[kLineCapacity];

// Formats into `line` and returns the number of characters written (at most
// kLineCapacity - 1; 0 when formatting fails).
int formatLine(FormattedLine& line, const char* format, ...) __attribute__((format(printf, 2, 3)));
int formatLineV(FormattedLine& line, const char* format, std::va_list args) __attribute__((format(printf, 2, 0)));

// Formats one piece as formatLine does and appends it to `text`.
void appendFormatted(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The same, formatted straight to the end of the builder's text.
void appendFormatted(TextBuilder& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tradelib

#endif
