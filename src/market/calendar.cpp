#include "market/calendar.h"

#include "market/civil_date.h"

namespace tradelib {

CalendarFields breakDownTime(int32_t time) {
    const int64_t days = floorDiv(time, kSecondsPerDay);
    const int64_t secondOfDay = time - days * kSecondsPerDay;
    const CivilDate date = civilDate(days);

    CalendarFields fields{};
    fields.second = static_cast<int32_t>(secondOfDay % 60);
    fields.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    fields.hour = static_cast<int32_t>(secondOfDay / 3600);
    fields.monthDay = date.day;
    fields.month = date.month;
    fields.year1900 = date.year - 1900;
    fields.weekDay = date.weekDay;
    fields.yearDay = date.yearDay;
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
