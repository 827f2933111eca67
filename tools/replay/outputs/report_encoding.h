// How the report packs runs of whole numbers into strings of letters, which
// a page decodes faster and reads in a third of the room of a JSON array.
//
// A packed number is zigzag coded (integer_coding.h) and written in base 32,
// least significant digit first, one character a digit: a digit with more
// digits after it is one of "ghijklmnopqrstuvwxyz0123456789-_", the last one
// one of "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef" (0 is "A", -1 "B", 1 "C", 16 "gB").
#ifndef TRADELIB_REPLAY_OUTPUTS_REPORT_ENCODING_H
#define TRADELIB_REPLAY_OUTPUTS_REPORT_ENCODING_H

#include <cstdint>
#include <string>

namespace replay {

void appendPacked(std::string& out, int64_t value);

}  // namespace replay

#endif
