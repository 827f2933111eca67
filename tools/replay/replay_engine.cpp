#include "replay/replay_engine.h"

#include <algorithm>

#include "replay/stop_rules.h"
#include "replay/text_format.h"

namespace replay {

namespace {

constexpr int32_t kTextElements = 16384;

// A point distance from a library double, within what an int32 distance
// argument can carry.
int32_t wholePoints(double points) {
    if (!(points > 0.0)) return 0;
    if (points >= 1.0e9) return 1000000000;
    return static_cast<int32_t>(points);
}

std::string priceText(double price) {
    std::string text;
    appendFormat(text, "%.5f", price);
    return text;
}

}  // namespace

ReplayEngine::ReplayEngine(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                           const Settings& settings, TextLog& log)
    : api_(api),
      bars_(bars),
      settings_(settings),
      log_(log),
      market_(api, settings),
      lines_(api, lines, settings.factor),
      book_(api, settings.symbol),
      rates_(bars.size()),
      filters_(api, settings),
      levels_(api),
      cover_(TL_COVER_ROW, 0) {
    for (std::size_t level = 0; level < settings.cover.size(); ++level) {
        const CoverLevel& plan = settings.cover[level];
        int32_t* cells = cover_.data() + level * TL_COVER_LEVEL;
        cells[TL_COVER_DISTANCE] = plan.distance;
        cells[TL_COVER_SL_SIZE] = plan.stopLoss;
        cells[TL_COVER_TP_SIZE] = plan.takeProfit;
        cells[TL_COVER_CLOSE_PERCENT] = plan.closePercent;
    }
    for (int32_t index = 0; index < lines_.count(); ++index) {
        for (const int32_t kind : lines_.kinds(index)) {
            result_.levels.push_back(LevelTrack{index, kind, std::vector<double>(bars.size(), 0.0)});
        }
    }
}

ReplayResult ReplayEngine::run() {
    for (std::size_t bar = 0; bar < bars_.size(); ++bar) {
        const std::array<BarTick, 4> ticks = barTicks(bars_[bar]);
        rates_.storeFirstTick(bar, bars_[bar]);
        lines_.refresh(bars_, bar);
        for (std::size_t i = 0; i < ticks.size(); ++i) tick(bar, ticks[i], i == 0);
        rates_.store(bar, bars_[bar]);
    }
    const std::size_t last = bars_.size() - 1;
    for (const OpenOrder& order : book_.orders()) {
        closeOrder(last, "close", order, order.lots, closingPrice(order.cmd), "endOfData");
    }
    return std::move(result_);
}

void ReplayEngine::tick(std::size_t bar, const BarTick& tick, bool first) {
    market_.quote(tick.price);
    checkStops(bar, tick, first);
    if (first) {
        if (bar == 0) describeLines();
        recordLevels(bar);
        signals(bar);
    }
    manage(bar, tick);
}

void ReplayEngine::describeLines() {
    if (!log_.wantsInfo()) return;
    std::vector<int32_t> text(kTextElements, 0);
    api_.resetIntBuffer(text.data());
    api_._TR_getTrendLineInfoRaw(kSymbolIndex, market_.cells(), lines_.strings(), lines_.table(), lines_.count(),
                                 text.data(), kTextElements);
    log_.info(bars_[0].time, "lines  _TR_getTrendLineInfoRaw", api_.intBufferToString(text.data()));
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        api_.resetIntBuffer(text.data());
        api_._TR_getTrendLineInfo(kSymbolIndex, market_.cells(), lines_.strings(), lines_.table(), lines_.count(),
                                  text.data(), kTextElements, cmd);
        log_.info(bars_[0].time, "lines  _TR_getTrendLineInfo " + sideName(cmd), api_.intBufferToString(text.data()));
    }
}

void ReplayEngine::recordLevels(std::size_t bar) {
    for (LevelTrack& track : result_.levels) {
        track.values[bar] = levels_.level(market_.cells(), lines_.table(), track.line, track.kind);
    }
}

void ReplayEngine::checkStops(std::size_t bar, const BarTick& tick, bool first) {
    for (const OpenOrder& order : book_.orders()) {
        const std::optional<StopFill> fill = stopFill(api_, order, closingPrice(order.cmd), first, settings_.digits);
        if (fill) closeOrder(bar, tick.name, order, order.lots, fill->price, fill->reason);
    }
}

bool ReplayEngine::logAnswer(const FilterAnswer& answer, std::size_t bar, const std::string& title) {
    log_.info(bars_[bar].time, title, answer.info);
    log_.debug(bars_[bar].time, title, answer.debug);
    return answer.value == 1.0;
}

void ReplayEngine::signals(std::size_t bar) {
    const int32_t barCount = static_cast<int32_t>(bar + 1);
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        const std::string side = sideName(cmd);
        if (book_.count(cmd) > 0) {
            const int32_t kind = api_.getTRCmdIdxCloseSL(cmd);
            const FilterAnswer answer = filters_.close(rates_, barCount, market_, lines_, cmd, kind);
            if (logAnswer(answer, bar, "open  _TR_filterTrendClose " + side + " " + api_.getTRCmdStr(kind))) {
                for (const OpenOrder& order : book_.orders()) {
                    if (api_.getCmdIndex(order.cmd) == api_.getCmdIndex(cmd)) {
                        closeOrder(bar, "open", order, order.lots, closingPrice(cmd), "closeSL");
                    }
                }
            }
        }
        if (book_.count(cmd) == 0) {
            const int32_t kind = api_.getTRCmdIdxStart(cmd);
            const FilterAnswer start = filters_.close(rates_, barCount, market_, lines_, cmd, kind);
            if (logAnswer(start, bar, "open  _TR_filterTrendClose " + side + " " + api_.getTRCmdStr(kind))) {
                openOrder(bar, cmd, signalName(start));
                continue;
            }
            const FilterAnswer reversal = filters_.reversal(rates_, barCount, market_, lines_, cmd);
            if (logAnswer(reversal, bar, "open  _TR_filterTrendReversal " + side)) openOrder(bar, cmd, signalName(reversal));
        } else if (book_.count(cmd) < settings_.maxOrders) {
            const int32_t kind = api_.getTRCmdIdxAdd(cmd);
            const FilterAnswer add = filters_.close(rates_, barCount, market_, lines_, cmd, kind);
            if (logAnswer(add, bar, "open  _TR_filterTrendClose " + side + " " + api_.getTRCmdStr(kind))) {
                openOrder(bar, cmd, signalName(add));
            }
        }
    }
}

void ReplayEngine::openOrder(std::size_t bar, int32_t cmd, const std::string& entry) {
    const double* markets = market_.cells();
    const double* table = lines_.table();
    const double price = api_.getOpeningPrice(kSymbolIndex, cmd, markets, 0.0, 0);
    // The lines give the stop loss and take profit; the settings' distances
    // stand in where no line does. "None" (0) is kept as it is.
    double stopLoss = api_._TR_getSL(kSymbolIndex, markets, table, cmd, price);
    if (stopLoss == 0.0 && settings_.stopLoss > 0) stopLoss = api_.getSL(kSymbolIndex, cmd, markets, price, settings_.stopLoss);
    if (stopLoss != 0.0) stopLoss = api_.adjustSL(kSymbolIndex, cmd, markets, stopLoss);
    double takeProfit = api_._TR_getTP(kSymbolIndex, markets, table, cmd, price);
    if (takeProfit == 0.0 && settings_.takeProfit > 0) {
        takeProfit = api_.getTP(kSymbolIndex, cmd, markets, price, settings_.takeProfit);
    }
    if (takeProfit != 0.0) takeProfit = api_.adjustTP(kSymbolIndex, cmd, markets, takeProfit);
    const double lots = api_.adjustLots(kSymbolIndex, markets, settings_.lots, 0.0);
    const int64_t time = bars_[bar].time;
    if (lots <= 0.0) {
        log_.info(time, "open  " + sideName(cmd) + " refused", "lots " + priceText(settings_.lots) + " below the minimum lot\n");
        return;
    }
    const int32_t ticket = nextTicket_;
    if (!book_.book(cmd, ticket, lots, price, stopLoss, takeProfit, static_cast<int32_t>(time))) {
        log_.info(time, "open  " + sideName(cmd) + " refused", "the order book is full\n");
        return;
    }
    ++nextTicket_;
    notes_[ticket] = OrderNotes{entry, bar, time, {}};
    if (log_.wantsInfo()) {
        std::vector<int32_t> text(kTextElements, 0);
        api_.resetIntBuffer(text.data());
        api_._TR_getTrendLineInfo(kSymbolIndex, markets, lines_.strings(), table, lines_.count(), text.data(),
                                  kTextElements, cmd);
        const std::string title = "open  #" + std::to_string(ticket) + " " + sideName(cmd) + " (" + entry + ")";
        log_.info(time, title + "  _printArrays", book_.listing());
        log_.info(time, title + "  getOrderInfo", book_.riskReward(cmd));
        log_.info(time, title + "  _TR_getTrendLineInfo", api_.intBufferToString(text.data()));
    }
}

void ReplayEngine::closeOrder(std::size_t bar, const char* tickName, const OpenOrder& order, double lots, double price,
                              const char* reason) {
    const bool whole = api_.dCompare(lots, order.lots, 2) >= 0;
    const double closed = whole ? order.lots : lots;
    const OrderNotes& notes = notes_.at(order.ticket);
    const double points = api_._NormalizeDouble((price - order.open) * api_.getCmdDirection(order.cmd) / settings_.point, 1);
    result_.rows.push_back(TradeRow{order.ticket, order.cmd, notes.openTime, order.open, notes.openBar, bars_[bar].time,
                                    price, bar, closed, order.lotsStart, reason, points, notes.entry});
    if (whole) {
        book_.remove(order.ticket);
    } else {
        book_.reduce(order.ticket, closed);
    }
    if (log_.wantsInfo()) {
        std::string what;
        appendFormat(what, "%s  #%d %s %.2f lots at %.5f (%s, %.1f points)  _printArrays", tickName, order.ticket,
                     sideName(order.cmd).c_str(), closed, price, reason, points);
        log_.info(bars_[bar].time, what, book_.listing());
    }
    if (whole) notes_.erase(order.ticket);
}

void ReplayEngine::manage(std::size_t bar, const BarTick& tick) {
    for (const OpenOrder& order : book_.orders()) {
        partialTakeProfit(bar, tick, order.ticket);
        profitStopLoss(bar, tick, order.ticket);
        profitCover(bar, tick, order.ticket);
    }
}

std::optional<FilterAnswer> ReplayEngine::priceSignal(std::size_t bar, const BarTick& tick, const OpenOrder& order,
                                                     PriceFilter filter, const char* name) {
    const FilterAnswer answer = (filters_.*filter)(market_, lines_, order.cmd, order.open, order.takeProfit);
    log_.debug(bars_[bar].time, std::string(tick.name) + "  " + name + " #" + std::to_string(order.ticket), answer.debug);
    if (!(answer.value > 0.0) || answer.line < 0) return std::nullopt;
    return answer;
}

void ReplayEngine::partialTakeProfit(std::size_t bar, const BarTick& tick, int32_t ticket) {
    const std::optional<OpenOrder> order = book_.find(ticket);
    if (!order) return;
    const std::optional<FilterAnswer> answer =
        priceSignal(bar, tick, *order, &TrendFilters::partialTakeProfit, "_TR_filterTrendPartialTP");
    if (!answer) return;
    std::vector<int32_t>& used = notes_.at(ticket).partialLines;
    if (std::find(used.begin(), used.end(), answer->line) != used.end()) return;
    used.push_back(answer->line);
    const double lots = api_.adjustLots(kSymbolIndex, market_.cells(), order->lots * answer->value, 0.0);
    if (lots > 0.0) closeOrder(bar, tick.name, *order, lots, closingPrice(order->cmd), "partialTP");
}

void ReplayEngine::profitStopLoss(std::size_t bar, const BarTick& tick, int32_t ticket) {
    const std::optional<OpenOrder> order = book_.find(ticket);
    if (!order) return;
    const std::optional<FilterAnswer> answer =
        priceSignal(bar, tick, *order, &TrendFilters::profitStopLoss, "_TR_filterTrendProfitSL");
    if (!answer) return;
    // The stop moves to the line's second value in points behind the line.
    const double line = api_.getTRPrice(lines_.table(), answer->line, 0);
    const double proposed = api_.getSL(kSymbolIndex, order->cmd, market_.cells(), line, wholePoints(answer->value));
    moveStopLoss(bar, tick, *order, proposed, "profit stop-loss");
}

void ReplayEngine::profitCover(std::size_t bar, const BarTick& tick, int32_t ticket) {
    const int32_t levels = static_cast<int32_t>(settings_.cover.size());
    std::optional<OpenOrder> order = book_.find(ticket);
    if (!order || levels == 0) return;
    const double* markets = market_.cells();
    const int32_t reached =
        api_.getProfitCoverIndex(kSymbolIndex, order->cmd, markets, cover_.data(), levels, order->coverIndex, order->open, 0.0);
    if (reached <= order->coverIndex) return;
    book_.setCoverIndex(ticket, reached);
    // Stop loss and take profit of the level lie that many points on the
    // profit side of the open price; 0 leaves them as they are.
    const int32_t stopLoss = api_.getProfitCoverSLsize(kSymbolIndex, cover_.data(), reached);
    if (stopLoss > 0) {
        moveStopLoss(bar, tick, *order, api_.getTP(kSymbolIndex, order->cmd, markets, order->open, stopLoss),
                     "profit cover");
    }
    const int32_t takeProfit = api_.getProfitCoverTPsize(kSymbolIndex, cover_.data(), reached);
    if (takeProfit > 0) {
        const double level = api_.adjustTP(kSymbolIndex, order->cmd, markets,
                                           api_.getTP(kSymbolIndex, order->cmd, markets, order->open, takeProfit));
        book_.setTakeProfit(ticket, level);
        log_.info(bars_[bar].time, std::string(tick.name) + "  #" + std::to_string(ticket) + " profit cover",
                  "take profit " + priceText(order->takeProfit) + " -> " + priceText(level) + "\n");
    }
    order = book_.find(ticket);
    const double lots = api_.adjustLots(
        kSymbolIndex, markets,
        api_.getProfitCoverCloseLots(kSymbolIndex, cover_.data(), reached, order->lotsStart, order->lots), 0.0);
    if (lots > 0.0) closeOrder(bar, tick.name, *order, lots, closingPrice(order->cmd), "profitCover");
}

void ReplayEngine::moveStopLoss(std::size_t bar, const BarTick& tick, const OpenOrder& order, double proposed,
                                const char* why) {
    const double level = api_.adjustSL(kSymbolIndex, order.cmd, market_.cells(), proposed);
    // A stop loss only ever moves in the order's favour.
    const bool better = order.stopLoss == 0.0 ||
                        api_.dCompare(level, order.stopLoss, settings_.digits) * api_.getCmdDirection(order.cmd) > 0;
    if (!better) return;
    book_.setStopLoss(order.ticket, level);
    log_.info(bars_[bar].time, std::string(tick.name) + "  #" + std::to_string(order.ticket) + " " + why,
              "stop loss " + priceText(order.stopLoss) + " -> " + priceText(level) + "\n");
}

double ReplayEngine::closingPrice(int32_t cmd) const { return api_.getClosingPrice(kSymbolIndex, cmd, market_.cells()); }

std::string ReplayEngine::sideName(int32_t cmd) const {
    std::string name = api_.getCmdStr(cmd);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string ReplayEngine::signalName(const FilterAnswer& answer) const {
    if (answer.line < 0 || answer.line >= lines_.count()) return "?";
    return lines_.line(answer.line).name + " " + api_.getTRCmdStr(answer.kind);
}

}  // namespace replay
