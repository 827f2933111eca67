// Calendar and trading-hours arithmetic on MetaTrader 4 datetimes: signed
// 32-bit seconds since 1970-01-01 00:00 of the trade server's clock, with no
// time zone applied anywhere.
#ifndef TRADELIB_MARKET_CALENDAR_H
#define TRADELIB_MARKET_CALENDAR_H

#include <cstdint>

namespace tradelib {

// The calendar record as the Expert Advisor's TL_TM_FIELDS-element integer array holds it.
struct CalendarFields {
    int32_t second;     // 0-59
    int32_t minute;     // 0-59
    int32_t hour;       // 0-23
    int32_t monthDay;   // 1-31
    int32_t month;      // 1-12
    int32_t year1900;   // years since 1900
    int32_t weekDay;    // 0 = Sunday
    int32_t yearDay;    // 0-365
    int32_t daylight;   // always 0
};

// Breaks a time down with the library's civil calendar (market/civil_date.h),
// not the runtime's, so that every target gives the same fields, times before
// 1970 included.
CalendarFields breakDownTime(int32_t time);

// Writes the fields of `time` into the caller's TL_TM_FIELDS ints at their
// TL_TM_* elements; a null record is left alone.
void storeCalendarRecord(int32_t time, int32_t* record);

// The trading hours in minutes, from the Expert Advisor's optional settings:
// a negative hour or minute is not set. The arithmetic wraps like the
// terminal's 32-bit integers instead of overflowing.
//
// The minute of the week trading opens: Monday's `mondayMinute` when set,
// else `weekMinute` when set, else 0.
int32_t weekOpenMinute(int32_t weekMinute, int32_t mondayMinute);
// The minute of the week trading closes: Friday's `fridayMinute` when set,
// else the end of the week.
int32_t weekCloseMinute(int32_t fridayMinute);
// The minute of the day trading opens: `hour`:`minute` (minute 0 when not
// set), 0 when the hour is not set.
int32_t dayOpenMinute(int32_t hour, int32_t minute);
// The minute of the day trading closes: `hour`:`minute` (the end of the hour
// when the minute is not set), the end of the day when the hour is not set.
int32_t dayCloseMinute(int32_t hour, int32_t minute);

// Opening time of the bar of `period` minutes that contains `time`, on
// unsigned 32-bit values. A period whose length in seconds is 0 (period 0, or
// one that wraps around) has no bars: the time comes back unchanged.
int32_t barOpenTime(int32_t time, int32_t period);

}  // namespace tradelib

#endif
