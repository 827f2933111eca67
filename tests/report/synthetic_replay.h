// A replay's inputs and result made up for the report's tests, of any
// length: M1 bars of a random walk from Monday 2010.01.04 with the weekends
// left out, as an FX history has them; a horizontal line and a trend line
// with a command level each; and an order every `orderEvery` bars, each
// opened with a stop loss and a take profit, its stop moved once, half of it
// closed, then the rest, with the account's balance and equity on every bar.
// The same arguments give the same replay on every platform.
#ifndef TRADELIB_TESTS_REPORT_SYNTHETIC_REPLAY_H
#define TRADELIB_TESTS_REPORT_SYNTHETIC_REPLAY_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/outputs/svg_chart.h"
#include "replay/results/replay_result.h"
#include "tradelib.h"

namespace reporttest {

struct SyntheticReplay {
    std::vector<replay::Bar> bars;
    std::vector<replay::ChartLine> lines;
    replay::ReplayResult result;
    std::string summaryJson;
};

inline constexpr double kPoint = 0.00001;

inline double pointsToPrice(int64_t points) { return std::round(static_cast<double>(points)) * kPoint; }

inline SyntheticReplay syntheticReplay(std::size_t barCount, std::size_t orderEvery) {
    SyntheticReplay replay;
    std::mt19937 random(20240601u);
    const auto move = [&](int range) { return static_cast<int64_t>(random() % static_cast<unsigned>(2 * range + 1)) - range; };

    // Bars: a minute each, Monday to Friday.
    int64_t time = 1262563200;  // 2010.01.04 00:00, a Monday
    int64_t close = 110000;
    replay.bars.reserve(barCount);
    for (std::size_t i = 0; i < barCount; ++i) {
        if ((time / 86400 + 4) % 7 == 6) time += 2 * 86400;  // Saturday 00:00 to Monday 00:00
        const int64_t open = close + move(1);
        close = open + move(12);
        if (close < 90000 || close > 140000) close = 2 * open - close;  // stays within 0.9 and 1.4
        const int64_t high = std::max(open, close) + move(4) + 4, low = std::min(open, close) - move(4) - 4;
        replay.bars.push_back(replay::Bar{time, pointsToPrice(open), pointsToPrice(high), pointsToPrice(low),
                                          pointsToPrice(close), 1.0});
        time += 60;
    }

    const int64_t first = replay.bars.front().time, last = replay.bars.back().time;
    replay.lines.push_back(replay::ChartLine{"R1200", TL_TR_TYPE_HLINE, 0, 1.12, 0, 0.0, "sellReversal 10  sellSL 25", 1});
    replay.lines.push_back(
        replay::ChartLine{"Up</script>", TL_TR_TYPE_TREND, first, 1.05, last, 1.25, "buyStart 5, 30 & more", 2});
    // sellSL 250 points above R1200 for the first half; buyStart 50 points above the trend line throughout.
    std::vector<double> flat(barCount, 0.0), sloped(barCount, 0.0);
    const replay::LinePrices prices(replay.bars, 60, replay::LinePricing::bars);
    for (std::size_t i = 0; i < barCount; ++i) {
        if (i < barCount / 2) flat[i] = 1.1225;
        sloped[i] = std::round(prices.at(replay.lines[1], i) / kPoint + 50) * kPoint;
    }
    const std::vector<std::size_t> chartBars = replay::chartLevelBars(replay.bars, 4);
    replay.result.levels.push_back(replay::levelTrackOf(0, TL_TR_SELL_SL, flat, replay.bars, kPoint, 5, chartBars));
    replay.result.levels.push_back(replay::levelTrackOf(1, TL_TR_BUY_START, sloped, replay.bars, kPoint, 5, chartBars));

    // Orders, one at a time, each with its events and two closes.
    double balance = 10000.0;
    std::vector<double> openProfit(barCount, 0.0);
    int32_t ticket = 0;
    for (std::size_t open = orderEvery; open + 200 < barCount; open += orderEvery) {
        ++ticket;
        const bool buy = ticket % 2 == 1;
        const int32_t cmd = buy ? TL_OP_BUY : TL_OP_SELL;
        const double side = buy ? 1.0 : -1.0;
        const std::size_t modify = open + 20 + static_cast<std::size_t>(random() % 40);
        const std::size_t partial = modify + 10 + static_cast<std::size_t>(random() % 40);
        const std::size_t end = partial + 10 + static_cast<std::size_t>(random() % 60);
        const replay::Bar& at = replay.bars[open];
        const double openPrice = at.open, stopLoss = openPrice - side * 0.003, takeProfit = openPrice + side * 0.006;
        const double movedStop = openPrice - side * 0.001;
        const std::string entry = buy ? "Up</script> buyStart" : "R1200 sellReversal";
        const auto event = [&](std::size_t bar, const char* kind, double price, double lots, double sl, const char* reason) {
            replay.result.events.push_back(replay::OrderEvent{ticket, cmd, replay.bars[bar].time, bar, kind, price, lots, sl,
                                                              takeProfit, reason});
        };
        event(open, "open", openPrice, 0.10, stopLoss, entry.c_str());
        event(modify, "modify", 0.0, 0.10, movedStop, "");
        const auto closeAt = [&](std::size_t bar, double lots, const char* reason) {
            const double price = replay.bars[bar].close;
            const double points = std::round((price - openPrice) * side / kPoint * 10.0) / 10.0;
            const double profit = std::round(points * lots * 100.0) / 100.0;
            balance += profit;
            replay.result.rows.push_back(replay::TradeRow{ticket, cmd, at.time, openPrice, open, replay.bars[bar].time, price,
                                                          bar, lots, 0.10, reason, points, entry, profit, balance});
            event(bar, lots < 0.10 && std::string(reason) == "partialTP" ? "partial" : "close", price, lots, movedStop, reason);
        };
        for (std::size_t bar = open; bar < partial; ++bar) {
            openProfit[bar] = std::round((replay.bars[bar].close - openPrice) * side / kPoint * 0.10 * 100.0) / 100.0;
        }
        closeAt(partial, 0.05, "partialTP");
        for (std::size_t bar = partial; bar < end; ++bar) {
            openProfit[bar] = std::round((replay.bars[bar].close - openPrice) * side / kPoint * 0.05 * 100.0) / 100.0;
        }
        closeAt(end, 0.05, "stopLoss");
    }

    // The balance after the closes up to each bar, the equity with the open order's profit.
    std::size_t row = 0;
    double current = 10000.0;
    for (std::size_t bar = 0; bar < barCount; ++bar) {
        for (; row < replay.result.rows.size() && replay.result.rows[row].closeBar <= bar; ++row) {
            current = replay.result.rows[row].balance;
        }
        replay.result.account.push(current, current + openProfit[bar]);
    }

    replay.summaryJson = "{\"initial_deposit\": 10000, \"total_net_profit\": " + std::to_string(balance - 10000.0) +
                         ", \"orders\": " + std::to_string(ticket) +
                         ", \"total_trades\": " + std::to_string(replay.result.rows.size()) +
                         ", \"maximal_drawdown\": {\"money\": 123.45, \"percent\": 1.2}, \"note\": \"a <b>made-up</b> replay\"}";
    return replay;
}

}  // namespace reporttest

#endif
