#include "orders/order_stats.h"

namespace tradelib {

namespace {

constexpr OrderCmd kSides[] = {kOpBuy, kOpSell};

}  // namespace

void resetOrderIndexes(const OrderSetStats& stats) {
    for (OrderCmd side : kSides) {
        stats.set<StatsField::IndexFirst>(side, -1);
        stats.set<StatsField::IndexLast>(side, -1);
        stats.set<StatsField::IndexLimit>(side, -1);
        stats.set<StatsField::IndexStop>(side, -1);
    }
}

void resetOrderStats(const OrderSetStats& stats) {
    stats.setCountAll(0);
    for (OrderCmd side : kSides) {
        stats.set<StatsField::Count>(side, 0);
        stats.set<StatsField::Lots>(side, 0.0);
        stats.set<StatsField::LotsStart>(side, 0.0);
    }
    resetOrderIndexes(stats);
}

void copyOrderStats(const ConstOrderSetStats& from, const OrderSetStats& to) {
    to.bytes().copyFrom(from.bytes(), kStatsBytes);
}

bool orderStatsEqual(const ConstOrderSetStats& first, const ConstOrderSetStats& second) {
    for (OrderCmd side : kSides) {
#define TL_STATS_FIELD_EQUAL(name, type, buy, sell) \
    if (!(first.get<StatsField::name>(side) == second.get<StatsField::name>(side))) return false;
        TL_ORDER_STATS_FIELDS(TL_STATS_FIELD_EQUAL)
#undef TL_STATS_FIELD_EQUAL
    }
    return true;
}

}  // namespace tradelib
