#include "replay/broker/simulator.h"

#include <algorithm>
#include <stdexcept>

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"
#include "replay/broker/tick_source.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/timeframes.h"
#include "replay/results/money.h"

namespace replay {

namespace {

constexpr int32_t kTextInts = 16384;

// The labels every replay writes, made once.
const Label kOpenEvent("open"), kModifyEvent("modify"), kPartialEvent("partial"), kCloseEvent("close");
const Label kEndOfData("endOfData"), kStopOut("stopOut");

}  // namespace

const Label& closeReason(int32_t reason) {
    static const Label closeSL("closeSL"), partialTP("partialTP"), profitSL("profitSL"), profitCover("profitCover"),
        trader("trader");
    switch (reason) {
        case TL_REASON_CLOSE_SL: return closeSL;
        case TL_REASON_PARTIAL_TP: return partialTP;
        case TL_REASON_PROFIT_SL: return profitSL;
        case TL_REASON_PROFIT_COVER: return profitCover;
        default: return trader;
    }
}

std::array<BarTick, 4> barTicks(const Bar& bar) {
    const BarTick low{"low", bar.low}, high{"high", bar.high};
    const bool lowFirst = bar.open - bar.low <= bar.high - bar.open;
    return {BarTick{"open", bar.open}, lowFirst ? low : high, lowFirst ? high : low, BarTick{"close", bar.close}};
}

std::optional<StopFill> stopFill(const LibraryApi& api, const Position& position, double closingPrice, bool barOpen,
                                 int32_t digits) {
    const int32_t direction = api.getCmdDirection(position.cmd);
    if (position.stopLoss != 0.0 && api.dCompare(closingPrice, position.stopLoss, digits) * direction <= 0) {
        return StopFill{"stopLoss", barOpen ? closingPrice : position.stopLoss};
    }
    if (position.takeProfit != 0.0 && api.dCompare(closingPrice, position.takeProfit, digits) * direction >= 0) {
        return StopFill{"takeProfit", barOpen ? closingPrice : position.takeProfit};
    }
    return std::nullopt;
}

double favourPoints(const LibraryApi& api, const Position& position, double price, double point) {
    return api._NormalizeDouble((price - position.open) * api.getCmdDirection(position.cmd) / point, 1);
}

TradeRow closedRow(const LibraryApi& api, const Position& position, double lots, double price, int64_t closeTime,
                   std::size_t closeBar, const Label& reason, double point) {
    TradeRow row{position.ticket, position.cmd, position.openTime, position.open, position.openBar, closeTime, price,
                 closeBar, lots, position.lotsStart, reason, favourPoints(api, position, price, point), position.entry};
    row.stopLoss = position.entryStopLoss;
    row.takeProfit = position.entryTakeProfit;
    return row;
}

Simulator::Simulator(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                     const Settings& settings, TextLog& log)
    : api_(api),
      bars_(bars),
      settings_(settings),
      log_(log),
      market_(api, settings),
      linePrices_(bars, timeframeSeconds(settings.timeframe), settings.linePrices),
      lines_(api, lines, settings.wholeCell(TL_TS_FACTOR)),
      book_(api, settings.symbol),
      trader_(api, settings),
      account_(settings),
      equity_(settings.deposit) {
}

void Simulator::recordLevels(std::vector<std::size_t> chartBars) {
    chartBars_ = std::move(chartBars);
    tracks_.clear();
    for (int32_t index = 0; index < lines_.count(); ++index) {
        for (const int32_t kind : lines_.kinds(index)) {
            tracks_.emplace_back(index, kind, bars_, settings_.point, settings_.digits, chartBars_, trackFile_);
        }
    }
}

ReplayResult Simulator::run() {
    firstBar_ = std::min(firstBar_, bars_.size() - 1);
    for (std::size_t bar = 0; bar < firstBar_; ++bar) {
        rates_.store(bar, bars_[bar]);
        for (LevelTrackBuilder& track : tracks_) track.add(bar, 0.0);
        if (!figuresOnly_) result_.account.push(account_.balance(), equity_);
    }
    for (std::size_t bar = firstBar_; bar < bars_.size(); ++bar) {
        lines_.refresh(linePrices_, bar);
        if (linePricesCsv_) appendLinePrices(bar);
        if (source_) {
            source_->startBar(bar);
            BarTick next{"open", 0.0};
            for (bool first = true; source_->next(next); first = false) tick(bar, next, first);
        } else {
            const std::array<BarTick, 4> ticks = barTicks(bars_[bar]);
            for (std::size_t i = 0; i < ticks.size(); ++i) tick(bar, ticks[i], i == 0);
        }
        rates_.store(bar, bars_[bar]);
        if (!figuresOnly_) result_.account.push(account_.balance(), equity_, usedMargin(bar));
    }
    const std::size_t last = bars_.size() - 1;
    const BarTick end{"close", bars_[last].close};
    while (!positions_.empty()) {
        Position& position = positions_.begin()->second;
        close(last, position, position.lots, closingPrice(position.cmd), kEndOfData);
        reconcile(last, end, false);
        logClose(last, end, result_.rows.back());
    }
    // The last mark counts in the drawdowns, kept or not.
    const double finalEquity = account_.mark(0.0);
    if (!figuresOnly_) result_.account.setLast(account_.balance(), finalEquity);
    result_.drawdowns = account_.drawdowns();
    result_.costs = account_.costs();
    for (LevelTrackBuilder& track : tracks_) result_.levels.push_back(track.track());
    if (checks_) result_.broken = checks_->broken();
    return std::move(result_);
}

void Simulator::appendLinePrices(std::size_t bar) {
    std::string& csv = *linePricesCsv_;
    if (bar == 0) csv += "time,line,price\n";
    for (int32_t index = 0; index < lines_.count(); ++index) {
        if (lines_.line(index).type != TL_TR_TYPE_TREND) continue;
        csv += formatTime(time(bar));
        csv += ',';
        csv += lines_.line(index).name;
        csv += ',';
        appendJsonNumber(csv, api_.getTRPrice(lines_.table(), index, 0));
        csv += '\n';
    }
}

void Simulator::tick(std::size_t bar, const BarTick& tick, bool first) {
    bar_ = bar;
    if (tick.ask > 0.0) market_.quote(tick.price, tick.ask);
    else market_.quote(tick.price);
    tickBar_ = bar;
    tickTime_ = tick.time != 0 ? tick.time : bars_[bar].time;
    // The bar now forming, as the terminal shows it: its ticks so far.
    if (first) {
        forming_ = Bar{bars_[bar].time, tick.price, tick.price, tick.price, tick.price, 0.0};
    } else {
        forming_.high = std::max(forming_.high, tick.price);
        forming_.low = std::min(forming_.low, tick.price);
        forming_.close = tick.price;
    }
    forming_.volume += 1.0;
    rates_.store(bar, forming_);
    if (first) {
        if (bar == firstBar_) describeLines();
        recordLevelsAt(bar);
    }
    if (first && bar > 0) bookSwaps(bar);
    if (faults_ && first) barEvents(bar, tick);
    fillStops(bar, tick, first);
    stopOut(bar, tick);
    reconcile(bar, tick, true);
    if (checks_) checkBooked(bar);
    // A done outcome may let another action through: a closed side may open.
    if (decide(bar, tick, first, first ? "trTick new bar" : "trTick")) decide(bar, tick, false, "trTick again");
    equity_ = account_.mark(floatingProfit());
    if (faults_) saveStates();
}

double Simulator::floatingProfit() const {
    double floating = 0.0;
    for (const auto& [ticket, position] : positions_) {
        const double closing = closingPrice(position.cmd);
        floating += account_.profit(favourPoints(api_, position, closing, settings_.point), position.lots, closing,
                                    time(bar_)) +
                    position.swap;
    }
    return floating;
}

double Simulator::usedMargin(std::size_t bar) const {
    double margin = 0.0;
    for (const auto& [ticket, position] : positions_) {
        margin += account_.margin(position.lots, closingPrice(position.cmd), time(bar));
    }
    return cents(margin);
}

void Simulator::bookSwaps(std::size_t bar) {
    const int nights = rolloverNights(time(bar - 1), time(bar), settings_.swapTripleDay);
    if (nights == 0) return;
    for (auto& [ticket, position] : positions_) {
        position.swap = cents(position.swap + account_.swap(position.cmd, position.lots, nights,
                                                            closingPrice(position.cmd), time(bar)));
    }
}

void Simulator::stopOut(std::size_t bar, const BarTick& tick) {
    if (positions_.empty()) inMarginCall_ = false;
    while (!positions_.empty()) {
        const double margin = usedMargin(bar);
        if (margin <= 0.0) return;
        const double equity = cents(account_.balance() + floatingProfit());
        const double level = equity / margin * 100.0;
        MarginFigures& figures = result_.margin;
        figures.maximal = std::max(figures.maximal, margin);
        if (figures.lowestLevel == 0.0 || level < figures.lowestLevel) figures.lowestLevel = level;
        const auto reached = [&](const MarginLevel& at) { return at.money ? equity <= at.value : level <= at.value; };
        const bool call = reached(settings_.marginCall);
        if (call && !inMarginCall_) {
            ++figures.marginCalls;
            std::string text;
            appendFormat(text, "margin call: equity %.2f, margin %.2f, margin level %.2f%%\n", equity, margin, level);
            log_.info(time(bar), std::string(tick.name) + "  broker", text);
        }
        inMarginCall_ = call;
        if (!reached(settings_.stopOut)) return;
        // The terminal closes the most losing order first.
        Position* worst = nullptr;
        double worstProfit = 0.0;
        for (auto& [ticket, position] : positions_) {
            const double closing = closingPrice(position.cmd);
            const double profit =
                account_.profit(favourPoints(api_, position, closing, settings_.point), position.lots, closing, time(bar)) +
                position.swap;
            if (worst == nullptr || profit < worstProfit) {
                worst = &position;
                worstProfit = profit;
            }
        }
        std::string text;
        appendFormat(text, "stop out: equity %.2f, margin %.2f, margin level %.2f%%: closing #%d\n", equity, margin,
                     level, worst->ticket);
        log_.info(time(bar), std::string(tick.name) + "  broker", text);
        ++figures.stopOuts;
        close(bar, *worst, worst->lots, closingPrice(worst->cmd), kStopOut);
        reconcile(bar, tick, false);
        logClose(bar, tick, result_.rows.back());
    }
}

bool Simulator::marginCovers(std::size_t bar, const Action& action, double price) {
    const double needed = account_.margin(action.lots, price, time(bar));
    const double free = cents(account_.balance() + floatingProfit()) - usedMargin(bar);
    if (free - needed >= 0.0) return true;
    ++result_.margin.refusedOpens;
    return false;
}

void Simulator::describeLines() {
    if (!log_.wantsInfo()) return;
    std::vector<int32_t> text(kTextInts, 0);
    api_.resetIntBuffer(text.data());
    api_._TR_getTrendLineInfoRaw(kSymbolIndex, market_.cells(), lines_.strings(), lines_.table(), lines_.count(),
                                 text.data(), kTextInts);
    log_.info(time(firstBar_), "lines  _TR_getTrendLineInfoRaw", api_.intBufferToString(text.data()));
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        api_.resetIntBuffer(text.data());
        api_._TR_getTrendLineInfo(kSymbolIndex, market_.cells(), lines_.strings(), lines_.table(), lines_.count(),
                                  text.data(), kTextInts, cmd);
        log_.info(time(firstBar_), "lines  _TR_getTrendLineInfo " + sideName(cmd), api_.intBufferToString(text.data()));
    }
}

void Simulator::recordLevelsAt(std::size_t bar) {
    for (LevelTrackBuilder& track : tracks_) track.add(bar, lines_.level(market_.cells(), track.line(), track.kind()));
}

void Simulator::fillStops(std::size_t bar, const BarTick& tick, bool first) {
    for (auto it = positions_.begin(); it != positions_.end();) {
        Position& position = (it++)->second;
        const std::optional<StopFill> fill =
            stopFill(api_, position, closingPrice(position.cmd), first, settings_.digits);
        if (!fill) continue;
        close(bar, position, position.lots, fill->price, fill->reason);
        reconcile(bar, tick, false);
        logClose(bar, tick, result_.rows.back());
    }
}

void Simulator::reconcile(std::size_t bar, const BarTick& tick, bool journal) {
    std::vector<double>& terminal = terminalRows_;
    terminal.clear();
    const double magic = settings_.trader[TL_TS_MAGIC];
    for (const auto& [ticket, position] : positions_) {
        terminal.insert(terminal.end(), {static_cast<double>(ticket), static_cast<double>(position.cmd), position.lots,
                                         position.open, position.stopLoss, position.takeProfit,
                                         static_cast<double>(position.openTime), magic,
                                         static_cast<double>(position.from)});
    }
    const int32_t changes = trader_.reconcile(book_, terminal, static_cast<int32_t>(positions_.size()));
    if (changes < 0) throw std::logic_error("the trader refused the broker's orders: " + trader_.info());
    if (changes == 0) return;
    // An order the trader adopted has no symbol in the book yet.
    for (const auto& entry : positions_) {
        if (book_.holds(entry.first)) book_.nameSymbol(entry.first);
    }
    if (journal) log_.info(time(bar), std::string(tick.name) + "  trReconcile", trader_.info());
}

void Simulator::settleUnclear(std::size_t bar, const BarTick& tick, int32_t error) {
    // After an outcome the server may have carried out all the same, the
    // terminal's orders tell at once, before the pass goes on, as the Expert
    // Advisor asks them.
    if (error == 2 || error == 6 || error == 128) reconcile(bar, tick, true);
}

bool Simulator::decide(std::size_t bar, const BarTick& tick, bool newBar, const char* call) {
    const int32_t rows = trader_.tick(rates_.data(), rates_.count(), newBar, market_, lines_, book_);
    // The settings were checked before the run: a refusal here is of the
    // tick's market row (a price that rounds to nothing at the digits), and
    // the tick passes without a decision, as on a terminal.
    if (rows < 0) {
        log_.info(time(bar), std::string(tick.name) + "  " + call + " refused", trader_.debug());
        return false;
    }
    if (log_.wantsAny()) {
        const std::string title = std::string(tick.name) + "  " + call;
        log_.info(time(bar), title, trader_.info());
        log_.debug(time(bar), title + ": debug", trader_.debug());
    }
    bool done = false;
    for (int32_t row = 0; row < rows; ++row) done = carryOut(bar, tick, row) || done;
    return done;
}

bool Simulator::carryOut(std::size_t bar, const BarTick& tick, int32_t row) {
    const Action action = trader_.action(row);
    const int32_t barTime = static_cast<int32_t>(time(bar));
    if (checks_) checks_->request(time(bar), bar, action);
    Position* position = nullptr;
    if (action.kind != TL_ACTION_OPEN) {
        const auto held = positions_.find(action.ticket);
        if (held == positions_.end()) {
            logOutcome(bar, tick, trader_.reportFailed(row, book_, lines_, kErrorInvalidTicket), action);
            return false;
        }
        position = &held->second;
    } else if (!marginCovers(bar, action, action.price)) {
        log_.info(time(bar), std::string(tick.name) + "  broker", "not enough money for the margin of the open\n");
        logOutcome(bar, tick, trader_.reportFailed(row, book_, lines_, kErrorNotEnoughMoney), action);
        return false;
    }
    const std::optional<Fault> drawn = faults_ ? drawFault(bar, action, position) : std::nullopt;
    const bool faulty = drawn.has_value();
    const Fault fault = drawn.value_or(Fault::Requote);
    if (faulty) log_.info(time(bar), std::string(tick.name) + "  broker", std::string(faultName(fault)) + "\n");
    // A timeout may come after the server carried the request out; error 1
    // on a modify means it holds the levels (it sets them); a changed
    // comment is a done partial close whose rest the report does not name.
    const bool carried =
        !faulty || fault == Fault::TimeoutApplied || fault == Fault::Unchanged || fault == Fault::Comment;
    if (!carried) {
        logOutcome(bar, tick, trader_.reportFailed(row, book_, lines_, faultError(fault)), action);
        settleUnclear(bar, tick, faultError(fault));
        return false;
    }
    const bool answered = !faulty || fault == Fault::Comment;
    const int32_t error = faultError(fault);
    Outcome outcome;
    if (action.kind == TL_ACTION_OPEN) {
        const double price = fillPrice(action);
        const int32_t ticket = openOrder(bar, action, price);
        if (!answered) {
            logOutcome(bar, tick, trader_.reportFailed(row, book_, lines_, error), action);
            settleUnclear(bar, tick, error);
            return false;
        }
        outcome = trader_.reportDone(row, book_, lines_, ticket, price, action.lots, barTime);
        logOutcome(bar, tick, outcome, action);
        book_.nameSymbol(ticket);
        logOpened(bar, tick, ticket, action);
        return true;
    }
    if (action.kind == TL_ACTION_MODIFY) {
        if (checks_) checks_->movedStop(time(bar), position->ticket, position->cmd, position->stopLoss, action.stopLoss);
        position->stopLoss = action.stopLoss;
        position->takeProfit = action.takeProfit;
        addEvent(bar, *position, kModifyEvent, 0.0, position->lots, closeReason(action.reason), 0.0);
        outcome = answered ? trader_.reportDone(row, book_, lines_, 0, 0.0, 0.0, barTime)
                           : trader_.reportFailed(row, book_, lines_, error);
        logOutcome(bar, tick, outcome, action);
        if (!answered) settleUnclear(bar, tick, error);
        return outcome.result >= TL_REPORT_DONE;
    }
    // A close, or a partial close that leaves the rest under the same ticket.
    const double price = fillPrice(action);
    const double lots = action.kind == TL_ACTION_CLOSE ? position->lots : std::min(action.lots, position->lots);
    const int32_t firstTicket = position->firstTicket != 0 ? position->firstTicket : position->ticket;
    if (checks_ && action.kind == TL_ACTION_CLOSE_PART) checks_->closedPart(time(bar), firstTicket, action);
    const bool whole = api_.dCompare(lots, position->lots, 2) >= 0;
    close(bar, *position, lots, price, closeReason(action.reason));
    const TradeRow closed = result_.rows.back();
    if (faulty && fault == Fault::Comment && !whole) {
        // The rest goes on under a new ticket with a comment that names no ticket.
        Position rest = positions_.at(action.ticket);
        positions_.erase(action.ticket);
        rest.ticket = nextTicket_++;
        rest.from = 0;
        rest.firstTicket = firstTicket;
        positions_.emplace(rest.ticket, rest);
    }
    outcome = answered ? trader_.reportDone(row, book_, lines_, 0, price, lots, barTime)
                       : trader_.reportFailed(row, book_, lines_, error);
    logOutcome(bar, tick, outcome, action);
    logClose(bar, tick, closed);
    if (!answered) settleUnclear(bar, tick, error);
    return outcome.result >= TL_REPORT_DONE;
}

int32_t Simulator::openOrder(std::size_t bar, const Action& action, double price) {
    const int32_t ticket = nextTicket_++;
    std::string entry = "?";
    if (action.record >= 0 && action.record < lines_.count() && action.trendKind >= 0) {
        entry = lines_.line(action.record).name + " " + api_.getTRCmdStr(action.trendKind);
    }
    if (checks_) checks_->opened(time(bar), bar, action);
    const bool ecn = faults_ && faults_->ecn;
    Position& opened = positions_[ticket] = Position{ticket,  action.cmd, action.lots, action.lots,
                                                     price,   ecn ? 0.0 : action.stopLoss,
                                                     ecn ? 0.0 : action.takeProfit,
                                                     time(bar), bar, entry, action.stopLoss, action.takeProfit};
    addEvent(bar, opened, kOpenEvent, opened.open, opened.lots, opened.entry, 0.0);
    if (ecn && (action.stopLoss != 0.0 || action.takeProfit != 0.0)) {
        // The broker takes no stops with an open: they follow in a modify.
        static const Label kStopsAfterOpen("stopsAfterOpen");
        opened.stopLoss = action.stopLoss;
        opened.takeProfit = action.takeProfit;
        addEvent(bar, opened, kModifyEvent, 0.0, opened.lots, kStopsAfterOpen, 0.0);
    }
    return ticket;
}

void Simulator::logOpened(std::size_t bar, const BarTick& tick, int32_t ticket, const Action& action) {
    if (!log_.wantsInfo()) return;
    const Position& opened = positions_.at(ticket);
    std::vector<int32_t> text(kTextInts, 0);
    api_.resetIntBuffer(text.data());
    api_._TR_getTrendLineInfo(kSymbolIndex, market_.cells(), lines_.strings(), lines_.table(), lines_.count(),
                              text.data(), kTextInts, action.cmd);
    const std::string title = std::string(tick.name) + "  #" + std::to_string(ticket) + " " + sideName(action.cmd) +
                              " (" + opened.entry.c_str() + ")";
    log_.info(time(bar), title + "  _printArrays", book_.listing());
    log_.info(time(bar), title + "  getOrderInfo", book_.riskReward(action.cmd));
    log_.info(time(bar), title + "  _TR_getTrendLineInfo", api_.intBufferToString(text.data()));
}

void Simulator::close(std::size_t bar, Position& position, double lots, double price, const Label& reason) {
    const bool whole = api_.dCompare(lots, position.lots, 2) >= 0;
    const double closed = whole ? position.lots : lots;
    result_.rows.push_back(closedRow(api_, position, closed, price, time(bar), bar, reason, settings_.point));
    TradeRow& row = result_.rows.back();
    row.closesOrder = whole;
    // The swap goes with the lots closed; the rest stays on the order.
    const double swap = whole ? position.swap : cents(position.swap * closed / position.lots);
    position.swap = cents(position.swap - swap);
    account_.book(row, swap);
    if (checks_) checks_->closed(time(bar), row.profit, account_.balance());
    if (!whole) position.lots = api_._NormalizeDouble(position.lots - closed, 2);
    addEvent(bar, position, whole ? kCloseEvent : kPartialEvent, price, closed, reason, row.profit);
    if (whole) positions_.erase(position.ticket);
}

void Simulator::addEvent(std::size_t bar, const Position& position, const Label& kind, double price, double lots,
                         const Label& reason, double profit) {
    if (figuresOnly_) return;
    OrderEvent event{position.ticket, position.cmd, time(bar), bar, kind, price, lots, position.stopLoss,
                     position.takeProfit, reason};
    event.profit = profit;
    event.balance = account_.balance();
    result_.events.push_back(std::move(event));
}

void Simulator::logClose(std::size_t bar, const BarTick& tick, const TradeRow& row) {
    if (!log_.wantsInfo()) return;
    std::string title;
    appendFormat(title, "%s  #%d %s %.2f lots at %.5f (%s, %.1f points)  _printArrays", tick.name, row.ticket,
                 sideName(row.cmd).c_str(), row.lots, row.closePrice, row.reason.c_str(), row.points);
    log_.info(time(bar), title, book_.listing());
}

void Simulator::logOutcome(std::size_t bar, const BarTick& tick, const Outcome& outcome, const Action& action) {
    if (outcome.result == TL_REPORT_REFUSED) {
        throw std::logic_error("the trader refused the outcome of its own action: " + outcome.info);
    }
    log_.info(time(bar), std::string(tick.name) + "  trReport", outcome.info);
    if (outcome.result != TL_REPORT_DONE_TEXT) return;
    // The command is spent: the chart line now carries the rest of its description.
    lines_.setDescription(action.record, outcome.description);
    log_.info(time(bar), std::string(tick.name) + "  " + lines_.line(action.record).name + " now reads",
              outcome.description.empty() ? "(nothing)\n" : outcome.description + "\n");
}

double Simulator::closingPrice(int32_t cmd) const { return api_.getClosingPrice(kSymbolIndex, cmd, market_.cells()); }

std::string Simulator::sideName(int32_t cmd) const {
    std::string name = api_.getCmdStr(cmd);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}  // namespace replay
