#include "trader/signal_memory.h"

#include "frame/caller_memory.h"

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

bool lineRemoved(int32_t* memory, int32_t record) {
    if (memory == nullptr || record < 0 || record >= TL_TR_RECORDS) return false;
    // The first int of every (record, kind) pair the memory keeps.
    static constexpr int32_t kPairs[] = {
        TL_TRADER_LAST_TREND + TL_LAST_TREND_BUY,      TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL,
        TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON,  TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_OFF,
        TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_ON, TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF};
    const CallerBytes cells(memory);
    for (const int32_t pair : kPairs) {
        const int32_t named = cells.intElement(pair + TL_LAST_TREND_RECORD);
        if (named == record) {
            cells.setIntElement(pair + TL_LAST_TREND_RECORD, -1);
            cells.setIntElement(pair + TL_LAST_TREND_KIND, -1);
        } else if (named > record) {
            cells.setIntElement(pair + TL_LAST_TREND_RECORD, named - 1);
        }
    }
    return true;
}

}  // namespace tradelib
