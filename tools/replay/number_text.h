// Strict reading of numbers from input fields: the whole field must be the
// number, in the C locale, and it must be finite.
#ifndef TRADELIB_REPLAY_NUMBER_TEXT_H
#define TRADELIB_REPLAY_NUMBER_TEXT_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace replay {

// A decimal number such as "1.12525", "-3", "0.5" or "1e-5"; nothing else
// (no blanks, no sign "+", no "inf" or "nan").
std::optional<double> parseDecimal(std::string_view text);

// A whole number such as "10" or "-1" that fits 32 bits.
std::optional<int32_t> parseWhole(std::string_view text);

}  // namespace replay

#endif
