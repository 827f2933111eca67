// A text file as numbered lines, and the splitting of a line into fields.
#ifndef TRADELIB_REPLAY_TEXT_LINES_H
#define TRADELIB_REPLAY_TEXT_LINES_H

#include <string>
#include <string_view>
#include <vector>

namespace replay {

struct TextLine {
    int number;             // counted from 1
    std::string_view text;  // without the line break ("\n" or "\r\n")
};

// The lines of `text`; a last line without a line break counts too.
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

}  // namespace replay

#endif
