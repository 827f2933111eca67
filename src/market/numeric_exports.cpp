// Exports of rounding, comparison and the time functions.
#include "tradelib.h"

#include "market/calendar.h"
#include "market/numeric.h"

using namespace tradelib;

TL_API double TL_CALL _NormalizeDouble(double value, int32_t digits) { return normalizeDouble(value, digits); }

TL_API int32_t TL_CALL dCompare(double a, double b, int32_t digits) { return compareAtDigits(a, b, digits); }

TL_API void TL_CALL timeToTM(int32_t time, int32_t* calendar) { storeCalendarRecord(time, calendar); }

TL_API int32_t TL_CALL calcWeekOpenMin(int32_t weekMinute, int32_t mondayMinute) {
    return weekOpenMinute(weekMinute, mondayMinute);
}
TL_API int32_t TL_CALL calcWeekCloseMin(int32_t fridayMinute) { return weekCloseMinute(fridayMinute); }
TL_API int32_t TL_CALL calcDayOpenMin(int32_t hour, int32_t minute) { return dayOpenMinute(hour, minute); }
TL_API int32_t TL_CALL calcDayCloseMin(int32_t hour, int32_t minute) { return dayCloseMinute(hour, minute); }

TL_API int32_t TL_CALL getBarTime(int32_t time, int32_t period) { return barOpenTime(time, period); }

