// Exports of rounding, comparison and the time functions.
#include "tradelib.h"

#include "frame/caller_memory.h"
#include "market/calendar.h"
#include "market/numeric.h"

using namespace tradelib;

namespace {

// Minute arithmetic wraps like the terminal's 32-bit integers instead of overflowing.
int32_t minutes(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

TL_API double TL_CALL _NormalizeDouble(double value, int32_t digits) { return normalizeDouble(value, digits); }

TL_API int32_t TL_CALL dCompare(double a, double b, int32_t digits) { return compareAtDigits(a, b, digits); }

TL_API void TL_CALL timeToTM(int32_t time, int32_t* calendar) {
    if (calendar == nullptr) return;
    const CalendarFields fields = breakDownTime(time);
    const CallerBytes record(calendar);
    record.setIntElement(TL_TM_SEC, fields.second);
    record.setIntElement(TL_TM_MIN, fields.minute);
    record.setIntElement(TL_TM_HOUR, fields.hour);
    record.setIntElement(TL_TM_MDAY, fields.monthDay);
    record.setIntElement(TL_TM_MON, fields.month);
    record.setIntElement(TL_TM_YEAR, fields.year1900);
    record.setIntElement(TL_TM_WDAY, fields.weekDay);
    record.setIntElement(TL_TM_YDAY, fields.yearDay);
    record.setIntElement(TL_TM_ISDST, fields.daylight);
}

TL_API int32_t TL_CALL calcWeekOpenMin(int32_t weekMinute, int32_t mondayMinute) {
    if (mondayMinute >= 0) return minutes(int64_t{1440} + mondayMinute);
    return weekMinute >= 0 ? weekMinute : 0;
}

TL_API int32_t TL_CALL calcWeekCloseMin(int32_t fridayMinute) { return fridayMinute >= 0 ? minutes(int64_t{7200} + fridayMinute) : 10080; }

TL_API int32_t TL_CALL calcDayOpenMin(int32_t hour, int32_t minute) {
    if (hour < 0) return 0;
    return minutes(int64_t{60} * hour + (minute < 0 ? 0 : minute));
}

TL_API int32_t TL_CALL calcDayCloseMin(int32_t hour, int32_t minute) {
    if (hour < 0) return 1440;
    return minutes(int64_t{60} * hour + (minute < 0 ? 60 : minute));
}

TL_API int32_t TL_CALL getBarTime(int32_t time, int32_t period) { return barOpenTime(time, period); }

