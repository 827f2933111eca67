// The account a replay's orders are booked on: what a close makes in money,
// the balance it leaves, and the equity tick by tick with its drawdowns.
//
// A close of `lots` that moved `points` in the order's favour makes
//     profit = cents(points * pointValue * lots) - cents(commission * lots)
// in the account currency, with pointValue the money one point of one lot
// is worth (Settings::pointValue) and the commission charged per lot for the
// round turn, all of it with the close. When no tick value is set and the
// account's currency is the symbol's base currency, not its quote currency
// (USDJPY on a USD account), a point of one lot is worth pointValue / price
// in the account currency at the closing price, as the terminal converts it.
// Each close is rounded to cents, as a
// broker books it, and the balance is the deposit plus those profits. An
// open order counts in the equity with what closing it at the current
// closing price would make, its commission included, so that the equity
// after the last close is the balance.
#ifndef TRADELIB_REPLAY_BROKER_ACCOUNT_H
#define TRADELIB_REPLAY_BROKER_ACCOUNT_H

#include "replay/inputs/settings.h"
#include "replay/results/replay_result.h"

namespace replay {

class Account {
public:
    explicit Account(const Settings& settings);

    // What closing `lots` that moved `points` in the order's favour at
    // `price` makes.
    double profit(double points, double lots, double price) const;

    // Books the close `row` (its points and lots): fills in its profit and
    // the balance after it.
    void book(TradeRow& row);

    // The equity: the balance and `floating`, the open orders' profit. Each
    // one is a sample of the drawdowns.
    double mark(double floating);

    double deposit() const { return deposit_; }
    double balance() const { return balance_; }
    const Drawdowns& drawdowns() const { return drawdowns_; }

private:
    double deposit_;
    double pointValue_;
    bool perPrice_;  // a point's value is pointValue_ / price
    double commission_;
    double balance_;
    double peak_;  // the highest equity so far, the deposit at first
    Drawdowns drawdowns_;
    // The last mark: the same balance and open profit give the same equity
    // and change no drawdown, so most ticks without open orders cost nothing.
    bool marked_ = false;
    double markedBalance_ = 0.0;
    double markedFloating_ = 0.0;
    double markedEquity_ = 0.0;
};

}  // namespace replay

#endif
