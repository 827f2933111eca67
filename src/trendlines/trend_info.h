// Readable descriptions of what the trend lines will do, and a compact
// snapshot that tells cheaply whether that has changed.
#ifndef TRADELIB_TRENDLINES_TREND_INFO_H
#define TRADELIB_TRENDLINES_TREND_INFO_H

#include <cstdint>

#include "commands/order_cmd.h"
#include "frame/text_builder.h"
#include "tradelib.h"
#include "trendlines/trend_table.h"

namespace tradelib {

// The symbol and the used part of the trend-line table.
struct TrendLineSet {
    int32_t symbolIndex;
    const double* markets;
    ConstTrendLineTable table;
    int32_t count;
};

// Appends to `text`, for an order command, one line per line that opens, adds
// to, reverses into or closes such an order (at most kTrendInfoRows - 1, as
// many as the snapshot lists), then the nearest stop-loss and furthest
// take-profit.
void appendTrendLineInfo(TextBuilder& text, const TrendLineSet& lines, ConstTrendLineStrings strings, OrderCmd orderCmd);

// Appends to `text` every line that carries commands, from the highest record
// down, with all its commands and parameters.
void appendTrendLineInfoRaw(TextBuilder& text, const TrendLineSet& lines, ConstTrendLineStrings strings);

// Rows of the snapshot: up to TL_TR_INFO_ROWS of TL_TR_INFO_ROW cells (kind
// and record as raw 32-bit integers, then level, second value, stop-loss and
// take-profit).
inline constexpr int32_t kTrendInfoRows = TL_TR_INFO_ROWS;

// Brings the snapshot in `rows` and `*rowCount` up to date for an order
// command; returns whether anything in it changed.
bool updateTrendLineInfoSnapshot(const TrendLineSet& lines, OrderCmd orderCmd, void* rows, int32_t* rowCount);

}  // namespace tradelib

#endif
