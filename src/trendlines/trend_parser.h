// Reading the command words and their distances out of a line description.
#ifndef TRADELIB_TRENDLINES_TREND_PARSER_H
#define TRADELIB_TRENDLINES_TREND_PARSER_H

#include <cstdint>

#include "trendlines/trend_command.h"
#include "trendlines/trend_table.h"

namespace tradelib {

struct TrendParseRequest {
    int32_t index;   // row of the strings and record of the table
    int32_t factor;  // points per unit of a distance written in the text
    int32_t kind;    // one kind, or a negative value (TL_TR_ALL_KINDS) for all of them
    bool remove;     // cut the commands out of the text instead of recording them
};

struct TextBufferRef {
    int32_t* buffer;
    int32_t count;
};

// Finds the command words of a row's description, case-insensitively.
//  - Add mode records each kind found (its first occurrence) in the record:
//    its bit, its distance times the factor and its second value as the kind
//    treats it, with the kind's defaults for values not written.
//  - Remove mode clears each kind's bit and cuts every occurrence, with its
//    numbers, out of the text; the shortened text, in the caller's letter
//    case, goes to `textOut`, and one debug line per cut to `debug`.
// With all kinds asked for, the record's command set is cleared first. The
// debug buffer is emptied on every call. Command words are stepped over by
// their length from `lengths`. Returns whether any handled word was found.
bool parseTrendLineParams(ConstTrendLineStrings strings, TrendLineTable table, const TrendParseRequest& request,
                          TextBufferRef debug, TextBufferRef textOut, const TrendCommandLengths& lengths);

}  // namespace tradelib

#endif
