// A broker that fails like a real one: which faults it makes, at which
// rates or on which bars, and the dice that decide them from a seed.
//
// The plan is written as a list of items separated by commas:
//   KIND=RATE    the fault comes with this chance (0 to 1, or a percent such
//                as 5%) at each chance it has: each request for a request's
//                fault, each bar for a bar's event
//   KIND@BAR     the fault comes at bar BAR of the replay (from 0): the
//                first request of the bar that it fits, or the bar's event
//   all=RATE     every request fault at this rate
//   ecn          a broker that takes no stops with an open
//   slippage=N   fills up to N points off the asked price, either way
//   seed=N       the dice's seed (--faults-seed wins over it)
#ifndef TRADELIB_REPLAY_BROKER_FAULT_PLAN_H
#define TRADELIB_REPLAY_BROKER_FAULT_PLAN_H

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "replay/base/dice.h"

namespace replay {

// The faults, request faults first: each fails the request with the
// terminal's error code, carried out or not.
enum class Fault : int {
    Requote,         // 138, an open or a close at a price the server no longer quotes
    OffQuotes,       // 136, an open or a close
    Busy,            // 146, the trade context is busy
    Timeout,         // 128, not carried out
    TimeoutApplied,  // 128, carried out all the same
    NoConnection,    // 6, not carried out
    InvalidStops,    // 130, an open with stops or a modify
    Unchanged,       // 1 on a modify: the server holds the levels (it sets them, answers "no result")
    Comment,         // a partial close's rest under a new ticket whose comment the server changed
    HandStop,        // bar event: the user moves an order's stop loss
    HandClose,       // bar event: the user closes an order
    Reinit,          // bar event: the Expert Advisor is initialised again, its globals kept
    Restart,         // bar event: the terminal restarts, the Expert Advisor's globals lost
};
inline constexpr int kFaultKinds = 13;
inline constexpr int kRequestFaults = 9;  // Requote to Comment

// The name a plan writes a fault by ("requote", "timeout-applied", ...).
const char* faultName(Fault fault);
// The terminal's error code a request fault answers with (0 for Comment,
// which the broker reports done).
int32_t faultError(Fault fault);

struct FaultPlan {
    std::array<double, kFaultKinds> rates{};
    std::array<std::set<int64_t>, kFaultKinds> bars{};  // scheduled bars, from 0
    bool ecn = false;
    int32_t slippage = 0;  // points
    std::optional<uint64_t> seed;

    double rate(Fault fault) const { return rates[static_cast<std::size_t>(fault)]; }
    bool scheduled(Fault fault, int64_t bar) const { return bars[static_cast<std::size_t>(fault)].count(bar) > 0; }
};

// A replay's failing broker: its plan and the seed of its dice.
struct FaultRun {
    FaultPlan plan;
    uint64_t seed = 1;
};

// Reads a plan; throws std::invalid_argument naming the item that does not
// read and why.
FaultPlan parseFaultPlan(const std::string& written);

// The faults' dice (base/dice.h).
using FaultDice = Dice;

}  // namespace replay

#endif
