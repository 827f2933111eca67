// The replay's market and broker: history bars replayed as ticks, the
// trader's actions carried out at them, stops filled, and the orders still
// open at the end closed.
//
// Every bar is replayed as four ticks (barTicks), or as the ticks a
// TickSource gives it from finer data (withTicks), each at its own time and,
// from a tick file, its own Ask. On each tick the broker
// first closes the orders whose stop loss or take profit the tick reaches
// (stopFill) and the trader's book is reconciled with the broker's orders
// (trReconcile), as an Expert Advisor reconciles it on every tick; then the
// trader decides (trTick,
// a new bar on the first tick), the broker carries out its action rows in
// order and reports each outcome (trReport), and when any was done the
// trader decides once more on the same tick. The broker fills every action
// at the price its row names (the tick's Ask or Bid) and refuses none but
// those for an order it does not hold and an open whose margin the free
// margin does not cover (134). Orders still open after the last bar close
// at its close (reason endOfData).
//
// At the first tick of a bar on a later day than the bar before, the
// rollovers between them book each open order's swap on it. After the
// stops of a tick are filled, the margin level (equity over the open
// orders' margin, in percent) is compared with the margin call and stop-out
// levels: at the stop-out level the most losing order is closed at the
// tick (reason stopOut), and the next, until the level is above it again
// or no order is left.
//
// Every close is booked on the account (Account): its profit in money and
// the balance after it. Every opening, move of the stops and close of part
// or all of an order is an order event; the equity is sampled after every
// tick for the drawdowns, and the balance and equity are kept bar by bar at
// the bar's close (at the last bar, after the orders left open are closed).
#ifndef TRADELIB_REPLAY_BROKER_SIMULATOR_H
#define TRADELIB_REPLAY_BROKER_SIMULATOR_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/broker/account.h"
#include "replay/broker/fault_checks.h"
#include "replay/broker/fault_plan.h"
#include "replay/broker/text_log.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/results/replay_result.h"
#include "replay/terminal/bar_array.h"
#include "replay/terminal/line_records.h"
#include "replay/terminal/trader_calls.h"

namespace replay {

// A price a bar is replayed through.
struct BarTick {
    const char* name;  // "open", "low", "high", "close", or "tick" from a tick file
    double price;      // Bid
    double ask = 0.0;  // 0: `spread` points above the Bid
    int64_t time = 0;  // what TimeCurrent() shows; 0: the bar's open time
};

class TickSource;

// The bar's open, the extreme nearer to the open, the other extreme, and its
// close. A bar whose open lies as far from its low as from its high visits
// the low first.
std::array<BarTick, 4> barTicks(const Bar& bar);

// An order as the broker holds it.
struct Position {
    int32_t ticket;
    int32_t cmd;
    double lots;
    double lotsStart;
    double open;
    double stopLoss;  // 0 none
    double takeProfit;
    int64_t openTime;
    std::size_t openBar;
    Label entry;  // the line and command that opened it
    double entryStopLoss = 0.0;  // the stops it opened with
    double entryTakeProfit = 0.0;
    int32_t from = 0;  // the ticket its comment names ("from #N"), 0 none
    int32_t firstTicket = 0;  // the ticket it was first opened under, 0 its own
    double swap = 0.0;  // the swap booked at the rollovers it was open, not yet closed (negative: paid)
};

// The points closing `position` at `price` makes in the order's favour, to
// a tenth.
double favourPoints(const LibraryApi& api, const Position& position, double price, double point);

// The trade row of closing `lots` of `position` at `price` on bar `closeBar`
// (at `closeTime`); its money is left for the account to book.
TradeRow closedRow(const LibraryApi& api, const Position& position, double lots, double price, int64_t closeTime,
                   std::size_t closeBar, const Label& reason, double point);

struct StopFill {
    const char* reason;  // "stopLoss" or "takeProfit"
    double price;
};

// Whether the closing price (Bid for a buy, Ask for a sell) closes the order
// on its stop loss or take profit: a buy's stop at or above it, its target at
// or below it (a sell's the other way round), compared at the symbol's
// Digits; a level of 0 is none, and when both are reached the stop loss
// comes first. Between two ticks the price passes every level on its way, so
// the order fills at the level; at the bar's first tick the price may open
// beyond the level (a gap), and the order fills at that price.
std::optional<StopFill> stopFill(const LibraryApi& api, const Position& position, double closingPrice, bool barOpen,
                                 int32_t digits);

// The reason an action of the trader carries in the trade list and the
// order events (closeSL, partialTP, profitSL, profitCover).
const Label& closeReason(int32_t reason);

// The broker's answer to an action for an order it does not hold
// (ERR_INVALID_TICKET).
inline constexpr int32_t kErrorInvalidTicket = 4108;

// The broker's answer to an open the free margin does not cover
// (ERR_NOT_ENOUGH_MONEY).
inline constexpr int32_t kErrorNotEnoughMoney = 134;

class Simulator {
public:
    Simulator(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
              const Settings& settings, TextLog& log);
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Records every line's command levels in the result's tracks, drawn
    // at `chartBars` (ascending history indexes) for the chart; without it
    // the replay records none. Call before run().
    void recordLevels(std::vector<std::size_t> chartBars);

    // Keeps only what the figures of summary.json need, the closes and the
    // drawdowns: no order event and no account bar by bar (a sweep's pass).
    // Call before run().
    void keepFiguresOnly() { figuresOnly_ = true; }
    // Writes every trend line's price at each bar, as the trader's table
    // holds it at shift 0, into `csv` ("time,line,price" rows, the price in
    // the shortest form that reads back as the same number).
    void writeLinePrices(std::string& csv) { linePricesCsv_ = &csv; }

    // A broker that fails as `plan` says, its dice thrown from `seed`; the
    // rules that must hold whatever it does are checked on every tick, and
    // what broke is in the result. Call before run().
    void withFaults(const FaultPlan& plan, uint64_t seed);

    // Bars 0 .. firstBar - 1 are look-back only: the trader finds them in
    // its rate array, but no tick of theirs is replayed, no order opens on
    // them and the account stands at the deposit. Call before run().
    void lookBack(std::size_t firstBar) { firstBar_ = firstBar; }
    // Replays each bar through the ticks `source` gives (tick_source.h)
    // rather than its own four. Call before run().
    void withTicks(TickSource& source) { source_ = &source; }

    ReplayResult run();

    // The lines as they are now, their descriptions as the trader left them.
    const LineRecords& lines() const { return lines_; }

private:
    void describeLines();
    void recordLevelsAt(std::size_t bar);
    void appendLinePrices(std::size_t bar);
    void tick(std::size_t bar, const BarTick& tick, bool first);
    void fillStops(std::size_t bar, const BarTick& tick, bool first);
    // One trTick and the outcomes of its rows; true when any was done.
    bool decide(std::size_t bar, const BarTick& tick, bool newBar, const char* call);
    bool carryOut(std::size_t bar, const BarTick& tick, int32_t row);
    // Carries out an open on the broker at `price`; the new ticket.
    int32_t openOrder(std::size_t bar, const Action& action, double price);
    // Lists the book and the lines in the journal after an open.
    void logOpened(std::size_t bar, const BarTick& tick, int32_t ticket, const Action& action);
    // The fault the broker makes of the request, if any (fault_faults.cpp).
    std::optional<Fault> drawFault(std::size_t bar, const Action& action, const Position* position);
    // The price a request fills at: the row's, slipped with faults.
    double fillPrice(const Action& action);
    // What the user and the terminal do at the start of a bar.
    void barEvents(std::size_t bar, const BarTick& tick);
    // The trader's state of every booked order into the terminal's global
    // variables, and back after a restart.
    static std::pair<int32_t, int64_t> stateKey(const Position& position);
    void saveStates();
    void restoreStates();
    void checkBooked(std::size_t bar);
    // trReconcile with the broker's open orders; the changes go to the
    // journal when `journal` (a change the broker made itself, a stop filled,
    // is in the journal as its close already).
    void reconcile(std::size_t bar, const BarTick& tick, bool journal);
    void settleUnclear(std::size_t bar, const BarTick& tick, int32_t error);
    void open(std::size_t bar, const BarTick& tick, int32_t row, const Action& action);
    // Closes `lots` of the position at `price` (all of it when `lots` reaches
    // its open lots) and records the close.
    void close(std::size_t bar, Position& position, double lots, double price, const Label& reason);
    void logClose(std::size_t bar, const BarTick& tick, const TradeRow& row);
    void addEvent(std::size_t bar, const Position& position, const Label& kind, double price, double lots,
                  const Label& reason, double profit);
    // The open orders' profit at the current closing prices, their swaps included.
    double floatingProfit() const;
    // The margin the open orders take at the current closing prices.
    double usedMargin(std::size_t bar) const;
    // Books the swaps of the rollovers since the bar before.
    void bookSwaps(std::size_t bar);
    // Closes the most losing orders while the margin level is at the
    // stop-out level; counts a fall to the margin call level.
    void stopOut(std::size_t bar, const BarTick& tick);
    // Whether the free margin covers an open of the action's lots at `price`.
    bool marginCovers(std::size_t bar, const Action& action, double price);
    void logOutcome(std::size_t bar, const BarTick& tick, const Outcome& outcome, const Action& action);

    int64_t time(std::size_t bar) const { return bar == tickBar_ ? tickTime_ : bars_[bar].time; }
    // A bar counted from the period's first, as a fault plan's KIND@BAR counts it.
    int64_t periodBar(std::size_t bar) const { return static_cast<int64_t>(bar) - static_cast<int64_t>(firstBar_); }
    double closingPrice(int32_t cmd) const;
    std::string sideName(int32_t cmd) const;

    const LibraryApi& api_;
    const std::vector<Bar>& bars_;
    const Settings& settings_;
    TextLog& log_;
    MarketRow market_;
    LinePrices linePrices_;
    LineRecords lines_;
    OrderBook book_;
    RateWindow rates_;
    Trader trader_;
    Bar forming_{};
    std::map<int32_t, Position> positions_;  // by ticket
    int32_t nextTicket_ = 1;
    Account account_;
    double equity_;  // after the last tick
    bool inMarginCall_ = false;
    std::size_t bar_ = 0;  // the bar now replayed
    ReplayResult result_;
    std::vector<std::size_t> chartBars_;
    std::vector<LevelTrackBuilder> tracks_;
    // The closed pieces of every track, in one file.
    std::shared_ptr<SpillFile> trackFile_ = std::make_shared<SpillFile>();
    bool figuresOnly_ = false;
    std::string* linePricesCsv_ = nullptr;
    std::size_t firstBar_ = 0;
    TickSource* source_ = nullptr;
    // The time of the tick being replayed, on bar tickBar_.
    std::size_t tickBar_ = static_cast<std::size_t>(-1);
    int64_t tickTime_ = 0;
    std::vector<double> terminalRows_;  // the broker's orders as trReconcile takes them, kept for every tick
    std::optional<FaultPlan> faults_;
    FaultDice dice_{0};
    std::optional<FaultChecks> checks_;
    // The bar + 1 on which each request fault's schedule was spent.
    std::array<std::size_t, kRequestFaults> scheduleSpent_{};
    // The terminal's global variables: each order's trader state by ticket.
    std::map<std::pair<int32_t, int64_t>, std::vector<double>> savedStates_;  // by stateKey
};

}  // namespace replay

#endif
