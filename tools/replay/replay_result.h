// What a replay produces: the closed trades and partial closes, and the
// command levels of every line per bar for the chart.
#ifndef TRADELIB_REPLAY_REPLAY_RESULT_H
#define TRADELIB_REPLAY_REPLAY_RESULT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace replay {

// One close: a whole order, or the part of it that a partial close took.
struct TradeRow {
    int32_t ticket;
    int32_t cmd;
    int64_t openTime;
    double openPrice;
    std::size_t openBar;
    int64_t closeTime;
    double closePrice;
    std::size_t closeBar;
    double lots;
    double lotsStart;    // the order's lots when it opened
    std::string reason;  // stopLoss, takeProfit, closeSL, partialTP, profitCover, endOfData
    double points;       // the price move in the order's favour, in points
    std::string entry;   // the line and command that opened it
};

// A command level of one line, bar by bar (0 where the library prices none).
struct LevelTrack {
    int32_t line;
    int32_t kind;
    std::vector<double> values;
};

struct ReplayResult {
    std::vector<TradeRow> rows;
    std::vector<LevelTrack> levels;
};

}  // namespace replay

#endif
