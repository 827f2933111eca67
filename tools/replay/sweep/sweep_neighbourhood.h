// How a pass stands among its neighbours on the grid: a setting that is
// best only where its neighbours are far worse has likely fitted noise.
//
// A pass's neighbours are the passes of the same history whose settings
// differ from its own in one varied setting by one step of that setting's
// values (the next value up or down). Its neighbourhood figure
// (net_profit_neighbourhood) is the mean total net profit of the pass and
// those neighbours that ran; a pass is marked isolated ("yes") when its net
// profit is above 0 and its neighbours' mean lies below half of it. A failed
// pass has neither. The figure ranks as any other (--sort
// net_profit_neighbourhood), highest first.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_NEIGHBOURHOOD_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_NEIGHBOURHOOD_H

#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_table.h"

namespace replay {

inline constexpr const char* kNeighbourhoodColumn = "net_profit_neighbourhood";
inline constexpr const char* kIsolatedColumn = "isolated";

// Fills (or refills, over every row the table holds) the two columns,
// which stand before "error".
void addNeighbourhood(SweepTable& table, const SweepDescription& description);

}  // namespace replay

#endif
