#ifndef TRADELIB_FRAME_WHOLE_NUMBER_H
#define TRADELIB_FRAME_WHOLE_NUMBER_H

#include <cstdint>

namespace tradelib {

// A whole number held in a double (Digits, a stop level, a record's type or
// command set), truncated towards zero. A NaN or a value outside the int32
// range gives INT32_MIN, as the processor's own conversion does, instead of
// undefined behaviour.
constexpr int32_t truncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace tradelib

#endif
