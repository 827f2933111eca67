// The replay's chart as a standalone SVG file that a browser opens as it is:
// the bars as candles, the chart lines, their command levels as the library
// prices them bar by bar, and every entry and exit, with a tooltip on each.
// A history of more bars than 16,000 pixels hold is drawn in the coarser
// bars of its bar pyramid (bar_pyramid.h), and of more than 1,000 orders
// only the 1,000 that moved most (points times lots) are drawn, so that the
// file stays a few megabytes; the headline then says so.
#ifndef TRADELIB_REPLAY_OUTPUTS_SVG_CHART_H
#define TRADELIB_REPLAY_OUTPUTS_SVG_CHART_H

#include <cstddef>
#include <string>
#include <vector>

#include "replay/base/text_sink.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/outputs/finished_replay.h"
#include "replay/results/replay_result.h"

namespace replay {

// The replay, and the pixels a bar takes.
struct ChartInput : FinishedReplay {
    int barWidth;
};

// The chart, handed to `sink` a megabyte or so at a time when there is one;
// returns the rest. The result's level tracks must hold their levels at the bars
// chartLevelBars names for the same bars and bar width.
std::string renderChart(const ChartInput& input, const TextSink& sink = nullptr);

// The history indexes of the bars whose command levels the chart draws, in
// order: every bar when the history fits the plot, else the last history
// bar of each bar of the coarser level drawn.
std::vector<std::size_t> chartLevelBars(const std::vector<Bar>& bars, int barWidth);
// The same from the bars' pyramid.
std::vector<std::size_t> chartLevelBars(const BarPyramid& pyramid, int barWidth);

}  // namespace replay

#endif
