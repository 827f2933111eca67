// The heat map of a sweep: the ranking figure of its passes over the values
// of two varied settings, as an SVG. A cell shows the best pass with its two
// values (the best of several when further settings or histories vary),
// coloured from the worst figure of the map (red) through yellow to the best
// (green); a cell whose passes all failed is grey, one that no pass has (of a
// sampled grid) is left empty.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_HEAT_MAP_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_HEAT_MAP_H

#include <string>

#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_table.h"

namespace replay {

// The map of `table`'s rows, ranked by `description.order`, over the first
// two varied settings: columns the values of the first, rows those of the
// second. Empty when fewer than two settings vary.
std::string heatMapSvg(const SweepDescription& description, const SweepTable& table);

// The colour of a share from 0 (worst) to 1 (best), as "#rrggbb".
std::string heatColour(double share);

}  // namespace replay

#endif
