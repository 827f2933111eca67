#include "replay/command_levels.h"

#include <algorithm>

#include "frame/caller_memory.h"
#include "replay/market_row.h"
#include "replay/trend_table.h"

namespace replay {

CommandLevels::CommandLevels(const LibraryApi& api)
    : api_(api), probe_(2 * TL_TR_RECORD, 0.0), rows_(TL_TR_INFO_CELLS * TL_CELL_BYTES, 0) {}

double CommandLevels::level(const double* markets, const double* table, int32_t index, int32_t kind) {
    // Record 0 is the copy; record 1 stays empty, the end mark of a scan.
    std::fill(probe_.begin(), probe_.begin() + TL_TR_RECORD, 0.0);
    double* probe = probe_.data();
    api_.setTRProperties(probe, 0, api_.getTRType(table, index), 0.0, 0.0, 0.0, 0.0);
    api_.setTRPrice(probe, 0, 0, api_.getTRPrice(table, index, 0));
    api_.addTRCmd(probe, 0, kind);
    api_.setTRParam(probe, 0, kind, 0, api_.getTRParam(table, index, kind, 0));
    api_.setTRParam(probe, 0, kind, 1, api_.getTRParam(table, index, kind, 1));

    const double picked = api_._TR_getLimitForCmd(kSymbolIndex, markets, probe, -1, kind, 0.0);
    if (picked != 0.0) return picked;
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        int32_t rows = 0;
        api_._TR_getTrendlineInfoParams(kSymbolIndex, markets, probe, 1, cmd, rows_.data(), &rows);
        if (rows >= 2) {
            // The level of row 1, the first listed line.
            return tradelib::ConstCallerBytes(rows_.data()).doubleCell(TL_TR_INFO_ROW + TL_TR_INFO_LEVEL);
        }
    }
    return 0.0;
}

}  // namespace replay
