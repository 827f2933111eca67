#include "records/filter_records.h"

#include <algorithm>

namespace tradelib {

bool filterActive(int32_t value, int32_t filterType, int32_t flag) {
    if (flag != 0) {
        if (filterType == 2 || filterType == -2) return true;
        if (filterType == 1 || filterType == -1) return value == 0;
        return false;
    }
    if (filterType == -1 || filterType == -2) return value > 0;
    return false;
}

bool foldFilterOutcome(int32_t& state, int32_t value, int32_t flag) {
    if (flag != 0) {
        // Flag on: every outcome must pass; the smallest one decides.
        if (state == -1) state = 1;
        state = std::min(state, value);
        return state > 0;
    }
    // Flag off: any outcome blocks; the largest one decides.
    state = std::max(state, value);
    return state == 0;
}

}  // namespace tradelib
