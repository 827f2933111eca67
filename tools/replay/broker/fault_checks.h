// What must hold whatever the broker, the server and the user's hands do,
// checked on every tick of a replay with faults: the trader's book holds
// every order of the broker once it is reconciled, no signal opens twice, no
// request goes out identically more than three times on a bar, no
// profit-cover level or partial take-profit closes an order twice, the
// trader moves a stop loss only in the order's favour (the user may move it
// anywhere), and the balance is the deposit plus every close.
#ifndef TRADELIB_REPLAY_BROKER_FAULT_CHECKS_H
#define TRADELIB_REPLAY_BROKER_FAULT_CHECKS_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "replay/terminal/trader_calls.h"

namespace replay {

class FaultChecks {
public:
    explicit FaultChecks(double deposit) : deposit_(deposit) {}

    // A request for `action` goes to the broker on bar `bar` (at `time`).
    void request(int64_t time, std::size_t bar, const Action& action);
    // The broker carried out an open of the trader's signal (reported done
    // or not).
    void opened(int64_t time, std::size_t bar, const Action& action);
    // The broker carried out a partial close of the order first opened
    // under `firstTicket`.
    void closedPart(int64_t time, int32_t firstTicket, const Action& action);
    // The broker carries out a modify of the trader that moves the stop
    // loss of a `cmd` order from `before` to `after` (0 none).
    void movedStop(int64_t time, int32_t ticket, int32_t cmd, double before, double after);
    // After a reconciliation: the broker's order `ticket` is in the book or not.
    void booked(int64_t time, int32_t ticket, bool inBook);
    // A close booked `profit` on the account; its balance is now `balance`.
    void closed(int64_t time, double profit, double balance);

    const std::vector<std::string>& broken() const { return broken_; }

private:
    void breaks(int64_t time, const std::string& what);

    double deposit_;
    double closes_ = 0.0;
    std::size_t requestBar_ = 0;
    std::map<std::string, int> requests_;  // how often each request went out on the bar
    std::set<std::tuple<int32_t, int32_t, int32_t, std::size_t>> signals_;  // cmd, record, kind, bar
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> parts_;  // first ticket, reason, record or level, kind
    std::vector<std::string> broken_;
    std::size_t more_ = 0;  // broken beyond those kept
};

}  // namespace replay

#endif
