// The replay's chart as a standalone SVG file that a browser opens as it is:
// the bars as candles, the chart lines, their command levels as the library
// prices them bar by bar, and every entry and exit, with a tooltip on each.
#ifndef TRADELIB_REPLAY_SVG_CHART_H
#define TRADELIB_REPLAY_SVG_CHART_H

#include <string>
#include <vector>

#include "replay/history_csv.h"
#include "replay/lines_file.h"
#include "replay/replay_result.h"
#include "replay/settings.h"

namespace replay {

struct ChartInput {
    const std::vector<Bar>& bars;
    const std::vector<ChartLine>& lines;
    const ReplayResult& result;
    const std::vector<std::string>& kindNames;  // command names by kind
    const Settings& settings;
    std::string headline;
    int barWidth;  // pixels a bar
};

std::string renderChart(const ChartInput& input);

// Text made safe for XML character data and attribute values.
std::string xmlEscaped(const std::string& text);

}  // namespace replay

#endif
