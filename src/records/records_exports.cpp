// Exports of the profit-cover plan, the filter records and the strategy codes.
#include "tradelib.h"

#include "frame/caller_string.h"
#include "frame/caller_memory.h"
#include "market/market_info.h"
#include "records/filter_records.h"
#include "records/profit_cover.h"
#include "records/strategy_codes.h"

using namespace tradelib;

namespace {

constexpr int32_t boolResult(bool value) { return value ? 1 : 0; }

}  // namespace

// ---- Profit cover

TL_API int32_t TL_CALL getProfitCoverDistance(int32_t symbolIndex, const int32_t* table, int32_t level) {
    return ProfitCoverRow(table, symbolIndex).distance(level);
}
TL_API int32_t TL_CALL getProfitCoverSLsize(int32_t symbolIndex, const int32_t* table, int32_t level) {
    return ProfitCoverRow(table, symbolIndex).stopLossSize(level);
}
TL_API int32_t TL_CALL getProfitCoverTPsize(int32_t symbolIndex, const int32_t* table, int32_t level) {
    return ProfitCoverRow(table, symbolIndex).takeProfitSize(level);
}
TL_API int32_t TL_CALL getProfitCoverClosePercent(int32_t symbolIndex, const int32_t* table, int32_t level) {
    return ProfitCoverRow(table, symbolIndex).closePercent(level);
}
TL_API int32_t TL_CALL getProfitCoverIndex(int32_t symbolIndex, int32_t cmd, const double* markets, const int32_t* table,
                                           int32_t levelCount, int32_t currentLevel, double openPrice, double price) {
    return reachedProfitCoverLevel(MarketInfoRow(markets, symbolIndex), cmd, ProfitCoverRow(table, symbolIndex), levelCount,
                                   currentLevel, openPrice, price);
}
TL_API double TL_CALL getProfitCoverCloseLots(int32_t symbolIndex, const int32_t* table, int32_t level, double lotsStart,
                                              double lotsNow) {
    return profitCoverCloseLots(ProfitCoverRow(table, symbolIndex), level, lotsStart, lotsNow);
}
TL_API double TL_CALL getLotsToClose(double percent, double lotsStart, double lotsNow) {
    return lotsToClose(percent, lotsStart, lotsNow);
}

// ---- Filter flags

TL_API int32_t TL_CALL isFilterActive(int32_t value, int32_t filterType, int32_t flag) {
    return boolResult(filterActive(value, filterType, flag));
}
TL_API int32_t TL_CALL updateFiltered(int32_t* state, int32_t value, int32_t flag) {
    const CallerBytes stored(state);
    int32_t combined = stored.intElement(0);
    const bool passes = foldFilterOutcome(combined, value, flag);
    stored.setIntElement(0, combined);
    return boolResult(passes);
}

// ---- Filter results and filter cache: one rule for both. A command without a
// direction entry reads and writes nothing and gets the neutral result.

namespace {

template <typename Entry, typename Storage>
int32_t entryTimeChanged(Storage* storage, int32_t cmd, int32_t flag, int32_t time) {
    const auto entry = Entry::of(storage, cmd);
    return entry ? boolResult(replaceTime(*entry, flag, time)) : 0;
}
template <typename Entry, typename Storage>
int32_t entryTime(Storage* storage, int32_t cmd, int32_t flag) {
    const auto entry = Entry::of(storage, cmd);
    return entry ? entry->time(flag) : 0;
}
template <typename Entry, typename Storage>
void setEntryTime(Storage* storage, int32_t cmd, int32_t flag, int32_t time) {
    if (const auto entry = Entry::of(storage, cmd)) entry->setTime(flag, time);
}
template <typename Entry, typename Storage>
int32_t entryValue(Storage* storage, int32_t cmd, int32_t flag) {
    const auto entry = Entry::of(storage, cmd);
    return entry ? entry->value(flag) : -1;
}
template <typename Entry, typename Storage>
void setEntryValue(Storage* storage, int32_t cmd, int32_t flag, int32_t value) {
    if (const auto entry = Entry::of(storage, cmd)) entry->setValue(flag, value);
}

}  // namespace

TL_API int32_t TL_CALL isFilterResultTimeChanged(void* records, int32_t cmd, int32_t flag, int32_t time) {
    return entryTimeChanged<FilterResultRecord>(records, cmd, flag, time);
}
TL_API int32_t TL_CALL getFilterResultTime(const void* records, int32_t cmd, int32_t flag) {
    return entryTime<ConstFilterResultRecord>(records, cmd, flag);
}
TL_API void TL_CALL setFilterResultTime(void* records, int32_t cmd, int32_t flag, int32_t time) {
    setEntryTime<FilterResultRecord>(records, cmd, flag, time);
}
TL_API int32_t TL_CALL getFilterResultValue(const void* records, int32_t cmd, int32_t flag) {
    return entryValue<ConstFilterResultRecord>(records, cmd, flag);
}
TL_API void TL_CALL setFilterResultValue(void* records, int32_t cmd, int32_t flag, int32_t value) {
    setEntryValue<FilterResultRecord>(records, cmd, flag, value);
}
TL_API int32_t TL_CALL getFilterResultStartType(const void* records, int32_t cmd) {
    const auto record = ConstFilterResultRecord::of(records, cmd);
    return record ? record->startType() : -1;
}
TL_API double TL_CALL getFilterResultStartOpen(const void* records, int32_t cmd) {
    const auto record = ConstFilterResultRecord::of(records, cmd);
    return record ? record->startOpen() : 0.0;
}
TL_API double TL_CALL getFilterResultStartSL(const void* records, int32_t cmd) {
    const auto record = ConstFilterResultRecord::of(records, cmd);
    return record ? record->startStopLoss() : 0.0;
}
TL_API double TL_CALL getFilterResultStartTP(const void* records, int32_t cmd) {
    const auto record = ConstFilterResultRecord::of(records, cmd);
    return record ? record->startTakeProfit() : 0.0;
}
TL_API double TL_CALL getFilterResultStartTP2(const void* records, int32_t cmd) {
    const auto record = ConstFilterResultRecord::of(records, cmd);
    return record ? record->startTakeProfit2() : 0.0;
}

TL_API int32_t TL_CALL isFilterCacheTimeChanged(int32_t* cache, int32_t cmd, int32_t flag, int32_t time) {
    return entryTimeChanged<FilterCacheEntry>(cache, cmd, flag, time);
}
TL_API int32_t TL_CALL getFilterCacheTime(const int32_t* cache, int32_t cmd, int32_t flag) {
    return entryTime<ConstFilterCacheEntry>(cache, cmd, flag);
}
TL_API void TL_CALL setFilterCacheTime(int32_t* cache, int32_t cmd, int32_t flag, int32_t time) {
    setEntryTime<FilterCacheEntry>(cache, cmd, flag, time);
}
TL_API int32_t TL_CALL getFilterCacheValue(const int32_t* cache, int32_t cmd, int32_t flag) {
    return entryValue<ConstFilterCacheEntry>(cache, cmd, flag);
}
TL_API void TL_CALL setFilterCacheValue(int32_t* cache, int32_t cmd, int32_t flag, int32_t value) {
    setEntryValue<FilterCacheEntry>(cache, cmd, flag, value);
}

// ---- Indicator buffers

TL_API double TL_CALL getInd(const double* buffers, int32_t indicator, int32_t element) {
    return ConstIndicatorRow(buffers, indicator).at(element);
}
TL_API void TL_CALL setInd(double* buffers, int32_t indicator, int32_t element, double value) {
    IndicatorRow(buffers, indicator).set(element, value);
}
TL_API void TL_CALL indShift(double* buffers, int32_t indicator) { IndicatorRow(buffers, indicator).shift(); }

// ---- Strategy codes and magic numbers

TL_API int32_t TL_CALL getStrategyCode(const char* name) { return strategyCode(callerText(name)); }
TL_API const char* TL_CALL getStrategyStr(int32_t code) { return strategyName(code); }
TL_API int32_t TL_CALL isMagicCompensate(int32_t magic, int32_t otherMagic) { return boolResult(magic == otherMagic); }
