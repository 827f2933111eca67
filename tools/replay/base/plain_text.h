// Plain text in and out: a file's bytes and its numbered lines, fields
// separated by blanks, strict numbers, and printf-style formatting into a
// growing string.
#ifndef TRADELIB_REPLAY_BASE_PLAIN_TEXT_H
#define TRADELIB_REPLAY_BASE_PLAIN_TEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The C99 printf of every target (mingw builds use their own, not the
// system's), so the format is checked as GNU printf; clang knows only the one
// printf archetype, which is the C99 one there.
#if defined(__clang__)
#define TL_REPLAY_PRINTF printf
#else
#define TL_REPLAY_PRINTF gnu_printf
#endif

namespace replay {

struct TextLine {
    int number;             // counted from 1
    std::string_view text;  // without the line break ("\n" or "\r\n")
};

// The UTF-8 byte-order mark that Windows editors write at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of `text`; a last line without a line break counts too. A line
// ends at "\n", "\r\n" or a lone "\r" (as old Mac editors write), and a
// byte-order mark at the start is no part of the first line.
std::vector<TextLine> splitLines(std::string_view text);

// The whole content of a file, read as bytes; throws InputError naming the
// file when it cannot be read.
std::string readWholeFile(const std::string& path);

bool isBlank(char c);
std::string_view trimBlanks(std::string_view text);

// Fields separated by runs of blanks (space or tab).
std::vector<std::string_view> splitBlanks(std::string_view text);

// The byte offset of the first character of a line that is not printable
// ASCII (a tab is allowed), or npos.
std::size_t findUnprintable(std::string_view text);

// Numbers of input fields are read strictly: the whole field must be the
// number, in the C locale, and it must be finite.
// A decimal number such as "1.12525", "-3", "0.5" or "1e-5"; nothing else
// (no blanks, no sign "+", no "inf" or "nan").
std::optional<double> parseDecimal(std::string_view text);

// A whole number such as "10" or "-1" that fits 32 bits.
std::optional<int32_t> parseWhole(std::string_view text);

// A CSV field: the text as it is, or in double quotes with its quotes
// doubled when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

// `value` with `precision` decimals appended to `out`, as printf's "%.*f"
// writes it.
void appendDecimal(std::string& out, double value, int precision);

// printf-style formatting appended to `out`, of any length.
__attribute__((format(TL_REPLAY_PRINTF, 2, 3))) void appendFormat(std::string& out, const char* format, ...);

}  // namespace replay

#endif
