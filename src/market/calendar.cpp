#include "market/calendar.h"

namespace tradelib {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Floor division, so that times before the epoch fall on the day before.
constexpr int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

constexpr bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

CalendarFields breakDownTime(int32_t time) {
    const int64_t days = floorDiv(time, kSecondsPerDay);
    const int64_t secondOfDay = time - days * kSecondsPerDay;

    // Days since 1970-01-01 to a civil date, counting in 400-year eras that
    // start on 1 March so that the leap day ends each year.
    const int64_t shifted = days + 719468;
    const int64_t era = floorDiv(shifted, 146097);
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfMarchYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfMarchYear + 2) / 153;
    const int64_t monthDay = dayOfMarchYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    static constexpr int32_t kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t yearDay = kDaysBeforeMonth[month - 1] + monthDay - 1 + ((month > 2 && isLeapYear(year)) ? 1 : 0);

    // 1970-01-01 was a Thursday.
    int64_t weekDay = (days + 4) % 7;
    if (weekDay < 0) weekDay += 7;

    CalendarFields fields{};
    fields.second = static_cast<int32_t>(secondOfDay % 60);
    fields.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    fields.hour = static_cast<int32_t>(secondOfDay / 3600);
    fields.monthDay = static_cast<int32_t>(monthDay);
    fields.month = static_cast<int32_t>(month);
    fields.year1900 = static_cast<int32_t>(year - 1900);
    fields.weekDay = static_cast<int32_t>(weekDay);
    fields.yearDay = static_cast<int32_t>(yearDay);
    fields.daylight = 0;
    return fields;
}

int32_t barOpenTime(int32_t time, int32_t period) {
    const auto moment = static_cast<uint32_t>(time);
    const uint32_t length = static_cast<uint32_t>(period) * 60u;
    if (length == 0) return time;
    return static_cast<int32_t>(moment - moment % length);
}

}  // namespace tradelib
