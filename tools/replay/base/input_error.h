// A refused input: names the file, the line and the field at fault.
#ifndef TRADELIB_REPLAY_BASE_INPUT_ERROR_H
#define TRADELIB_REPLAY_BASE_INPUT_ERROR_H

#include <stdexcept>
#include <string>
#include <vector>

namespace replay {

class InputError : public std::runtime_error {
public:
    // what() reads "FILE:LINE: FIELD: MESSAGE", or "FILE: MESSAGE" when the
    // fault belongs to no line (line 0).
    InputError(const std::string& file, int line, const std::string& field, const std::string& message);

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    const std::string& field() const { return field_; }

private:
    std::string file_;
    int line_;
    std::string field_;
};

// An input that is read, but perhaps not as it was meant: a text of the
// form of a refusal's, which the program prints as a warning.
std::string inputWarning(const std::string& file, int line, const std::string& field, const std::string& message);

// The warnings of a reader, in the order of the input.
using Warnings = std::vector<std::string>;

// The text quoted in a message: printable characters as they are, every other
// byte (and the quote and backslash) as \xNN, cut with "..." where what is
// shown would pass 40 characters.
std::string quoted(const std::string& text);

}  // namespace replay

#endif
