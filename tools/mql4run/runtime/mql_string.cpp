#include "runtime/mql_string.h"

#include <cstdio>

#include "runtime/constants.h"

namespace mql {

namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string encode(const std::u16string& units, unsigned codepage) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (codepage == CP_UTF8) {
            appendUtf8(out, c);
        } else {
            out += c < 0x100 ? static_cast<char>(c) : '?';  // what the ANSI page lacks
        }
    }
    return out;
}

std::u16string decode(const std::string& bytes, unsigned codepage) {
    std::u16string out;
    if (codepage != CP_UTF8) {
        for (unsigned char b : bytes) out += static_cast<char16_t>(b);
        return out;
    }
    // A malformed sequence shows as U+FFFD, as the terminal's journal shows it.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < bytes.size() + 0;
        if (ok) {
            for (int k = 1; k <= extra; ++k) {
                if (i + static_cast<std::size_t>(k) >= bytes.size()) { ok = false; break; }
                const auto n = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
                if ((n & 0xC0) != 0x80) { ok = false; break; }
                c = (c << 6) | (n & 0x3F);
            }
        }
        if (!ok) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

string string::from_utf8(const std::string& bytes) { return string(decode(bytes, CP_UTF8)); }

std::string string::utf8() const { return encode(units_, CP_UTF8); }

string to_string(bool value) { return value ? string(u"true") : string(u"false"); }

string to_string(int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return string::from_utf8(text);
}

string to_string(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    return string::from_utf8(text);
}

string to_string(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.16g", value);
    return string::from_utf8(text);
}

}  // namespace mql
