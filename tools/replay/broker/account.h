// The account a replay's orders are booked on: what a close makes in money,
// the balance it leaves, the margin the open orders take, the swaps and
// commissions and spreads they cost, and the equity tick by tick with its
// drawdowns.
//
// A close of `lots` that moved `points` in the order's favour makes
//     profit = cents(points * pointValue * lots) - cents(commission * lots) + swap
// in the account currency, with pointValue the money one point of one lot
// is worth (Settings::pointValue, in the profit currency unless a tick value
// gives it in the account's, converted by ProfitRate), the commission per
// lot for the round turn (twice the setting when it is charged a side), all
// of it with the close, and swap the part of the order's swap that goes
// with the lots closed. Each close is rounded to cents, as a broker books
// it, and the balance is the deposit plus those profits. An open order
// counts in the equity with what closing it at the current closing price
// would make, its commission and swap included, so that the equity after
// the last close is the balance.
//
// The margin of `lots` is margin_per_lot a lot when it is set, else
// lots * contract size / leverage when the margin currency is the
// account's (EURUSD on a EUR account, USDJPY on a USD account), else the
// contract's worth at the price in the account currency over the leverage:
// lots * price * pointValue / point / leverage (for EURUSD on USD,
// lots * 100000 * price / leverage).
#ifndef TRADELIB_REPLAY_BROKER_ACCOUNT_H
#define TRADELIB_REPLAY_BROKER_ACCOUNT_H

#include <cstdint>

#include "replay/broker/profit_rate.h"
#include "replay/inputs/settings.h"
#include "replay/results/drawdown_tracker.h"
#include "replay/results/replay_result.h"

namespace replay {

// The nights a swap is charged for from a bar at `from` to one at `to`
// (times in seconds, the rollover at midnight): one a weekday night, three
// the night after `tripleDay` (0 Sunday to 6 Saturday), none after a
// Saturday or a Sunday.
int rolloverNights(int64_t from, int64_t to, int32_t tripleDay);

class Account {
public:
    explicit Account(const Settings& settings);

    // The money in the account currency one point of one lot is worth at
    // the symbol's `price` at `time`.
    double pointValue(double price, int64_t time) const;

    // What closing `lots` that moved `points` in the order's favour at
    // `price` makes, its commission taken off, its swap not counted.
    double profit(double points, double lots, double price, int64_t time = 0) const;

    // Books the close `row` (its points and lots) with `swap`, the swap of
    // the lots it closes: fills in its profit and the balance after it, and
    // counts its costs.
    void book(TradeRow& row, double swap = 0.0);

    // The margin `lots` take at `price`, in the account currency.
    double margin(double lots, double price, int64_t time) const;

    // The swap of `lots` of an order of `cmd` for `nights` at `price`, in
    // cents (negative: paid).
    double swap(int32_t cmd, double lots, int nights, double price, int64_t time) const;

    // The equity: the balance and `floating`, the open orders' profit. Each
    // one is a sample of the drawdowns.
    double mark(double floating);

    double deposit() const { return deposit_; }
    double balance() const { return balance_; }
    const Drawdowns& drawdowns() const { return drawdowns_.drawdowns(); }
    // The costs the closes booked so far paid.
    const Costs& costs() const { return costs_; }

private:
    const Settings& settings_;
    ProfitRate rate_;
    double deposit_;
    double pointValue_;
    double commission_;  // a lot, for the round turn
    bool marginInAccount_;
    double balance_;
    DrawdownTracker drawdowns_;
    Costs costs_;
    // The last mark: the same balance and open profit give the same equity
    // and change no drawdown, so most ticks without open orders cost nothing.
    bool marked_ = false;
    double markedBalance_ = 0.0;
    double markedFloating_ = 0.0;
    double markedEquity_ = 0.0;
};

}  // namespace replay

#endif
