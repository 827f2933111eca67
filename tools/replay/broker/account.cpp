#include "replay/broker/account.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "replay/results/money.h"

namespace replay {

Account::Account(const Settings& settings)
    : deposit_(settings.deposit),
      pointValue_(settings.pointValue()),
      perPrice_(settings.tickValue <= 0.0 && settings.symbol.size() >= 6 &&
                settings.symbol.compare(0, 3, settings.currency) == 0 &&
                settings.symbol.compare(3, 3, settings.currency) != 0),
      commission_(settings.commission),
      balance_(settings.deposit),
      peak_(settings.deposit) {
    drawdowns_.lowestEquity = deposit_;
}

double Account::profit(double points, double lots, double price) const {
    const double value = perPrice_ && price > 0.0 ? pointValue_ / price : pointValue_;
    const double gross = cents(points * value * lots);
    // Money in cents rounds to itself: without a commission there is nothing to take off.
    if (commission_ == 0.0) return gross;
    return cents(gross - cents(commission_ * lots));
}

void Account::book(TradeRow& row) {
    row.profit = profit(row.points, row.lots, row.closePrice);
    balance_ = cents(balance_ + row.profit);
    row.balance = balance_;
}

double Account::mark(double floating) {
    if (marked_ && balance_ == markedBalance_ && floating == markedFloating_) return markedEquity_;
    const double equity = cents(balance_ + floating);
    peak_ = std::max(peak_, equity);
    // The peak is never below the deposit, which is above 0.
    const double fall = cents(peak_ - equity);
    const double percent = fall / peak_ * 100.0;
    if (fall > drawdowns_.maximal) {
        drawdowns_.maximal = fall;
        drawdowns_.maximalPercent = percent;
    }
    if (percent > drawdowns_.relativePercent) {
        drawdowns_.relativePercent = percent;
        drawdowns_.relative = fall;
    }
    if (equity < drawdowns_.lowestEquity) {
        drawdowns_.lowestEquity = equity;
        drawdowns_.absolute = cents(std::max(0.0, deposit_ - equity));
    }
    marked_ = true;
    markedBalance_ = balance_;
    markedFloating_ = floating;
    markedEquity_ = equity;
    return equity;
}

}  // namespace replay
