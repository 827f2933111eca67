// The results of a sweep as a table of texts, one row a pass, as sweep.csv
// holds it: the pass number, the history, the value of each varied setting,
// the figures of summary.json (numbers exactly as it writes them) and, for a
// pass that was refused, its error (and no figures).
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_TABLE_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_TABLE_H

#include <string>
#include <string_view>
#include <vector>

#include "replay/sweep/sweep_plan.h"
#include "replay/sweep/sweep_run.h"

namespace replay {

struct SweepTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The column of `name`; throws std::invalid_argument when there is none.
    std::size_t column(const std::string& name) const;
};

// The table of the results, in their order.
SweepTable resultTable(const SweepPlan& plan, const std::vector<PassResult>& results);

// Whether the row's pass was refused.
bool failedRow(const SweepTable& table, const std::vector<std::string>& row);

// Puts the rows in the order of `order` (see SweepOrder).
void rankRows(SweepTable& table, const SweepOrder& order);

// The table as CSV: a header row, then the rows; a cell holding a comma, a
// quote or a line break is quoted, its quotes doubled.
std::string tableCsv(const SweepTable& table);

// A table as tableCsv writes it; throws InputError naming `file` and the line
// of a row that does not read or has another number of cells than the header.
SweepTable readTableCsv(std::string_view text, const std::string& file);

}  // namespace replay

#endif
