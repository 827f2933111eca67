#include "trader/signal_memory.h"

namespace tradelib {

namespace {

int32_t* filterCache(int32_t* memory) { return memory + TL_TRADER_FILTER_CACHE; }

}  // namespace

bool outcomeUnclear(int32_t error) { return error == 2 || error == 6 || error == 128; }

void spendSideSignals(int32_t* memory, int32_t cmd) {
    for (const int32_t flag : {kCloseSlFlag, kEntryFlag}) {
        setFilterCacheValue(filterCache(memory), cmd, flag, 0);
        _TR_saveFilterCacheTrendlineLst(memory + TL_TRADER_TREND_CACHE, cmd, flag, nullptr);
    }
}

void markOpenUnclear(int32_t* memory, int32_t cmd) {
    setFilterCacheValue(filterCache(memory), cmd, kEntryFlag, TL_TRADER_UNCLEAR_OPEN);
}

bool openUnclear(const int32_t* memory, int32_t cmd) {
    return getFilterCacheValue(memory + TL_TRADER_FILTER_CACHE, cmd, kEntryFlag) == TL_TRADER_UNCLEAR_OPEN;
}

void restoreEntrySignal(int32_t* memory, int32_t cmd) { setFilterCacheValue(filterCache(memory), cmd, kEntryFlag, 1); }

}  // namespace tradelib
