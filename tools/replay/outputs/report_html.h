// report.html: the replay as one page that a browser opens offline, with
// nothing to fetch: the candle chart with the lines, their command levels,
// every order's entry, stop loss and take profit as they moved, and its
// closes, to zoom into and pan, and below the bars the balance, the equity and
// the drawdown; then the statistics, the monthly returns and the trade list.
// The page holds the charting library, its own script and the replay's data
// inline; the data is the bars of report_detail.h's budget, the levels as
// straight pieces (level_segments.h) and the orders, packed as
// report_encoding.h describes.
#ifndef TRADELIB_REPLAY_OUTPUTS_REPORT_HTML_H
#define TRADELIB_REPLAY_OUTPUTS_REPORT_HTML_H

#include <string>
#include <vector>

#include "replay/base/text_sink.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/outputs/finished_replay.h"
#include "replay/outputs/report_detail.h"
#include "replay/results/replay_result.h"

namespace replay {

// The replay, its headline the page's heading, and its statistics.
struct ReportInput : FinishedReplay {
    std::string summaryJson;  // the statistics as a JSON object; empty when there are none
};

// The page, handed to `sink` a megabyte or so at a time when there is one;
// returns the rest.
std::string renderReport(const ReportInput& input, const DetailBudget& budget = DetailBudget{},
                         const TextSink& sink = nullptr);

// The replay's data as the page reads it: one JSON object.
std::string reportData(const ReportInput& input, const DetailBudget& budget = DetailBudget{});

}  // namespace replay

#endif
