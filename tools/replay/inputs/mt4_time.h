// MetaTrader 4 datetimes: seconds since 1970.01.01 00:00 of the trade
// server's clock (no time zone), written "YYYY.MM.DD HH:MM" as the terminal
// exports its history.
#ifndef TRADELIB_REPLAY_INPUTS_MT4_TIME_H
#define TRADELIB_REPLAY_INPUTS_MT4_TIME_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace replay {

// The dates a 32-bit datetime can hold in whole years.
inline constexpr int kFirstYear = 1970;
inline constexpr int kLastYear = 2037;

// "YYYY.MM.DD" as the seconds of its midnight; nullopt for another form, a
// date that does not exist, or a year outside kFirstYear..kLastYear.
std::optional<int64_t> parseDate(std::string_view text);

// "HH:MM" (00:00 to 23:59) as seconds after midnight.
std::optional<int64_t> parseClock(std::string_view text);

// The seconds a date or a minute covers, both ends included.
struct TimeSpan {
    int64_t first;
    int64_t last;
};

// "YYYY.MM.DD" as its whole day, or "YYYY.MM.DD HH:MM" as that minute.
std::optional<TimeSpan> parseDateOrMinute(std::string_view text);

// "YYYY.MM.DD HH:MM".
std::string formatTime(int64_t seconds);

// "YYYY.MM.DD".
std::string formatDate(int64_t seconds);

// 0 for Sunday .. 6 for Saturday.
int weekday(int64_t seconds);

}  // namespace replay

#endif
