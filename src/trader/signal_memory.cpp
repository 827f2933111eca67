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


namespace {

std::ptrdiff_t retryEntry(int32_t slot) { return TL_TRADER_RETRIES + std::ptrdiff_t{slot} * TL_TRADER_RETRY_INTS; }

// The entry of the operation, -1 when none counts it.
int32_t findRetry(ConstCallerBytes cells, int32_t kind, int32_t key) {
    for (int32_t slot = 0; slot < TL_TRADER_RETRY_SLOTS; ++slot) {
        const std::ptrdiff_t at = retryEntry(slot);
        if (cells.intElement(at + TL_TRADER_RETRY_KIND) == kind && cells.intElement(at + TL_TRADER_RETRY_ORDER) == key) {
            return slot;
        }
    }
    return -1;
}

}  // namespace

int32_t operationKey(int32_t kind, int32_t cmd, int32_t ticket) { return kind == TL_ACTION_OPEN ? -1 - cmd : ticket; }

void startRetryBar(int32_t* memory, int32_t barTime) {
    const CallerBytes cells(memory);
    if (cells.intElement(TL_TRADER_RETRY_BAR) == barTime) return;
    cells.setIntElement(TL_TRADER_RETRY_BAR, barTime);
    for (int32_t i = 0; i < TL_TRADER_RETRY_SLOTS * TL_TRADER_RETRY_INTS; ++i) cells.setIntElement(TL_TRADER_RETRIES + i, 0);
}

bool retriesSpent(const int32_t* memory, int32_t kind, int32_t key) {
    const ConstCallerBytes cells(memory);
    const int32_t slot = findRetry(cells, kind, key);
    return slot >= 0 && cells.intElement(retryEntry(slot) + TL_TRADER_RETRY_COUNT) >= TL_TRADER_RETRIES_MAX;
}

int32_t countFailure(int32_t* memory, int32_t kind, int32_t key) {
    const CallerBytes cells(memory);
    int32_t slot = findRetry(cells, kind, key);
    if (slot < 0) {
        // A free entry, else the one with the fewest failures.
        slot = 0;
        for (int32_t s = 0; s < TL_TRADER_RETRY_SLOTS; ++s) {
            const int32_t count = cells.intElement(retryEntry(s) + TL_TRADER_RETRY_COUNT);
            if (cells.intElement(retryEntry(s) + TL_TRADER_RETRY_KIND) == 0) {
                slot = s;
                break;
            }
            if (count < cells.intElement(retryEntry(slot) + TL_TRADER_RETRY_COUNT)) slot = s;
        }
        cells.setIntElement(retryEntry(slot) + TL_TRADER_RETRY_ORDER, key);
        cells.setIntElement(retryEntry(slot) + TL_TRADER_RETRY_KIND, kind);
        cells.setIntElement(retryEntry(slot) + TL_TRADER_RETRY_COUNT, 0);
    }
    const std::ptrdiff_t count = retryEntry(slot) + TL_TRADER_RETRY_COUNT;
    const int32_t failures = cells.intElement(count) < INT32_MAX ? cells.intElement(count) + 1 : INT32_MAX;
    cells.setIntElement(count, failures);
    return failures;
}

void spendRetries(int32_t* memory, int32_t kind, int32_t key) {
    int32_t failures = countFailure(memory, kind, key);
    while (failures < TL_TRADER_RETRIES_MAX) failures = countFailure(memory, kind, key);
}

void forgetFailures(int32_t* memory, int32_t kind, int32_t key) {
    const CallerBytes cells(memory);
    const int32_t slot = findRetry(cells, kind, key);
    if (slot < 0) return;
    for (int32_t i = 0; i < TL_TRADER_RETRY_INTS; ++i) cells.setIntElement(retryEntry(slot) + i, 0);
}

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
