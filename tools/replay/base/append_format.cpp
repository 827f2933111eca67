// appendFormat: the outputs format millions of numbers, nearly all with a
// handful of directives (%s, %d, %lld, %zu, %0Nd, %.Nf, %.*f). Those are
// written here with std::to_chars, which gives printf's digits exactly (its
// fixed form is specified as printf's) several times faster than
// vsnprintf's long arithmetic; a format with any other directive goes to
// vsnprintf whole.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "replay/base/plain_text.h"

namespace replay {

namespace {

// Fixed decimals beyond this, and field widths beyond kMostWidth, are left to vsnprintf.
constexpr int kMostPrecision = 40;
constexpr int kMostWidth = 40;

// A directive the fast path writes.
struct Directive {
    char conversion = 0;   // 's', 'd', 'f'
    char length = 0;       // 0, 'L' (ll) or 'z'
    bool zeroPad = false;  // %0Nd
    int width = 0;
    int precision = -1;    // -1 none, -2 given by an argument (.*)
};

// Reads the directive after the '%' at `at`; false for one the fast path leaves.
bool readDirective(const char*& at, Directive& directive) {
    const char* p = at;
    if (*p == '0') {
        directive.zeroPad = true;
        ++p;
    }
    while (*p >= '0' && *p <= '9') directive.width = directive.width * 10 + (*p++ - '0');
    if (directive.width > kMostWidth) return false;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            directive.precision = -2;
            ++p;
        } else {
            directive.precision = 0;
            while (*p >= '0' && *p <= '9') directive.precision = directive.precision * 10 + (*p++ - '0');
            if (directive.precision > kMostPrecision) return false;
        }
    }
    if (p[0] == 'l' && p[1] == 'l') {
        directive.length = 'L';
        p += 2;
    } else if (*p == 'z') {
        directive.length = 'z';
        ++p;
    }
    directive.conversion = *p;
    const bool whole = directive.conversion == 'd' || directive.conversion == 'u';
    const bool ok = (directive.conversion == 's' && directive.length == 0 && directive.precision == -1 && !directive.zeroPad &&
                     directive.width == 0) ||
                    (whole && directive.precision == -1 && (directive.conversion == 'd') != (directive.length == 'z')) ||
                    (directive.conversion == 'f' && directive.length == 0 && directive.precision != -1 &&
                     !directive.zeroPad && directive.width == 0);
    at = p + 1;
    return ok;
}

template <typename Whole>
void appendWhole(std::string& out, Whole value, const Directive& directive) {
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    const auto length = static_cast<int>(written.ptr - digits);
    const bool negative = length > 0 && digits[0] == '-';
    if (length < directive.width) {
        const auto pad = static_cast<std::size_t>(directive.width - length);
        if (directive.zeroPad) {
            // The sign stays in front of the zeros.
            if (negative) out += '-';
            out.append(pad, '0');
            out.append(digits + (negative ? 1 : 0), written.ptr);
            return;
        }
        out.append(pad, ' ');
    }
    out.append(digits, written.ptr);
}

// `value` at 0, 1 or 2 decimals, rounded as printf rounds (to nearest, a
// tie to even) when the scaled value's distance to its nearest whole number
// is exact in a double: for 1 <= |value| and |value| * 10^precision < 2^50 a
// fused multiply-add gives it without rounding. False to leave it to
// to_chars.
bool appendFewDecimals(std::string& out, double value, int precision) {
    static constexpr double kScales[] = {1.0, 10.0, 100.0};
    if (precision < 0 || precision > 2) return false;
    const double scale = kScales[precision];
    const double size = std::fabs(value);
    if (!(size >= 1.0 && size * scale < 1125899906842624.0)) return false;
    double whole = std::nearbyint(size * scale);
    const double left = std::fma(size, scale, -whole);  // exact
    if (left > 0.5 || (left == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (left < -0.5 || (left == -0.5 && std::fmod(whole, 2.0) != 0.0)) whole -= 1.0;
    const auto units = static_cast<uint64_t>(whole);
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, units);
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    const auto decimals = static_cast<std::size_t>(precision);
    if (length <= decimals) return false;  // not above 1 after all
    if (value < 0) out += '-';
    out.append(digits, length - decimals);
    if (decimals > 0) {
        out += '.';
        out.append(digits + length - decimals, decimals);
    }
    return true;
}

}  // namespace

void appendDecimal(std::string& out, double value, int precision) {
    if (precision < 0) precision = 6;  // a negative precision is taken as none
    if (appendFewDecimals(out, value, precision)) return;
    if (precision > kMostPrecision) {
        // Measured, then written in full, however many decimals.
        const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
        if (length <= 0) return;
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(length) + 1);
        std::snprintf(&out[start], static_cast<std::size_t>(length) + 1, "%.*f", precision, value);
        out.resize(start + static_cast<std::size_t>(length));
        return;
    }
    // The widest: 309 digits before the point, the point, the decimals, a sign.
    char digits[320 + kMostPrecision];
    const std::to_chars_result written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (written.ec == std::errc()) {
        out.append(digits, written.ptr);
    } else {
        char piece[sizeof digits + 8];
        const int length = std::snprintf(piece, sizeof piece, "%.*f", precision, value);
        if (length > 0) out.append(piece, static_cast<std::size_t>(std::min<int>(length, sizeof piece - 1)));
    }
}

namespace {

// False, having consumed some arguments and written part of the text, when
// the format holds a directive the fast path leaves.
bool appendFast(std::string& out, const char* format, va_list arguments) {
    const char* at = format;
    while (*at != '\0') {
        const char* percent = std::strchr(at, '%');
        if (percent == nullptr) {
            out.append(at);
            return true;
        }
        out.append(at, static_cast<std::size_t>(percent - at));
        at = percent + 1;
        if (*at == '%') {
            out += '%';
            ++at;
            continue;
        }
        Directive directive;
        if (!readDirective(at, directive)) return false;
        switch (directive.conversion) {
        case 's': {
            const char* text = va_arg(arguments, const char*);
            out.append(text != nullptr ? text : "(null)");
            break;
        }
        case 'd':
            if (directive.length == 'L') {
                appendWhole(out, va_arg(arguments, long long), directive);
            } else {
                appendWhole(out, va_arg(arguments, int), directive);
            }
            break;
        case 'u':
            appendWhole(out, va_arg(arguments, std::size_t), directive);
            break;
        case 'f': {
            int precision = directive.precision;
            if (precision == -2) precision = va_arg(arguments, int);
            appendDecimal(out, va_arg(arguments, double), precision);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

void appendSlow(std::string& out, const char* format, va_list arguments) {
    // Nearly every piece is short: formatted once into the stack, then
    // appended; only a longer one is measured and formatted again.
    char piece[512];
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(piece, sizeof piece, format, arguments);
    if (length > 0 && static_cast<std::size_t>(length) < sizeof piece) {
        out.append(piece, static_cast<std::size_t>(length));
    } else if (length > 0) {
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&out[start], static_cast<std::size_t>(length) + 1, format, again);
        out.resize(start + static_cast<std::size_t>(length));
    }
    va_end(again);
}

}  // namespace

void appendFormat(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const std::size_t start = out.size();
    if (!appendFast(out, format, arguments)) {
        out.resize(start);
        appendSlow(out, format, again);
    }
    va_end(again);
    va_end(arguments);
}

}  // namespace replay
