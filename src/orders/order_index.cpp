#include "orders/order_index.h"

#include "commands/order_cmd.h"

namespace tradelib {

int32_t findTicket(const ConstOrderSetStats& stats, const ConstOrderTable& table, int32_t tck, bool exact) {
    const auto ticketAt = [&](int32_t slot) { return table.slot(slot).intField(static_cast<int32_t>(OrderField::Tck)); };
    return sortedSearch(ticketAt, stats.lastOrderSlot(), tck, exact);
}

namespace {

// The earliest and latest market order of one side met so far.
struct MarketOrderSpan {
    uint32_t earliestTime = 0xFFFFFFFFu;
    uint32_t latestTime = 0;
    int32_t first = -1;
    int32_t last = -1;

    void visit(int32_t slot, uint32_t openTime) {
        if (openTime < earliestTime) {
            earliestTime = openTime;
            first = slot;
        }
        if (openTime > latestTime) {
            latestTime = openTime;
            last = slot;
        }
    }
};

}  // namespace

void updateOrderIndexes(const OrderSetStats& stats, const ConstOrderTable& table) {
    resetOrderIndexes(stats);
    MarketOrderSpan buy;
    MarketOrderSpan sell;
    for (int32_t slot = stats.lastOrderSlot(); slot >= 0; --slot) {
        const ConstOrderSlot order = table.slot(slot);
        const auto openTime = static_cast<uint32_t>(order.get<OrderField::OpenTime>());
        const OrderCmd cmd = order.get<OrderField::Cmd>();
        switch (cmd) {
            case kOpBuy:
                buy.visit(slot, openTime);
                break;
            case kOpSell:
                sell.visit(slot, openTime);
                break;
            case kOpBuyLimit:
            case kOpSellLimit:
                stats.set<StatsField::IndexLimit>(cmd, slot);
                break;
            case kOpBuyStop:
            case kOpSellStop:
                stats.set<StatsField::IndexStop>(cmd, slot);
                break;
            default:
                break;
        }
    }
    stats.set<StatsField::IndexFirst>(kOpBuy, buy.first);
    stats.set<StatsField::IndexLast>(kOpBuy, buy.last);
    stats.set<StatsField::IndexFirst>(kOpSell, sell.first);
    stats.set<StatsField::IndexLast>(kOpSell, sell.last);
}

}  // namespace tradelib
