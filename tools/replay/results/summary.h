// The summary: what a replay's closes add up to, as typed figures, as text
// for people (summary.txt) and for programs (summary.json).
//
// A trade is one close (see statistics.h). An order's points are the points
// of its closes weighted by their share of the order's starting lots (half
// the lots closed 100 points up and half 20 points down make 40 points).
#ifndef TRADELIB_REPLAY_RESULTS_SUMMARY_H
#define TRADELIB_REPLAY_RESULTS_SUMMARY_H

#include <span>
#include <string>
#include <vector>

#include "replay/base/text_sink.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/results/replay_result.h"
#include "replay/results/statistics.h"

namespace replay {

struct Summary {
    int trades = 0;  // closes
    int wins = 0;    // profit trades
    int losses = 0;  // loss trades
    double netPoints = 0.0;  // the orders' points, each to a tenth, added up
    int orders = 0;
    int partialCloses = 0;  // closes that left a part of their order open
    // What the closes cost besides the price's move, and the margin.
    Costs costs;
    MarginFigures margin;
};

// The booked trade rows' counts.
Summary summarize(const TradeRows& rows);

// The summary as printed and written: the history, the lines, the counts,
// then the statistics and, where the statistics hold it, the account's
// course (equity_figures.h), one "label: figures" line each.
std::string summaryText(const Summary& summary, const Statistics& statistics, const Settings& settings,
                        std::span<const Bar> bars, std::size_t lineCount);

// One figure of the summary as summary.json holds it: its key, and its value
// as the text the summary writes ("203.43", "42"; a name or a time without
// JSON's quotes); numeric for a count, money, points or a percent.
struct SummaryFigure {
    std::string key;
    std::string value;
    bool numeric;
};

// The figures of summary.json, in its order.
std::vector<SummaryFigure> summaryFigures(const Summary& summary, const Statistics& statistics,
                                          const Settings& settings, std::span<const Bar> bars,
                                          std::size_t lineCount);

// The figures as one JSON object.
std::string summaryJson(const std::vector<SummaryFigure>& figures);

// The same figures as one JSON object, a key a figure: money and percents
// with the two decimals of the text, counts as whole numbers.
std::string summaryJson(const Summary& summary, const Statistics& statistics, const Settings& settings,
                        std::span<const Bar> bars, std::size_t lineCount);

}  // namespace replay

#endif
