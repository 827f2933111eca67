// What a reported outcome does: a done action books, changes or removes its
// order and may cut its command out of the line; a failed one changes nothing.
#ifndef TRADELIB_TRADER_TRADER_REPORT_H
#define TRADELIB_TRADER_TRADER_REPORT_H

#include <cstdint>

#include "tradelib.h"

namespace tradelib {

struct ReportArgs {
    int32_t set;
    void* stats;
    MqlString* symbols;
    void* orders;
    const MqlString* strings;
    double* table;
    const double* settings;
    int32_t* memory;
    const double* actions;
    int32_t actionRows;
    int32_t row;
    bool done;
    int32_t ticket;
    double price;
    double lots;
    int32_t time;
    int32_t error;
    int32_t* textOut;
    int32_t textOutSize;
    int32_t* info;
    int32_t infoSize;
};

// One of TL_REPORT_*.
int32_t traderReport(const ReportArgs& args);

// Takes `ticket` out of the book; false when it is not booked.
bool forgetOrder(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket);

}  // namespace tradelib

#endif
