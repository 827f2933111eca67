#include "replay/mt4_time.h"

#include <cstdio>

namespace replay {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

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

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<int64_t>(era) * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

CivilDate civilFromDays(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CivilDate{year, month, day};
}

int64_t floorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

std::optional<int64_t> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '.' || text[7] != '.') return std::nullopt;
    const std::string_view yearText = text.substr(0, 4), monthText = text.substr(5, 2), dayText = text.substr(8, 2);
    if (!isDigits(yearText) || !isDigits(monthText) || !isDigits(dayText)) return std::nullopt;
    const int year = digitsValue(yearText), month = digitsValue(monthText), day = digitsValue(dayText);
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return daysFromCivil(year, month, day) * kSecondsPerDay;
}

std::optional<int64_t> parseClock(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    const std::string_view hourText = text.substr(0, 2), minuteText = text.substr(3, 2);
    if (!isDigits(hourText) || !isDigits(minuteText)) return std::nullopt;
    const int hour = digitsValue(hourText), minute = digitsValue(minuteText);
    if (hour > 23 || minute > 59) return std::nullopt;
    return static_cast<int64_t>(hour) * 3600 + minute * 60;
}

std::string formatDate(int64_t seconds) {
    const CivilDate date = civilFromDays(floorDiv(seconds, kSecondsPerDay));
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

int weekday(int64_t seconds) {
    // 1970-01-01 was a Thursday.
    const int64_t days = floorDiv(seconds, kSecondsPerDay);
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

}  // namespace replay
