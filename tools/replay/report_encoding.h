// How the report's numbers and texts travel inside its page: JSON text that
// may stand inside a <script> element, and runs of whole numbers packed into
// strings of letters, which a page decodes faster and reads in a third of
// the room of a JSON array.
//
// A packed number is zigzag coded (0, -1, 1, -2, ... as 0, 1, 2, 3, ...) and
// written in base 32, least significant digit first, one character a digit:
// a digit with more digits after it is one of "ghijklmnopqrstuvwxyz0123456789-_",
// the last one one of "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef" (0 is "A", -1 "B", 1 "C",
// 16 "gB").
#ifndef TRADELIB_REPLAY_REPORT_ENCODING_H
#define TRADELIB_REPLAY_REPORT_ENCODING_H

#include <cstdint>
#include <string>
#include <string_view>

namespace replay {

void appendPacked(std::string& out, int64_t value);

// `text` as a JSON string, quotes included; '<', '>' and '&' are escaped
// too, so that no "</script>" or "<!--" can end the element it stands in.
void appendJsonString(std::string& out, std::string_view text);

// A JSON number for a finite double, in the shortest form that reads back
// as the same value ("0.1", "1e-05").
void appendJsonNumber(std::string& out, double value);

// JSON text with '<', '>' and '&' escaped, which in JSON can occur only
// inside strings, where the escapes mean the same characters.
std::string scriptSafeJson(std::string_view json);

}  // namespace replay

#endif
