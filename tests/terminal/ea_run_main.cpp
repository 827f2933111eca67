// The terminal running the example Expert Advisor on a history: the same
// lines and bars as the replay, carried out the way the Expert Advisor
// carries out the trader's actions. The library is bound by name; the lines'
// names and descriptions and the orders' symbols live in int arrays kept by
// the bridge; the EA hands the trader its last TL_TR_PRICE_SHIFTS bars; the
// broker leaves the rest of a partial close open under a new ticket, and the
// EA books nothing itself. The broker's model is the replay's: four ticks a
// bar, stops filled at their level or, at a bar's open, at the open.
//
// Writes trades.csv and summary.txt into the output folder, with each order
// numbered in the order of its opening and its first ticket's entry, so that
// they compare byte for byte with the replay's.
//
//   tradelib_ea_run LIBRARY HISTORY LINES OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "replay/broker/account.h"
#include "replay/results/money.h"
#include "replay/terminal/bar_array.h"
#include "replay/inputs/history_csv.h"
#include "replay/base/library_api.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/broker/simulator.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"
#include "replay/outputs/trade_lists.h"
#include "replay/terminal/trader_calls.h"
#include "replay/terminal/line_records.h"
#include "tradelib.h"

// The bridge's exports the Expert Advisor calls beside the replay's.
#define TL_EA_BRIDGE_FUNCTIONS(X) X(bridgeStringsSize) X(bridgePrepareStrings) X(bridgeSetString)
TL_EXPORT_TABLE(BridgeApi, TL_EA_BRIDGE_FUNCTIONS)

namespace {

using replay::Bar;
using replay::LibraryApi;

constexpr int32_t kSymbol = 0;
constexpr int32_t kSet = 0;
constexpr int32_t kTextInts = 4096;
constexpr int32_t kActionRows = TL_ACT_ROWS + 2 * TL_ORDER_MAX;

// A string array of the bridge: descriptors, then one text slot each.
class BridgeStrings {
public:
    BridgeStrings(const BridgeApi& api, int32_t count, int32_t slotInts)
        : api_(api), count_(count), slotInts_(slotInts), ints_(static_cast<std::size_t>(api.bridgeStringsSize(count, slotInts)), 0) {
        if (api_.bridgePrepareStrings(ints_.data(), size(), count_, slotInts_) != count_) fail("bridgePrepareStrings");
    }
    void set(int32_t index, const std::string& text) {
        if (api_.bridgeSetString(ints_.data(), size(), count_, slotInts_, index, text.c_str()) < 0) fail("bridgeSetString");
    }
    // The terminal hands the library the array itself where it takes a string array.
    MqlString* elements() { return reinterpret_cast<MqlString*>(ints_.data()); }

private:
    int32_t size() const { return static_cast<int32_t>(ints_.size()); }
    [[noreturn]] static void fail(const char* call) { throw std::runtime_error(std::string(call) + " refused"); }

    const BridgeApi& api_;
    int32_t count_;
    int32_t slotInts_;
    std::vector<int32_t> ints_;
};

// An order as the broker holds it, with what the trade list shows of it.
struct Held {
    replay::Position position;
    int32_t number;  // the order's place among the openings
};

class ExpertAdvisorRun {
public:
    ExpertAdvisorRun(const LibraryApi& api, const BridgeApi& bridge, const std::vector<Bar>& bars,
                     const std::vector<replay::ChartLine>& lines, const replay::Settings& settings)
        : api_(api),
          bars_(bars),
          lines_(lines),
          settings_(settings),
          market_(api, settings),
          lineStrings_(bridge, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS),
          symbols_(bridge, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS),
          table_(TL_TR_TABLE_DOUBLES, 0.0),
          stats_(TL_STATS_BYTES, 0),
          orders_(TL_ORDER_SET_BYTES, 0),
          trSettings_(settings.trader.begin(), settings.trader.end()),
          memory_(TL_TRADER_MEMORY_INTS, 0),
          actions_(static_cast<std::size_t>(kActionRows) * TL_ACT_CELLS, 0.0),
          info_(kTextInts, 0),
          debug_(kTextInts, 0),
          text_(kTextInts, 0),
          rates_(TL_TR_PRICE_SHIFTS),
          account_(settings) {}

    std::vector<replay::TradeRow> run() {
        onInit();
        for (std::size_t bar = 0; bar < bars_.size(); ++bar) {
            const std::array<replay::BarTick, 4> ticks = replay::barTicks(bars_[bar]);
            for (std::size_t i = 0; i < ticks.size(); ++i) onTick(bar, ticks[i], i == 0);
            history_.push(account_.balance(), equity_);
        }
        const std::size_t last = bars_.size() - 1;
        while (!held_.empty()) {
            Held& order = held_.begin()->second;
            const int32_t ticket = order.position.ticket;
            close(last, order, order.position.lots, closingPrice(order.position.cmd), "endOfData");
            api_.trForget(kSet, stats_.data(), symbols_.elements(), orders_.data(), ticket);
        }
        history_.setLast(account_.balance(), account_.mark(0.0));
        return std::move(rows_);
    }

    const replay::Account& account() const { return account_; }
    // The balance and the equity at each bar's close, as the replay keeps them.
    const replay::AccountHistory& history() const { return history_; }
    const replay::MarginFigures& margin() const { return margin_; }

private:
    void onInit() {
        api_._TR_init_common();
        api_.initArrays(kSet, stats_.data());
        if (api_.trMemoryReset(memory_.data(), TL_TRADER_MEMORY_INTS) != TL_TRADER_MEMORY_INTS) {
            throw std::runtime_error("trMemoryReset refused");
        }
        std::vector<int32_t> parseDebug(kTextInts, 0);
        for (int32_t record = 0; record < static_cast<int32_t>(lines_.size()); ++record) {
            const replay::ChartLine& line = lines_[static_cast<std::size_t>(record)];
            if (api_._TR_insertEmpty(lineStrings_.elements(), table_.data(), record, record) != 1) {
                throw std::runtime_error("the table refused line " + line.name);
            }
            lineStrings_.set(record * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME, line.name);
            lineStrings_.set(record * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION, line.description);
            api_.setTRProperties(table_.data(), record, line.type, static_cast<double>(line.time1), line.price1,
                                 static_cast<double>(line.time2), line.price2);
            api_._TR_parseParams(lineStrings_.elements(), table_.data(), parseDebug.data(), kTextInts,
                                 settings_.wholeCell(TL_TS_FACTOR), record, text_.data(), kTextInts, TL_TR_ALL_KINDS, 0);
        }
    }

    // The chart's last TL_TR_PRICE_SHIFTS bars, oldest first, the last one forming; the count copied.
    int32_t copyBars(std::size_t bar, const Bar& forming) {
        const std::size_t first = bar + 1 > TL_TR_PRICE_SHIFTS ? bar + 1 - TL_TR_PRICE_SHIFTS : 0;
        for (std::size_t i = first; i < bar; ++i) rates_.store(i - first, bars_[i]);
        rates_.store(bar - first, forming);
        return static_cast<int32_t>(bar - first + 1);
    }

    // The chart position of a time while the chart shows bars 0 to `bar`, as
    // the terminal places an object's anchor: the bar that opens at or before
    // it; from the bar now forming on, whole hours on (the bundled history is
    // H1), since the chart has no bars there yet.
    double chartPosition(int64_t time, std::size_t bar) const {
        if (time < bars_[0].time) return std::floor(static_cast<double>(time - bars_[0].time) / 3600.0);
        const auto shown = bars_.begin() + static_cast<std::ptrdiff_t>(bar) + 1;
        const std::size_t holder =
            static_cast<std::size_t>(std::partition_point(bars_.begin(), shown, [time](const Bar& b) { return b.time <= time; }) -
                                     bars_.begin()) - 1;
        if (holder < bar) return static_cast<double>(holder);
        return static_cast<double>(bar) + std::floor(static_cast<double>(time - bars_[bar].time) / 3600.0);
    }

    // The line prices per shift, stored on a new bar as the EA stores them:
    // what ObjectGetValueByShift gives, the straight line through the
    // anchors' chart positions.
    void storeLinePrices(std::size_t bar) {
        for (int32_t record = 0; record < static_cast<int32_t>(lines_.size()); ++record) {
            const replay::ChartLine& line = lines_[static_cast<std::size_t>(record)];
            if (line.type != TL_TR_TYPE_TREND) {
                api_.setTRPrice(table_.data(), record, 0, line.price1);
                continue;
            }
            const double from = chartPosition(line.time1, bar), to = chartPosition(line.time2, bar);
            for (int32_t shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) {
                const std::size_t at = static_cast<std::size_t>(shift) <= bar ? bar - static_cast<std::size_t>(shift) : 0;
                const double value = from == to ? line.price1
                                                : line.price1 + (line.price2 - line.price1) * (static_cast<double>(at) - from) / (to - from);
                api_.setTRPrice(table_.data(), record, shift, value);
            }
        }
    }

    void onTick(std::size_t bar, const replay::BarTick& tick, bool newBar) {
        market_.quote(tick.price);
        if (newBar) {
            forming_ = Bar{bars_[bar].time, tick.price, tick.price, tick.price, tick.price, 0.0};
            storeLinePrices(bar);
        } else {
            forming_.high = std::max(forming_.high, tick.price);
            forming_.low = std::min(forming_.low, tick.price);
            forming_.close = tick.price;
        }
        forming_.volume += 1.0;
        fillStops(bar, newBar);
        sampleMargin(bar);
        const int32_t barCount = copyBars(bar, forming_);
        if (tradePass(bar, barCount, newBar)) tradePass(bar, barCount, false);
        // The equity after the tick, as the replay samples it.
        double floating = 0.0;
        for (const auto& [ticket, order] : held_) {
            const replay::Position& p = order.position;
            const double closing = closingPrice(p.cmd);
            floating += account_.profit(replay::favourPoints(api_, p, closing, settings_.point), p.lots, closing);
        }
        equity_ = account_.mark(floating);
    }

    // The margin and its level where the replay's broker looks at them, after the stops.
    void sampleMargin(std::size_t bar) {
        double margin = 0.0, floating = 0.0;
        for (const auto& [ticket, order] : held_) {
            const replay::Position& p = order.position;
            const double closing = closingPrice(p.cmd);
            margin += account_.margin(p.lots, closing, bars_[bar].time);
            floating += account_.profit(replay::favourPoints(api_, p, closing, settings_.point), p.lots, closing);
        }
        margin = replay::cents(margin);
        if (margin <= 0.0) return;
        const double level = replay::cents(account_.balance() + floating) / margin * 100.0;
        margin_.maximal = std::max(margin_.maximal, margin);
        if (margin_.lowestLevel == 0.0 || level < margin_.lowestLevel) margin_.lowestLevel = level;
    }

    // The broker's stop loss and take profit; the EA then forgets the order.
    void fillStops(std::size_t bar, bool barOpen) {
        for (auto it = held_.begin(); it != held_.end();) {
            Held& order = (it++)->second;
            const std::optional<replay::StopFill> fill = replay::stopFill(
                api_, order.position, closingPrice(order.position.cmd), barOpen, settings_.digits);
            if (!fill) continue;
            const int32_t ticket = order.position.ticket;
            close(bar, order, order.position.lots, fill->price, fill->reason);
            api_.trForget(kSet, stats_.data(), symbols_.elements(), orders_.data(), ticket);
        }
    }

    bool tradePass(std::size_t bar, int32_t barCount, bool newBar) {
        const int32_t rows = api_.trTick(rates_.data(), barCount, newBar ? 1 : 0, kSymbol, market_.cells(),
                                         lineStrings_.elements(), table_.data(), static_cast<int32_t>(lines_.size()),
                                         kSet, stats_.data(), orders_.data(), trSettings_.data(), memory_.data(),
                                         actions_.data(), kActionRows, info_.data(), kTextInts, debug_.data(), kTextInts);
        if (rows < 0) throw std::runtime_error(std::string("trTick refused: ") + api_.intBufferToString(debug_.data()));
        bool done = false;
        for (int32_t row = 0; row < rows; ++row) done = carryOut(bar, row) || done;
        return done;
    }

    double cell(int32_t row, int32_t field) const {
        return actions_[static_cast<std::size_t>(row) * TL_ACT_CELLS + static_cast<std::size_t>(field)];
    }

    bool carryOut(std::size_t bar, int32_t row) {
        const auto kind = static_cast<int32_t>(cell(row, TL_ACT_KIND));
        const auto cmd = static_cast<int32_t>(cell(row, TL_ACT_CMD));
        const auto ticket = static_cast<int32_t>(cell(row, TL_ACT_TICKET));
        const double lots = cell(row, TL_ACT_LOTS);
        const double price = cell(row, TL_ACT_PRICE);
        const auto time = static_cast<int32_t>(bars_[bar].time);
        int32_t newTicket = 0;
        if (kind == TL_ACTION_OPEN) {
            newTicket = nextTicket_++;
            const auto record = static_cast<int32_t>(cell(row, TL_ACT_RECORD));
            const auto trendKind = static_cast<int32_t>(cell(row, TL_ACT_TREND_KIND));
            const std::string entry = lines_[static_cast<std::size_t>(record)].name + " " + api_.getTRCmdStr(trendKind);
            held_[newTicket] = Held{replay::Position{newTicket, cmd, lots, lots, price, cell(row, TL_ACT_SL),
                                                     cell(row, TL_ACT_TP), bars_[bar].time, bar, entry,
                                                     cell(row, TL_ACT_SL), cell(row, TL_ACT_TP)},
                                    ++openings_};
        } else {
            const auto it = held_.find(ticket);
            if (it == held_.end()) return report(row, false, 0, 0.0, 0.0, time, replay::kErrorInvalidTicket);
            Held& order = it->second;
            if (kind == TL_ACTION_MODIFY) {
                order.position.stopLoss = cell(row, TL_ACT_SL);
                order.position.takeProfit = cell(row, TL_ACT_TP);
                return report(row, true, 0, 0.0, 0.0, time, 0);
            }
            const auto reason = static_cast<int32_t>(cell(row, TL_ACT_REASON));
            const double closed = kind == TL_ACTION_CLOSE ? order.position.lots : std::min(lots, order.position.lots);
            newTicket = close(bar, order, closed, price, replay::closeReason(reason));
            return report(row, true, newTicket, price, closed, time, 0);
        }
        return report(row, true, newTicket, price, lots, time, 0);
    }

    bool report(int32_t row, bool done, int32_t ticket, double price, double lots, int32_t time, int32_t error) {
        const int32_t result = api_.trReport(kSet, stats_.data(), symbols_.elements(), orders_.data(),
                                             lineStrings_.elements(), table_.data(), trSettings_.data(), memory_.data(),
                                             actions_.data(), kActionRows, row, done ? 1 : 0, ticket, price, lots,
                                             time, error, text_.data(), kTextInts, info_.data(), kTextInts);
        if (result == TL_REPORT_REFUSED) {
            throw std::runtime_error(std::string("trReport refused: ") + api_.intBufferToString(info_.data()));
        }
        if (result >= TL_REPORT_DONE && ticket > 0) {
            const int32_t slot = api_.indexOfTck(kSet, stats_.data(), orders_.data(), ticket, 0, 1);
            if (slot >= 0) symbols_.set(slot, settings_.symbol);
        }
        if (result == TL_REPORT_DONE_TEXT) {
            const auto record = static_cast<int32_t>(cell(row, TL_ACT_RECORD));
            lineStrings_.set(record * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION,
                             api_.intBufferToString(text_.data()));
        }
        return result >= TL_REPORT_DONE;
    }

    // Records the close of `lots`; a part leaves the rest open under a new
    // ticket, which is returned (0 when the order closed whole).
    int32_t close(std::size_t bar, Held& order, double lots, double price, const std::string& reason) {
        replay::Position& p = order.position;
        const bool whole = api_.dCompare(lots, p.lots, 2) >= 0;
        const double closed = whole ? p.lots : lots;
        rows_.push_back(replay::closedRow(api_, p, closed, price, bars_[bar].time, bar, reason, settings_.point));
        rows_.back().ticket = order.number;
        account_.book(rows_.back());
        const int32_t ticket = p.ticket;
        if (whole) {
            held_.erase(ticket);
            return 0;
        }
        Held rest = order;
        rest.position.lots = api_._NormalizeDouble(p.lots - closed, 2);
        rest.position.ticket = nextTicket_++;
        held_.erase(ticket);
        held_[rest.position.ticket] = rest;
        return rest.position.ticket;
    }

    double closingPrice(int32_t cmd) const { return api_.getClosingPrice(kSymbol, cmd, market_.cells()); }

    const LibraryApi& api_;
    const std::vector<Bar>& bars_;
    const std::vector<replay::ChartLine>& lines_;
    const replay::Settings& settings_;
    replay::MarketRow market_;
    BridgeStrings lineStrings_;
    BridgeStrings symbols_;
    std::vector<double> table_;
    std::vector<unsigned char> stats_;
    std::vector<unsigned char> orders_;
    std::vector<double> trSettings_;
    std::vector<int32_t> memory_;
    std::vector<double> actions_;
    std::vector<int32_t> info_;
    std::vector<int32_t> debug_;
    std::vector<int32_t> text_;
    replay::BarArray rates_;
    Bar forming_{};
    std::map<int32_t, Held> held_;  // by ticket
    int32_t nextTicket_ = 1;
    int32_t openings_ = 0;
    std::vector<replay::TradeRow> rows_;
    replay::Account account_;
    replay::AccountHistory history_;
    double equity_ = 0.0;
    replay::MarginFigures margin_;
};

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tradelib_ea_run LIBRARY HISTORY LINES OUTDIR\n");
        return 2;
    }
    try {
        const replay::BoundLibrary bound = replay::bindLibrary(argv[1]);
        BridgeApi bridge;
        if (!bridge.bind([&](const char* name) { return bound.library->symbol(name); }).empty()) {
            throw std::runtime_error("the library does not export the bridge");
        }
        const replay::Settings settings = replay::defaultSettings(bound.api);
        const std::vector<Bar> bars = replay::readHistory(argv[2]);
        const std::vector<replay::ChartLine> lines = replay::readLines(argv[3], replay::commandNames(bound.api));
        ExpertAdvisorRun run(bound.api, bridge, bars, lines, settings);
        std::vector<replay::TradeRow> rows = run.run();
        // The replay lists the closes by their order's number; orders open in the order of those numbers.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const replay::TradeRow& a, const replay::TradeRow& b) { return a.closeTime < b.closeTime; });
        const std::string dir = argv[4];
        writeFile(dir + "/trades.csv", replay::tradesCsv(rows, settings));
        replay::Statistics statistics = replay::computeStatistics(rows, settings.deposit, run.account().drawdowns());
        statistics.equity = replay::computeEquityFigures(bars, run.history(), rows, settings.deposit,
                                                         run.account().drawdowns());
        replay::Summary summary = replay::summarize(rows);
        summary.costs = run.account().costs();
        summary.margin = run.margin();
        writeFile(dir + "/summary.txt", replay::summaryText(summary, statistics, settings, bars, lines.size()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tradelib_ea_run: %s\n", error.what());
        return 1;
    }
    return 0;
}
