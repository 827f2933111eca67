#include "replay/number_text.h"

#include <charconv>
#include <cmath>

namespace replay {

std::optional<double> parseDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would take "inf", "nan" and hexadecimal forms; a price is
    // written with digits only.
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
        if (!allowed) return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int32_t> parseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace replay
