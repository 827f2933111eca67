#include "replay/base/input_error.h"

#include <cstdio>
#include <cstring>

namespace replay {

namespace {

std::string compose(const std::string& file, int line, const std::string& field, const std::string& message) {
    std::string text = file;
    if (line > 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": ";
    if (!field.empty()) text += field + ": ";
    return text + message;
}

}  // namespace

InputError::InputError(const std::string& file, int line, const std::string& field, const std::string& message)
    : std::runtime_error(compose(file, line, field, message)), file_(file), line_(line), field_(field) {}

std::string inputWarning(const std::string& file, int line, const std::string& field, const std::string& message) {
    return compose(file, line, field, message);
}

std::string quoted(const std::string& text) {
    // What is shown counts, escapes included, so that no input makes the
    // quote longer than a readable line's part.
    constexpr std::size_t kShown = 40;
    std::string shown;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char piece[8] = {static_cast<char>(c), '\0'};
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') std::snprintf(piece, sizeof piece, "\\x%02X", c);
        if (shown.size() + std::strlen(piece) > kShown) break;
        shown += piece;
    }
    return "\"" + shown + (i < text.size() ? "...\"" : "\"");
}

}  // namespace replay
