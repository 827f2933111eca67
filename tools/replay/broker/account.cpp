#include "replay/broker/account.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "replay/inputs/symbol_contract.h"
#include "replay/results/money.h"
#include "tradelib.h"

namespace replay {

namespace {

int64_t dayOf(int64_t time) { return time >= 0 ? time / 86400 : (time - 86399) / 86400; }

// Whether a lot is contract size units of the account's currency: an FX
// pair (or a symbol the name does not tell) whose margin currency is the
// account's. A CFD's lot is units of the instrument, whatever its currency.
bool lotInAccountCurrency(const Settings& settings) {
    const std::optional<SymbolContract> byName = symbolContract(settings.symbol);
    if (byName && byName->kind != SymbolClass::kForex) return false;
    const std::string margin = !settings.marginCurrency.empty() ? settings.marginCurrency
                               : byName                          ? byName->marginCurrency
                                                                 : "";
    return margin == settings.currency;
}

}  // namespace

int rolloverNights(int64_t from, int64_t to, int32_t tripleDay) {
    int nights = 0;
    for (int64_t day = dayOf(from); day < dayOf(to); ++day) {
        // 1970.01.01 was a Thursday.
        const int32_t weekday = static_cast<int32_t>(((day + 4) % 7 + 7) % 7);
        if (weekday == 0 || weekday == 6) continue;
        nights += weekday == tripleDay ? 3 : 1;
    }
    return nights;
}

Account::Account(const Settings& settings)
    : settings_(settings),
      rate_(settings),
      deposit_(settings.deposit),
      pointValue_(settings.pointValue()),
      commission_(settings.commissionPerSide ? 2.0 * settings.commission : settings.commission),
      marginInAccount_(lotInAccountCurrency(settings)),
      balance_(settings.deposit),
      drawdowns_(settings.deposit) {}

double Account::pointValue(double price, int64_t time) const { return rate_.convert(pointValue_, price, time); }

double Account::profit(double points, double lots, double price, int64_t time) const {
    const double gross = cents(points * pointValue(price, time) * lots);
    // Money in cents rounds to itself: without a commission there is nothing to take off.
    if (commission_ == 0.0) return gross;
    return cents(gross - cents(commission_ * lots));
}

void Account::book(TradeRow& row, double swap) {
    row.profit = profit(row.points, row.lots, row.closePrice, row.closeTime);
    if (swap != 0.0) row.profit = cents(row.profit + swap);
    balance_ = cents(balance_ + row.profit);
    row.balance = balance_;
    costs_.commission = cents(costs_.commission + cents(commission_ * row.lots));
    costs_.swap = cents(costs_.swap - swap);
    const double spread = cents(settings_.spread * pointValue(row.closePrice, row.closeTime) * row.lots);
    costs_.spread = cents(costs_.spread + spread);
}

double Account::margin(double lots, double price, int64_t time) const {
    if (settings_.marginPerLot > 0.0) return lots * settings_.marginPerLot;
    if (marginInAccount_) return lots * settings_.contractSize / settings_.leverage;
    return lots * price * pointValue(price, time) / settings_.point / settings_.leverage;
}

double Account::swap(int32_t cmd, double lots, int nights, double price, int64_t time) const {
    const double perLot = cmd == TL_OP_BUY ? settings_.swapLong : settings_.swapShort;
    if (perLot == 0.0 || nights == 0) return 0.0;
    const double money = settings_.swapInMoney ? perLot : perLot * pointValue(price, time);
    return cents(money * lots * nights);
}

double Account::mark(double floating) {
    if (marked_ && balance_ == markedBalance_ && floating == markedFloating_) return markedEquity_;
    const double equity = cents(balance_ + floating);
    drawdowns_.mark(equity);
    marked_ = true;
    markedBalance_ = balance_;
    markedFloating_ = floating;
    markedEquity_ = equity;
    return equity;
}

}  // namespace replay
