// sweep.html: a sweep's results as one page that opens offline (every style
// and script inline, every request refused): what was varied and how the
// passes are ranked, the heat map of the ranking figure when two or more
// settings vary, the best pass with a link to its full replay, and the
// table of the passes in rank order, which a click on a column's heading
// sorts by that column (again: the other way round).
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_PAGE_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_PAGE_H

#include <string>

#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_table.h"

namespace replay {

// The most rows the page's table shows (the best ones); sweep.csv holds all.
inline constexpr std::size_t kMostPageRows = 10000;

// The page of the ranked `table`.
std::string renderSweepPage(const SweepDescription& description, const SweepTable& table);

}  // namespace replay

#endif
