#include "replay/session/replay_request.h"

namespace replay {

ReplayRequest replayRequest(const Options& options) {
    ReplayRequest request;
    request.history = options.history;
    request.lines = options.lines;
    request.historyGiven = !options.histories.empty();
    request.linesGiven = !options.linesFiles.empty();
    request.settingsFile = options.settings;
    request.sets = options.sets;
    const std::string source = options.from && options.to ? "options --from and --to"
                               : options.from               ? "option --from"
                                                            : "option --to";
    request.period = Period{options.from, options.to, source};
    request.duplicates = options.duplicates;
    request.faults = options.faults;
    request.faultsText = options.faultsText;
    request.faultsSeed = options.faultsSeed;
    request.barWidth = options.barWidth;
    request.linePrices = options.linePrices;
    request.model = options.model;
    request.ticks = options.ticks;
    request.exportHst = options.exportHst;
    request.monteCarlo = options.monteCarlo;
    request.seed = options.seed;
    request.info = options.info;
    request.debug = options.debug;
    return request;
}

}  // namespace replay
