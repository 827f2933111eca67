#include "filters/filter_cache.h"

#include <cstddef>

#include "frame/raw_memory.h"
#include "records/filter_records.h"

namespace tradelib {

namespace {

// The list holds BUY flag on, BUY flag off, SELL flag on, SELL flag off.
std::ptrdiff_t listPair(int32_t entry, int32_t flag) { return 4 * entry + 2 * flagSlot(flag); }

void copyPair(const int32_t* from, std::ptrdiff_t fromAt, int32_t* to, std::ptrdiff_t toAt) {
    storeInt32At(to, toAt, loadInt32At(from, fromAt));
    storeInt32At(to, toAt + 1, loadInt32At(from, fromAt + 1));
}

}  // namespace

void saveFilterCacheTrendLine(int32_t* list, OrderCmd orderCmd, int32_t flag, const int32_t* lastTrend) {
    const int32_t entry = cmdIndex(orderCmd);
    if (entry < 0) return;
    constexpr int32_t kNoPair[2] = {-1, -1};
    if (lastTrend == nullptr) {
        copyPair(kNoPair, 0, list, listPair(entry, flag));
    } else {
        copyPair(lastTrend, 2 * entry, list, listPair(entry, flag));
    }
}

void loadFilterCacheTrendLine(const int32_t* list, OrderCmd orderCmd, int32_t flag, int32_t* lastTrend) {
    const int32_t entry = cmdIndex(orderCmd);
    if (entry < 0 || lastTrend == nullptr) return;
    copyPair(list, listPair(entry, flag), lastTrend, 2 * entry);
}

}  // namespace tradelib
