#include "replay/report_encoding.h"

#include <charconv>
#include <cmath>

#include "replay/plain_text.h"

namespace replay {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

bool isScriptUnsafe(char c) { return c == '<' || c == '>' || c == '&'; }

}  // namespace

void appendPacked(std::string& out, int64_t value) {
    uint64_t zigzag = value < 0 ? (static_cast<uint64_t>(-(value + 1)) << 1) | 1u : static_cast<uint64_t>(value) << 1;
    while (zigzag >= 32) {
        out += kDigits[32 + (zigzag & 31u)];
        zigzag >>= 5;
    }
    out += kDigits[zigzag];
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || isScriptUnsafe(c)) {
            appendFormat(out, "\\u%04x", byte);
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

std::string scriptSafeJson(std::string_view json) {
    std::string safe;
    safe.reserve(json.size());
    for (const char c : json) {
        if (isScriptUnsafe(c)) {
            appendFormat(safe, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
            safe += c;
        }
    }
    return safe;
}

}  // namespace replay
