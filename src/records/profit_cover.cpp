#include "records/profit_cover.h"

#include "market/numeric.h"
#include "market/prices.h"

namespace tradelib {

int32_t reachedProfitCoverLevel(const MarketInfoRow& market, OrderCmd cmd, const ProfitCoverRow& plan, int32_t levelCount,
                                int32_t currentLevel, double openPrice, double price) {
    // Without a side every distance comparison is even, which would count
    // every level as reached.
    if (cmdSide(cmd) == CmdSide::None) return currentLevel;
    const int64_t last = int64_t{levelCount} - 1;
    for (int64_t level = int64_t{currentLevel} + 1; level <= last; ++level) {
        const double distance = plan.distance(static_cast<int32_t>(level));
        const int32_t reached = price == 0.0 ? compareCloseDistance(market, cmd, openPrice, distance)
                                             : compareDistance(market, cmd, price, openPrice, distance);
        if (reached < 0) return static_cast<int32_t>(level - 1);
    }
    return static_cast<int32_t>(last);
}

double lotsToClose(double percent, double lotsStart, double lotsNow) {
    const double share = !(percent > 0.0) ? 0.0 : percent >= 100.0 ? 100.0 : percent;
    const double target = lotsStart * share / 100.0;
    double remaining = target - (lotsStart - lotsNow);
    if (!(remaining > 0.0)) remaining = 0.0;
    return normalizeDouble(lotsNow > remaining ? remaining : lotsNow, 2);
}

double profitCoverCloseLots(const ProfitCoverRow& plan, int32_t level, double lotsStart, double lotsNow) {
    double percent = 0.0;
    for (int64_t k = 0; k <= level; ++k) percent += plan.closePercent(static_cast<int32_t>(k));
    return lotsToClose(percent, lotsStart, lotsNow);
}

}  // namespace tradelib
