// Which bars a report carries, within a budget that keeps the page a few
// megabytes for any length of history: the coarse levels of the bar pyramid
// whole, as many of them, from the coarsest down, as the budget for whole
// levels holds; of each finer level, windows around the orders, the orders
// that moved the account most first, until that level's budget is spent.
// A short history is carried whole at every level.
#ifndef TRADELIB_REPLAY_OUTPUTS_REPORT_DETAIL_H
#define TRADELIB_REPLAY_OUTPUTS_REPORT_DETAIL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/base/spill_list.h"
#include "replay/outputs/bar_pyramid.h"

namespace replay {

struct DetailBudget {
    std::size_t wholeBars = 100000;  // bars of the levels carried whole, together
    std::size_t windowBars = 20000;  // bars of the windows of each finer level
    std::size_t margin = 48;         // bars of a window before an order opens and after it closes
    std::size_t longest = 480;       // bars a window spans at most; a longer order gets one at each end
};

// An order's life in history bars; the larger its weight, the sooner it gets
// its windows. Of equal weights the lower `order` (the ticket) goes first,
// then the one earlier in the list.
struct OrderSpan {
    std::size_t openBar;
    std::size_t closeBar;
    double weight;
    int64_t order = 0;
};

// Bars `first` to `last` of a level.
struct BarRange {
    std::size_t first;
    std::size_t last;
};

// For each level of `pyramid`, the ranges of its bars the report carries, in
// order and apart from one another; the coarsest level is always whole. The
// orders are taken heaviest first, a batch of the next heaviest at a time, so
// that however many there are only a batch is held in memory.
std::vector<std::vector<BarRange>> detailRanges(const BarPyramid& pyramid, const SpillList<OrderSpan>& orders,
                                                const DetailBudget& budget);

}  // namespace replay

#endif
