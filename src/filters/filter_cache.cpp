#include "filters/filter_cache.h"

#include <cstddef>

#include "filters/filter_frame.h"
#include "frame/caller_memory.h"
#include "records/filter_records.h"
#include "tradelib.h"

namespace tradelib {

namespace {

// The list pair of a direction entry (BUY 0, SELL 1) and a flag.
std::ptrdiff_t listPair(int32_t entry, int32_t flag) {
    static constexpr std::ptrdiff_t kPairs[2][2] = {{TL_TREND_CACHE_BUY_ON, TL_TREND_CACHE_BUY_OFF},
                                                    {TL_TREND_CACHE_SELL_ON, TL_TREND_CACHE_SELL_OFF}};
    return kPairs[entry][flagSlot(flag)];
}

// A pair is (record index, command kind) in both arrays.
static_assert(TL_LAST_TREND_RECORD == 0 && TL_LAST_TREND_KIND == 1);
void copyPair(const int32_t* from, std::ptrdiff_t fromAt, int32_t* to, std::ptrdiff_t toAt) {
    const ConstCallerBytes source(from);
    const CallerBytes target(to);
    target.setIntElement(toAt, source.intElement(fromAt));
    target.setIntElement(toAt + 1, source.intElement(fromAt + 1));
}

}  // namespace

void saveFilterCacheTrendLine(int32_t* list, OrderCmd orderCmd, int32_t flag, const int32_t* lastTrend) {
    const std::ptrdiff_t pair = lastTrendPairStart(orderCmd);
    if (pair < 0) return;
    constexpr int32_t kNoPair[2] = {-1, -1};
    if (lastTrend == nullptr) {
        copyPair(kNoPair, 0, list, listPair(cmdIndex(orderCmd), flag));
    } else {
        copyPair(lastTrend, pair, list, listPair(cmdIndex(orderCmd), flag));
    }
}

void loadFilterCacheTrendLine(const int32_t* list, OrderCmd orderCmd, int32_t flag, int32_t* lastTrend) {
    const std::ptrdiff_t pair = lastTrendPairStart(orderCmd);
    if (pair < 0 || lastTrend == nullptr) return;
    copyPair(list, listPair(cmdIndex(orderCmd), flag), lastTrend, pair);
}

}  // namespace tradelib
