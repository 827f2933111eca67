// A finished replay as its pictures show it: the bars and lines it ran on,
// what came of them, the names of the commands, the settings and a
// headline. The chart and the report page are both drawn from one of these.
#ifndef TRADELIB_REPLAY_OUTPUTS_FINISHED_REPLAY_H
#define TRADELIB_REPLAY_OUTPUTS_FINISHED_REPLAY_H

#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/results/replay_result.h"

namespace replay {

struct FinishedReplay {
    const std::vector<Bar>& bars;
    const std::vector<ChartLine>& lines;
    const ReplayResult& result;
    const std::vector<std::string>& kindNames;  // command names by kind
    const Settings& settings;
    std::string headline;                 // the chart's heading and the page's title
    const BarPyramid* pyramid = nullptr;  // the bars' pyramid when it is built already
};

}  // namespace replay

#endif
