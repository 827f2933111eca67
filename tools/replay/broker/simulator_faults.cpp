// The broker's faults: which request fails and how, the slipped fills, and
// what the user's hands and the terminal do at the start of a bar.
#include <iterator>

#include "replay/base/plain_text.h"
#include "replay/broker/simulator.h"

#include <set>

namespace replay {

namespace {

// Whether a request fault can come of the request.
bool fits(Fault fault, const Action& action, const Position* position, bool ecn) {
    switch (fault) {
        case Fault::Requote:
        case Fault::OffQuotes: return action.kind != TL_ACTION_MODIFY;
        case Fault::InvalidStops:
            return action.kind == TL_ACTION_MODIFY ||
                   (action.kind == TL_ACTION_OPEN && !ecn && (action.stopLoss != 0.0 || action.takeProfit != 0.0));
        case Fault::Unchanged: return action.kind == TL_ACTION_MODIFY;
        case Fault::Comment:
            return action.kind == TL_ACTION_CLOSE_PART && position != nullptr && action.lots < position->lots;
        default: return true;
    }
}

const Label kByHand("byHand"), kHandModify("modify");

}  // namespace

void Simulator::withFaults(const FaultPlan& plan, uint64_t seed) {
    faults_ = plan;
    dice_ = FaultDice(seed);
    checks_.emplace(settings_.deposit);
}

std::optional<Fault> Simulator::drawFault(std::size_t bar, const Action& action, const Position* position) {
    // One throw a request, whatever comes of it, so that a seed's faults fall
    // on the same requests however the rates are set.
    const double roll = dice_.uniform();
    for (int kind = 0; kind < kRequestFaults; ++kind) {
        const Fault fault = static_cast<Fault>(kind);
        std::size_t& spent = scheduleSpent_[static_cast<std::size_t>(kind)];
        if (spent != bar + 1 && faults_->scheduled(fault, periodBar(bar)) &&
            fits(fault, action, position, faults_->ecn)) {
            spent = bar + 1;
            return fault;
        }
    }
    double chance = 0.0;
    for (int kind = 0; kind < kRequestFaults; ++kind) {
        const Fault fault = static_cast<Fault>(kind);
        if (!fits(fault, action, position, faults_->ecn)) continue;
        chance += faults_->rate(fault);
        if (roll < chance) return fault;
    }
    return std::nullopt;
}

double Simulator::fillPrice(const Action& action) {
    if (!faults_ || faults_->slippage == 0) return action.price;
    const auto span = static_cast<uint64_t>(2 * faults_->slippage + 1);
    const double points = static_cast<double>(static_cast<int64_t>(dice_.below(span)) - faults_->slippage);
    return api_._NormalizeDouble(action.price + points * settings_.point, settings_.digits);
}

void Simulator::barEvents(std::size_t bar, const BarTick& tick) {
    const auto happens = [&](Fault fault) {
        const double roll = dice_.uniform();
        return faults_->scheduled(fault, periodBar(bar)) || roll < faults_->rate(fault);
    };
    const auto anyOrder = [&]() -> Position* {
        if (positions_.empty()) return nullptr;
        return &std::next(positions_.begin(), static_cast<std::ptrdiff_t>(dice_.below(positions_.size())))->second;
    };
    const std::string title = std::string(tick.name) + "  by hand";
    if (happens(Fault::HandStop)) {
        if (Position* position = anyOrder()) {
            // Anywhere from 50 to 400 points on the order's losing side.
            const double distance = static_cast<double>(50 + dice_.below(351)) * settings_.point;
            const double closing = closingPrice(position->cmd);
            position->stopLoss = api_._NormalizeDouble(
                closing - api_.getCmdDirection(position->cmd) * distance, settings_.digits);
            addEvent(bar, *position, kHandModify, 0.0, position->lots, kByHand, 0.0);
            std::string text;
            appendFormat(text, "#%d: stop loss moved to %.5f\n", position->ticket, position->stopLoss);
            log_.info(time(bar), title, text);
        }
    }
    if (happens(Fault::HandClose)) {
        if (Position* position = anyOrder()) {
            std::string text;
            appendFormat(text, "#%d: closed\n", position->ticket);
            log_.info(time(bar), title, text);
            close(bar, *position, position->lots, closingPrice(position->cmd), kByHand);
            logClose(bar, tick, result_.rows.back());
        }
    }
    // A timeframe changed there and back: the globals (the book, the lines)
    // stay, the trader's memory starts afresh after the book is reconciled.
    if (happens(Fault::Reinit)) {
        log_.info(time(bar), std::string(tick.name) + "  re-init", "the book kept, the memory reset\n");
        reconcile(bar, tick, true);
        trader_.resetMemory();
    }
    // The terminal restarts: the book and the memory are gone, the orders
    // come back through a reconciliation, their state from the global variables.
    if (happens(Fault::Restart)) {
        log_.info(time(bar), std::string(tick.name) + "  restart", "the book and the memory lost\n");
        book_.clear();
        trader_.resetMemory();
        reconcile(bar, tick, true);
        restoreStates();
    }
}

// The state is kept under what an order shares with the rest of its partial
// closes, its command and open time, not its ticket: a rest under a new
// ticket that the book has not seen yet finds the state of the order it
// came from.
std::pair<int32_t, int64_t> Simulator::stateKey(const Position& position) {
    return {position.cmd, position.openTime};
}

void Simulator::saveStates() {
    std::set<std::pair<int32_t, int64_t>> open;
    for (const auto& entry : positions_) open.insert(stateKey(entry.second));
    for (auto it = savedStates_.begin(); it != savedStates_.end();) {
        it = open.count(it->first) == 0 ? savedStates_.erase(it) : std::next(it);
    }
    for (const auto& entry : positions_) {
        std::vector<double> state = trader_.orderState(book_, entry.first);
        if (!state.empty()) savedStates_[stateKey(entry.second)] = std::move(state);
    }
}

void Simulator::restoreStates() {
    for (const auto& [ticket, position] : positions_) {
        const auto saved = savedStates_.find(stateKey(position));
        if (saved != savedStates_.end() && book_.holds(ticket)) trader_.restoreOrderState(book_, ticket, saved->second);
    }
}

void Simulator::checkBooked(std::size_t bar) {
    for (const auto& entry : positions_) checks_->booked(time(bar), entry.first, book_.holds(entry.first));
}

}  // namespace replay
