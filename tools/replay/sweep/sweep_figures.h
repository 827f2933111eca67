// The figures a sweep shows of each pass: the summary's (summary.json's keys
// and values, numbers in the very text the summary writes, names and times
// without quotes).
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_FIGURES_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_FIGURES_H

#include <string>
#include <vector>

#include "replay/results/summary.h"

namespace replay {

// The keys of summary.json, in its order.
const std::vector<std::string>& summaryKeys();

// Whether the figure of `key` is a number (not the symbol, a time or the
// currency).
bool isNumericFigure(const std::string& key);

// The values of the figures, in the order of summaryKeys().
std::vector<std::string> figureValues(const std::vector<SummaryFigure>& figures);

}  // namespace replay

#endif
