#include "replay/order_book.h"

#include <stdexcept>

namespace replay {

namespace {

constexpr int32_t kSet = 0;
constexpr int32_t kTextElements = 4096;

}  // namespace

OrderBook::OrderBook(const LibraryApi& api, const std::string& symbol)
    : api_(api),
      symbol_(symbol),
      table_(TL_ORDER_SET_BYTES, 0),
      stats_(TL_STATS_BYTES, 0),
      symbols_(TL_ORDER_SET_SLOTS, MqlString{0, nullptr}) {
    api_.initArrays(kSet, stats_.data());
}

bool OrderBook::book(int32_t cmd, int32_t ticket, double lots, double open, double stopLoss, double takeProfit,
                     int32_t openTime) {
    const int32_t position = api_.insertIndexOfTck(kSet, stats_.data(), table_.data(), ticket, 1);
    if (api_.insertOrderAt(kSet, stats_.data(), symbols_.data(), table_.data(), position, 0, cmd, ticket, lots, open, 0.0,
                           stopLoss, takeProfit, 0.0, openTime, 0, ticket, lots) != 1) {
        return false;
    }
    // The element now at the order's slot is the caller's to fill.
    symbols_[static_cast<std::size_t>(position)] = MqlString{static_cast<int32_t>(symbol_.size()), symbol_.data()};
    api_.updateArrayIndexes(kSet, stats_.data(), table_.data(), 0);
    return true;
}

int32_t OrderBook::slotOf(int32_t ticket) const {
    const int32_t slot = api_.indexOfTck(kSet, stats_.data(), table_.data(), ticket, 0, 1);
    if (slot < 0) throw std::logic_error("ticket " + std::to_string(ticket) + " is not in the book");
    return slot;
}

void OrderBook::remove(int32_t ticket) {
    api_.removeOrderAt(kSet, stats_.data(), symbols_.data(), table_.data(), slotOf(ticket));
    api_.updateArrayIndexes(kSet, stats_.data(), table_.data(), 0);
}

void OrderBook::reduce(int32_t ticket, double lots) {
    const int32_t slot = slotOf(ticket);
    const double remaining = api_._NormalizeDouble(api_.getOrderLots(kSet, table_.data(), slot) - lots, 2);
    api_.setOrderLots(kSet, table_.data(), slot, remaining);
    api_.addOrdersLots(kSet, stats_.data(), api_.getOrderCmd(kSet, table_.data(), slot), -lots);
}

void OrderBook::setStopLoss(int32_t ticket, double value) { api_.setOrderSL(kSet, table_.data(), slotOf(ticket), value); }

void OrderBook::setTakeProfit(int32_t ticket, double value) {
    api_.setOrderTP(kSet, table_.data(), slotOf(ticket), value);
}

void OrderBook::setCoverIndex(int32_t ticket, int32_t level) {
    api_.setOrderCoverIdx(kSet, table_.data(), slotOf(ticket), level);
}

OpenOrder OrderBook::at(int32_t slot) const {
    const unsigned char* table = table_.data();
    return OpenOrder{api_.getOrderTck(kSet, table, slot),       api_.getOrderCmd(kSet, table, slot),
                     api_.getOrderLots(kSet, table, slot),      api_.getOrderLotsStart(kSet, table, slot),
                     api_.getOrderOpen(kSet, table, slot),      api_.getOrderSL(kSet, table, slot),
                     api_.getOrderTP(kSet, table, slot),        api_.getOrderOpenTime(kSet, table, slot),
                     api_.getOrderCoverIdx(kSet, table, slot)};
}

std::vector<OpenOrder> OrderBook::orders() const {
    std::vector<OpenOrder> orders;
    const int32_t count = api_.getOrdersCountAll(kSet, stats_.data());
    for (int32_t slot = 0; slot < count; ++slot) orders.push_back(at(slot));
    return orders;
}

std::optional<OpenOrder> OrderBook::find(int32_t ticket) const {
    const int32_t slot = api_.indexOfTck(kSet, stats_.data(), table_.data(), ticket, 0, 1);
    if (slot < 0) return std::nullopt;
    return at(slot);
}

int32_t OrderBook::count(int32_t cmd) const { return api_.getOrdersCount(kSet, stats_.data(), cmd); }

std::string OrderBook::listing() const {
    std::vector<int32_t> text(kTextElements, 0);
    api_._printArrays(kSet, stats_.data(), symbols_.data(), table_.data(), TL_OP_ALL, 0, text.data(), kTextElements, 0);
    return api_.intBufferToString(text.data());
}

std::string OrderBook::riskReward(int32_t cmd) const {
    std::vector<int32_t> text(kTextElements, 0);
    api_.resetIntBuffer(text.data());
    api_.getOrderInfo(kSet, stats_.data(), table_.data(), text.data(), kTextElements, cmd);
    return api_.intBufferToString(text.data());
}

}  // namespace replay
