// The values a sweep gives one setting: a range FROM:TO:STEP (100:500:50 is
// 100, 150, ..., 500), a list A,B,C, or a single value. Range values are
// counted exactly in decimals, so 0.1:0.5:0.1 gives 0.1, 0.2, 0.3, 0.4 and
// 0.5, each written with the most decimals the range is written with.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_RANGE_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_RANGE_H

#include <optional>
#include <string>
#include <vector>

namespace replay {

// The most values one setting may take in a sweep.
inline constexpr std::size_t kMostRangeValues = 100000;

// The values of `range`, in order, as setting texts; nullopt with `why` set
// when it does not read (a step of 0, TO below FROM, an empty list item).
std::optional<std::vector<std::string>> rangeValues(const std::string& range, std::string& why);

}  // namespace replay

#endif
