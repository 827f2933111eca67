#include "replay/stop_rules.h"

namespace replay {

std::optional<StopFill> stopFill(const LibraryApi& api, const OpenOrder& order, double closingPrice, bool barOpen,
                                 int32_t digits) {
    const int32_t direction = api.getCmdDirection(order.cmd);
    if (order.stopLoss != 0.0 && api.dCompare(closingPrice, order.stopLoss, digits) * direction <= 0) {
        return StopFill{"stopLoss", barOpen ? closingPrice : order.stopLoss};
    }
    if (order.takeProfit != 0.0 && api.dCompare(closingPrice, order.takeProfit, digits) * direction >= 0) {
        return StopFill{"takeProfit", barOpen ? closingPrice : order.takeProfit};
    }
    return std::nullopt;
}

}  // namespace replay
