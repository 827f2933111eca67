#include "replay/input_error.h"

#include <cstdio>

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

std::string quoted(const std::string& text) {
    constexpr std::size_t kShown = 40;
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (text.size() > kShown) shown += "...";
    return shown + "\"";
}

}  // namespace replay
