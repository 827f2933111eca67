#include "market/calendar.h"

#include "frame/caller_memory.h"
#include "market/civil_date.h"
#include "tradelib.h"

namespace tradelib {

namespace {

constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kMinutesPerDay = 24 * kMinutesPerHour;
constexpr int64_t kMinutesPerWeek = 7 * kMinutesPerDay;
// A week of minutes starts on Sunday 00:00.
constexpr int64_t kMondayStart = 1 * kMinutesPerDay;
constexpr int64_t kFridayStart = 5 * kMinutesPerDay;

int32_t minutes(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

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

void storeCalendarRecord(int32_t time, int32_t* record) {
    if (record == nullptr) return;
    const CalendarFields fields = breakDownTime(time);
    const CallerBytes cells(record);
    cells.setIntElement(TL_TM_SEC, fields.second);
    cells.setIntElement(TL_TM_MIN, fields.minute);
    cells.setIntElement(TL_TM_HOUR, fields.hour);
    cells.setIntElement(TL_TM_MDAY, fields.monthDay);
    cells.setIntElement(TL_TM_MON, fields.month);
    cells.setIntElement(TL_TM_YEAR, fields.year1900);
    cells.setIntElement(TL_TM_WDAY, fields.weekDay);
    cells.setIntElement(TL_TM_YDAY, fields.yearDay);
    cells.setIntElement(TL_TM_ISDST, fields.daylight);
}

int32_t weekOpenMinute(int32_t weekMinute, int32_t mondayMinute) {
    if (mondayMinute >= 0) return minutes(kMondayStart + mondayMinute);
    return weekMinute >= 0 ? weekMinute : 0;
}

int32_t weekCloseMinute(int32_t fridayMinute) {
    return fridayMinute >= 0 ? minutes(kFridayStart + fridayMinute) : minutes(kMinutesPerWeek);
}

int32_t dayOpenMinute(int32_t hour, int32_t minute) {
    if (hour < 0) return 0;
    return minutes(kMinutesPerHour * hour + (minute < 0 ? 0 : minute));
}

int32_t dayCloseMinute(int32_t hour, int32_t minute) {
    if (hour < 0) return minutes(kMinutesPerDay);
    return minutes(kMinutesPerHour * hour + (minute < 0 ? kMinutesPerHour : minute));
}

int32_t barOpenTime(int32_t time, int32_t period) {
    const auto moment = static_cast<uint32_t>(time);
    const uint32_t length = static_cast<uint32_t>(period) * 60u;
    if (length == 0) return time;
    return static_cast<int32_t>(moment - moment % length);
}

}  // namespace tradelib
