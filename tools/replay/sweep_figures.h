// The figures of a pass: the keys and values of summary.json, as it writes
// them (numbers in its very text, strings without their JSON quotes).
#ifndef TRADELIB_REPLAY_SWEEP_FIGURES_H
#define TRADELIB_REPLAY_SWEEP_FIGURES_H

#include <string>
#include <vector>

namespace replay {

// The keys of summary.json, in its order.
const std::vector<std::string>& summaryKeys();

// Whether the figure of `key` is a number (not the symbol, a time or the
// currency).
bool isNumericFigure(const std::string& key);

// The values of a summary.json text, in the order of summaryKeys().
std::vector<std::string> summaryFigures(const std::string& json);

}  // namespace replay

#endif
