#include "replay/broker/fault_checks.h"

#include <cmath>

#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"

namespace replay {

namespace {

// A replay that breaks a rule usually breaks it again on every tick: the
// first ones say what went wrong.
constexpr std::size_t kBrokenKept = 20;

const char* kindName(int32_t kind) {
    switch (kind) {
        case TL_ACTION_OPEN: return "open";
        case TL_ACTION_MODIFY: return "modify";
        case TL_ACTION_CLOSE: return "close";
        default: return "close part";
    }
}

}  // namespace

void FaultChecks::breaks(int64_t time, const std::string& what) {
    if (broken_.size() >= kBrokenKept) {
        ++more_;
        broken_.back().clear();
        appendFormat(broken_.back(), "... and %d more", static_cast<int>(more_));
        return;
    }
    broken_.push_back(formatTime(time) + ": " + what);
    if (broken_.size() == kBrokenKept) appendFormat(broken_.back(), " (the first %d shown)", static_cast<int>(kBrokenKept));
}

void FaultChecks::request(int64_t time, std::size_t bar, const Action& action) {
    // The trader asks for a failed operation at most three times a bar.
    if (bar != requestBar_) {
        requests_.clear();
        requestBar_ = bar;
    }
    std::string key;
    appendFormat(key, "%s %d #%d %.2f lots at %.5f, sl %.5f tp %.5f, record %d kind %d reason %d",
                 kindName(action.kind), action.cmd, action.ticket, action.lots, action.price, action.stopLoss,
                 action.takeProfit, action.record, action.trendKind, action.reason);
    if (++requests_[key] == 4) breaks(time, "the request \"" + key + "\" went out a fourth time on the bar");
}

void FaultChecks::opened(int64_t time, std::size_t bar, const Action& action) {
    if (action.record < 0) return;
    if (!signals_.emplace(action.cmd, action.record, action.trendKind, bar).second) {
        std::string what;
        appendFormat(what, "the signal of record %d kind %d opened a second %s order on the bar", action.record,
                     action.trendKind, action.cmd == TL_OP_BUY ? "buy" : "sell");
        breaks(time, what);
    }
}

void FaultChecks::closedPart(int64_t time, int32_t firstTicket, const Action& action) {
    int32_t which = -1;
    int32_t kind = -1;
    if (action.reason == TL_REASON_PARTIAL_TP) {
        which = action.record;
        kind = action.trendKind;
    } else if (action.coverLevel >= 0) {
        which = action.coverLevel;
    } else {
        return;
    }
    if (!parts_.emplace(firstTicket, action.reason, which, kind).second) {
        std::string what;
        appendFormat(what, "order #%d (first ticket) was partly closed a second time by %s %d", firstTicket,
                     action.reason == TL_REASON_PARTIAL_TP ? "the partial take-profit of record" : "cover level",
                     which);
        breaks(time, what);
    }
}

void FaultChecks::movedStop(int64_t time, int32_t ticket, int32_t cmd, double before, double after) {
    if (before == 0.0) return;
    const bool loosened = after == 0.0 || (cmd == TL_OP_BUY ? after < before : after > before);
    if (!loosened) return;
    std::string what;
    appendFormat(what, "the trader moved the stop loss of #%d from %.5f to %.5f, against the order", ticket, before,
                 after);
    breaks(time, what);
}

void FaultChecks::booked(int64_t time, int32_t ticket, bool inBook) {
    if (!inBook) {
        std::string what;
        appendFormat(what, "the broker's order #%d is not in the book after reconciling", static_cast<int>(ticket));
        breaks(time, what);
    }
}

void FaultChecks::closed(int64_t time, double profit, double balance) {
    closes_ += profit;
    if (std::fabs(deposit_ + closes_ - balance) >= 0.005) {
        std::string what;
        appendFormat(what, "the balance %.2f is not the deposit plus every close, %.2f", balance, deposit_ + closes_);
        breaks(time, what);
    }
}

}  // namespace replay
