#include "replay/base/markup.h"

#include <charconv>
#include <cmath>

#include "replay/base/plain_text.h"

namespace replay {

namespace {

bool isScriptUnsafe(char c) { return c == '<' || c == '>' || c == '&'; }

void appendUnicodeEscape(std::string& out, char c) {
    appendFormat(out, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
}

}  // namespace

std::string xmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void appendJsonString(std::string& out, std::string_view text, JsonPlace place) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || (place == JsonPlace::kScript && isScriptUnsafe(c))) {
            appendUnicodeEscape(out, c);
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

void appendJsonMember(std::string& object, std::string_view key, std::string_view value) {
    std::size_t close = object.rfind('}');
    if (close == std::string::npos) return;
    // The members end before the closing brace and the line break before it.
    std::size_t end = close;
    while (end > 0 && (object[end - 1] == '\n' || object[end - 1] == ' ')) --end;
    const bool empty = end > 0 && object[end - 1] == '{';
    std::string member = empty ? "\n  " : ",\n  ";
    appendJsonString(member, key, JsonPlace::kFile);
    member += ": ";
    member += value;
    object.insert(end, member);
}

std::string scriptSafeJson(std::string_view json) {
    std::string safe;
    safe.reserve(json.size());
    for (const char c : json) {
        if (isScriptUnsafe(c)) {
            appendUnicodeEscape(safe, c);
        } else {
            safe += c;
        }
    }
    return safe;
}

}  // namespace replay
