#include "replay/sweep/sweep_range.h"

#include <algorithm>
#include <cstdint>

#include "replay/base/plain_text.h"

namespace replay {

namespace {

// Large enough for any setting, small enough that differences of two fit.
constexpr int64_t kLargestUnits = 100000000000000000;  // 10^17

// A decimal written as [-]DIGITS[.DIGITS], as a whole number of units of
// 10^-decimals.
struct Decimal {
    int64_t units = 0;
    int decimals = 0;
};

std::optional<Decimal> readDecimal(std::string_view text) {
    Decimal decimal;
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    bool digits = false, point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        if (decimal.units >= kLargestUnits / 10 || decimal.decimals >= 9) return std::nullopt;
        decimal.units = decimal.units * 10 + (c - '0');
        digits = true;
        if (point) ++decimal.decimals;
    }
    if (!digits) return std::nullopt;
    if (negative) decimal.units = -decimal.units;
    return decimal;
}

std::optional<int64_t> scaled(const Decimal& decimal, int decimals) {
    int64_t units = decimal.units;
    for (int d = decimal.decimals; d < decimals; ++d) {
        if (units >= kLargestUnits / 10 || units <= -kLargestUnits / 10) return std::nullopt;
        units *= 10;
    }
    return units;
}

std::string decimalText(int64_t units, int decimals) {
    std::string text;
    int64_t scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    const int64_t magnitude = units < 0 ? -units : units;
    appendFormat(text, "%s%lld", units < 0 ? "-" : "", static_cast<long long>(magnitude / scale));
    if (decimals > 0) appendFormat(text, ".%0*lld", decimals, static_cast<long long>(magnitude % scale));
    return text;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(trimBlanks(std::string_view(text).substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::optional<std::vector<std::string>> rangeValues(const std::string& range, std::string& why) {
    if (range.find(',') != std::string::npos) {
        std::vector<std::string> items = split(range, ',');
        for (const std::string& item : items) {
            if (item.empty()) {
                why = "a list needs a value between every two commas";
                return std::nullopt;
            }
        }
        if (items.size() > kMostRangeValues) {
            why = "more than " + std::to_string(kMostRangeValues) + " values";
            return std::nullopt;
        }
        return items;
    }
    const std::vector<std::string> parts = split(range, ':');
    std::optional<Decimal> from, to, step;
    if (parts.size() == 3) {
        from = readDecimal(parts[0]);
        to = readDecimal(parts[1]);
        step = readDecimal(parts[2]);
    }
    // Anything else is one value, which the setting reads as it reads --set.
    if (!from || !to || !step) {
        if (trimBlanks(range).empty()) {
            why = "no value";
            return std::nullopt;
        }
        return std::vector<std::string>{std::string(trimBlanks(range))};
    }
    const int decimals = std::max({from->decimals, to->decimals, step->decimals});
    const std::optional<int64_t> start = scaled(*from, decimals), end = scaled(*to, decimals),
                                 stride = scaled(*step, decimals);
    if (!start || !end || !stride) {
        why = "too many digits";
        return std::nullopt;
    }
    const int64_t first = *start, last = *end, increment = *stride;
    if (increment <= 0) {
        why = "the step must be above 0";
        return std::nullopt;
    }
    if (last < first) {
        why = "the range ends below its start";
        return std::nullopt;
    }
    if (static_cast<uint64_t>(last - first) / static_cast<uint64_t>(increment) >= kMostRangeValues) {
        why = "more than " + std::to_string(kMostRangeValues) + " values";
        return std::nullopt;
    }
    std::vector<std::string> values;
    for (int64_t units = first; units <= last; units += increment) values.push_back(decimalText(units, decimals));
    return values;
}

}  // namespace replay
