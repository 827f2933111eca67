// The trade list and its summary: what a replay's closes add up to.
//
// A trade is one order from its opening to its last close. Its points are
// the points of its closes weighted by their share of the order's lots
// (half the lots closed 100 points up and half 20 points down make 40
// points); a win is a trade with more than 0 points, a loss one with less.
#ifndef TRADELIB_REPLAY_TRADE_SUMMARY_H
#define TRADELIB_REPLAY_TRADE_SUMMARY_H

#include <string>
#include <vector>

#include "replay/history_csv.h"
#include "replay/replay_result.h"
#include "replay/settings.h"

namespace replay {

struct Summary {
    int trades = 0;
    int wins = 0;
    int losses = 0;
    double netPoints = 0.0;
    int closes = 0;
    int partialCloses = 0;
};

Summary summarize(const std::vector<TradeRow>& rows);

// The trades CSV: a header, then one row per close:
// ticket,side,open_time,open_price,close_time,close_price,lots,reason,points,entry
std::string tradesCsv(const std::vector<TradeRow>& rows, const Settings& settings);

// The summary as printed and written: the history, the lines, the counts.
std::string summaryText(const Summary& summary, const Settings& settings, const std::vector<Bar>& bars,
                        std::size_t lineCount);

}  // namespace replay

#endif
