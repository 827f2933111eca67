#include "replay/inputs/mt4_time.h"

#include <cstdio>

#include "market/civil_date.h"

namespace replay {

namespace {

using tradelib::floorDiv;
using tradelib::kSecondsPerDay;

bool isDigits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int digitsValue(std::string_view text) {
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<int64_t> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '.' || text[7] != '.') return std::nullopt;
    const std::string_view yearText = text.substr(0, 4), monthText = text.substr(5, 2), dayText = text.substr(8, 2);
    if (!isDigits(yearText) || !isDigits(monthText) || !isDigits(dayText)) return std::nullopt;
    const int year = digitsValue(yearText), month = digitsValue(monthText), day = digitsValue(dayText);
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    const std::optional<int64_t> days = tradelib::daysFromCivil(year, month, day);
    if (!days) return std::nullopt;
    return *days * kSecondsPerDay;
}

std::optional<int64_t> parseClock(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const std::string_view hourText = text.substr(0, 2), minuteText = text.substr(3, 2);
    if (!isDigits(hourText) || !isDigits(minuteText)) return std::nullopt;
    const int hour = digitsValue(hourText), minute = digitsValue(minuteText);
    if (hour > 23 || minute > 59) return std::nullopt;
    return static_cast<int64_t>(hour) * 3600 + minute * 60;
}

std::optional<TimeSpan> parseDateOrMinute(std::string_view text) {
    const std::optional<int64_t> day = parseDate(text.substr(0, 10));
    if (!day) return std::nullopt;
    if (text.size() == 10) return TimeSpan{*day, *day + kSecondsPerDay - 1};
    if (text[10] != ' ') return std::nullopt;
    const std::optional<int64_t> clock = parseClock(text.substr(11));
    if (!clock) return std::nullopt;
    return TimeSpan{*day + *clock, *day + *clock + 59};
}

std::string formatDate(int64_t seconds) {
    const tradelib::CivilDate date = tradelib::civilDate(floorDiv(seconds, kSecondsPerDay));
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", date.year, date.month, date.day);
    return text;
}

std::string formatTime(int64_t seconds) {
    const int64_t inDay = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02d:%02d", static_cast<int>(inDay / 3600), static_cast<int>(inDay % 3600 / 60));
    return formatDate(seconds) + clock;
}

int weekday(int64_t seconds) { return tradelib::civilDate(floorDiv(seconds, kSecondsPerDay)).weekDay; }

}  // namespace replay
