// The trader's decision on one tick: which filters run, and which orders to
// open, modify, close or partly close, written as action rows.
#ifndef TRADELIB_TRADER_TRADER_TICK_H
#define TRADELIB_TRADER_TRADER_TICK_H

#include <cstdint>
#include <string>

#include "tradelib.h"

namespace tradelib {

struct TickArgs {
    const void* rates;
    int32_t barCount;
    bool newBar;
    int32_t symbolIndex;
    const double* markets;
    const MqlString* strings;
    const double* table;
    int32_t count;
    int32_t set;
    const void* stats;
    const void* orders;
    const double* settings;
    int32_t* memory;
    double* actions;
    int32_t actionRows;
    int32_t* info;
    int32_t infoSize;
    int32_t* debug;
    int32_t debugSize;
};

// The rows written, or -1 when the settings are refused.
int32_t traderTick(const TickArgs& args);

// The name of record `record` of the caller's trend-line strings, empty when
// there are none.
std::string lineNameOf(const MqlString* strings, int32_t record);

}  // namespace tradelib

#endif
