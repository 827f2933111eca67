// The level of one command of one line at the current bar, priced by the
// library, for the chart. The line's record is copied, with that command
// alone, into a probe table of its own, which the library's level pickers
// (_TR_getLimitForCmd for stop-loss, take-profit, profit stop-loss, stop and
// limit commands) and its line snapshot (_TR_getTrendlineInfoParams for
// start, add, reversal, stop and close commands) then price.
#ifndef TRADELIB_REPLAY_COMMAND_LEVELS_H
#define TRADELIB_REPLAY_COMMAND_LEVELS_H

#include <cstdint>
#include <vector>

#include "replay/library_api.h"

namespace replay {

class CommandLevels {
public:
    explicit CommandLevels(const LibraryApi& api);

    // The level of `kind` on record `index` of `table` at shift 0; 0 when
    // the library prices none.
    double level(const double* markets, const double* table, int32_t index, int32_t kind);

private:
    const LibraryApi& api_;
    std::vector<double> probe_;
    std::vector<unsigned char> rows_;
};

}  // namespace replay

#endif
