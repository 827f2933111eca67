// The terminal's timeframes, the one list of them: what a setting may name,
// what a history file's name ends with (EURUSD60.csv), and the coarser bars
// the report gathers a history into.
#ifndef TRADELIB_REPLAY_INPUTS_TIMEFRAMES_H
#define TRADELIB_REPLAY_INPUTS_TIMEFRAMES_H

#include <cstdint>
#include <string_view>
#include <vector>

namespace replay {

struct Timeframe {
    const char* name;  // "M1" .. "MN1"
    int minutes;       // as the terminal numbers its history files
};

// Shortest first.
const std::vector<Timeframe>& timeframes();

// MN1's 43200 minutes name its files; its bars start on the first of each
// calendar month, not every 30 days.
bool isMonthly(const Timeframe& timeframe);

// The length of a bar of the timeframe named `name` in seconds (a month
// counts 30 days); 0 for a name that is no timeframe.
int64_t timeframeSeconds(std::string_view name);

}  // namespace replay

#endif
