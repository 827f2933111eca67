// Civil dates of the proleptic Gregorian calendar, on C++20's calendar types:
// days counted from 1970-01-01, exact before 1970 as after it, for every day
// a signed or unsigned 32-bit count of seconds reaches. Header-only, so that
// the library's calendar and the replay, which links none of the library,
// share one implementation.
#ifndef TRADELIB_MARKET_CIVIL_DATE_H
#define TRADELIB_MARKET_CIVIL_DATE_H

#include <chrono>
#include <cstdint>
#include <optional>

namespace tradelib {

inline constexpr int64_t kSecondsPerDay = 86400;

// Floor division, so that times before the epoch fall on the day before.
constexpr int64_t floorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

struct CivilDate {
    int32_t year;
    int32_t month;    // 1-12
    int32_t day;      // 1-31
    int32_t weekDay;  // 0 = Sunday
    int32_t yearDay;  // 0-365
};

// The date `dayCount` days after 1970-01-01 (before it for a negative count).
constexpr CivilDate civilDate(int64_t dayCount) {
    using namespace std::chrono;
    const sys_days date{days{dayCount}};
    const year_month_day calendar{date};
    const sys_days newYear{calendar.year() / January / 1};
    return CivilDate{static_cast<int32_t>(static_cast<int>(calendar.year())),
                     static_cast<int32_t>(static_cast<unsigned>(calendar.month())),
                     static_cast<int32_t>(static_cast<unsigned>(calendar.day())),
                     static_cast<int32_t>(weekday{date}.c_encoding()), static_cast<int32_t>((date - newYear).count())};
}

// Days from 1970-01-01 to a date; nothing for a date that does not exist.
constexpr std::optional<int64_t> daysFromCivil(int32_t year, int32_t month, int32_t day) {
    using namespace std::chrono;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                              std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count();
}

}  // namespace tradelib

#endif
