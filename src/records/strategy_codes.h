// The strategy table for magic numbers: 14 names, each with a code that has
// only its top 8 bits set.
#ifndef TRADELIB_RECORDS_STRATEGY_CODES_H
#define TRADELIB_RECORDS_STRATEGY_CODES_H

#include <cstdint>
#include <string_view>

namespace tradelib {

// The code of any name that is not in the table (also the last row's code).
inline constexpr int32_t kUnknownStrategyCode = 0x08000000;

// The code of the first row whose name equals `name` with A-Z and a-z taken
// as equal; kUnknownStrategyCode when none does.
int32_t strategyCode(std::string_view name);

// The table's name of `code`, or "INVALID!".
const char* strategyName(int32_t code);

}  // namespace tradelib

#endif
