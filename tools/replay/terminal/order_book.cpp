#include "replay/terminal/order_book.h"

#include <algorithm>
#include <stdexcept>

namespace replay {

namespace {

constexpr int32_t kListingInts = 4096;

}  // namespace

OrderBook::OrderBook(const LibraryApi& api, const std::string& symbol)
    : api_(api),
      symbol_(symbol),
      table_(TL_ORDER_SET_BYTES, 0),
      stats_(TL_STATS_BYTES, 0),
      symbols_(TL_ORDER_SET_SLOTS, MqlString{0, nullptr}) {
    api_.initArrays(kOrderSet, stats_.data());
}

void OrderBook::nameSymbol(int32_t ticket) {
    const int32_t slot = api_.indexOfTck(kOrderSet, stats_.data(), table_.data(), ticket, 0, 1);
    if (slot < 0) throw std::logic_error("ticket " + std::to_string(ticket) + " is not in the book");
    symbols_[static_cast<std::size_t>(slot)] = MqlString{static_cast<int32_t>(symbol_.size()), symbol_.data()};
}

bool OrderBook::holds(int32_t ticket) const {
    return api_.indexOfTck(kOrderSet, stats_.data(), table_.data(), ticket, 0, 1) >= 0;
}

void OrderBook::clear() {
    std::fill(table_.begin(), table_.end(), 0);
    std::fill(stats_.begin(), stats_.end(), 0);
    std::fill(symbols_.begin(), symbols_.end(), MqlString{0, nullptr});
    api_.initArrays(kOrderSet, stats_.data());
}

std::string OrderBook::listing() const {
    std::vector<int32_t> text(kListingInts, 0);
    api_._printArrays(kOrderSet, stats_.data(), symbols_.data(), table_.data(), TL_OP_ALL, 0, text.data(), kListingInts,
                      0);
    return api_.intBufferToString(text.data());
}

std::string OrderBook::riskReward(int32_t cmd) const {
    std::vector<int32_t> text(kListingInts, 0);
    api_.resetIntBuffer(text.data());
    api_.getOrderInfo(kOrderSet, stats_.data(), table_.data(), text.data(), kListingInts, cmd);
    return api_.intBufferToString(text.data());
}

}  // namespace replay
