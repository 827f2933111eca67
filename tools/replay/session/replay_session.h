// One replay from its input files to the texts of its outputs.
#ifndef TRADELIB_REPLAY_SESSION_REPLAY_SESSION_H
#define TRADELIB_REPLAY_SESSION_REPLAY_SESSION_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/base/library_api.h"
#include "replay/broker/fault_plan.h"
#include "replay/broker/tick_source.h"
#include "replay/broker/text_log.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/results/replay_result.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"
#include "replay/session/market_bars.h"
#include "replay/session/replay_request.h"

namespace replay {

// The settings: the defaults (the trader's from the library), then the
// settings file (if any), then each "key=value" in order, then the placed
// settings, checked by the replay and by the trader. The settings file's
// rows that set options (readRunFile) are not settings. Throws InputError.
Settings loadSettings(const LibraryApi& api, const std::string& settingsFile, const std::vector<std::string>& sets,
                      const std::vector<PlacedSetting>& placed = {});

// The settings of the request.
Settings loadSettings(const LibraryApi& api, const ReplayRequest& request);

struct ReplayInputs {
    Settings settings;
    std::vector<Bar> bars;  // the look-back, then the period
    std::size_t firstBar = 0;  // the period's first bar
    std::string historyTimeframe;  // of the file's own bars, empty when it tells none
    Warnings warnings;
    FinerData finer;  // --model and --ticks
};

// The settings and the bars of a replay: the settings (loadSettings), the
// history the request names with what it tells of its symbol where the
// settings leave it (applyHistory), gathered into the timeframe in effect
// (resampledBars), and its bars up to the end of the request's period,
// those before its start kept as look-back. With --ticks the finer data too,
// and without --history the bars are made of it (loadFinerData). Throws
// InputError, also for a period that holds no bar.
ReplayInputs loadInputs(const LibraryApi& api, const ReplayRequest& request);

// What the trader did with the bars and lines under the settings, and what
// its closes add up to.
struct Replayed {
    ReplayResult result;
    Summary summary;
    Statistics statistics;
    std::size_t modelledBars = 0;  // the bars whose ticks came from the finer data
    Warnings tickWarnings;         // the tick file's, read as the bars were replayed
};

// Replays the bars through `api`: the simulation and the statistics, the
// texts asked for into `log`, and, when `levelBars` (ascending history
// indexes) are given, the lines' command levels there for the chart, the
// order events and the account bar by bar; without them the result keeps
// what the statistics need alone (a sweep's pass). With `faults` the broker
// fails as they say, and the rules it broke are in the result. Bars before
// `firstBar` are look-back only (Simulator::lookBack). With `linePrices`
// every trend line's price at each bar, as the trader's table holds it, is
// written there (line_prices.csv). With `finer` of a model other than
// chart-ohlc, the ticks inside each bar are the model's.
Replayed replayBars(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                    const Settings& settings, TextLog& log,
                    std::optional<std::vector<std::size_t>> levelBars = std::nullopt,
                    const FaultRun* faults = nullptr, std::size_t firstBar = 0, std::string* linePrices = nullptr,
                    const FinerData* finer = nullptr);

struct SessionOutputs {
    Warnings warnings;    // about inputs read, perhaps not as meant; printed, not written
    std::string summary;  // summary.txt, also printed
    std::string trades;   // trades.csv
    std::string chart;    // chart.svg
    std::string texts;    // texts.txt: the library's texts asked for, empty when none was
    std::string summaryJson;  // summary.json: the statistics of summary.txt for programs
    std::string orders;       // orders.csv: every order event
    std::string equity;       // equity.csv: the balance and the equity at each bar's close
    std::string report;       // report.html: the statistics, the balance and equity, the chart
    std::string runSettings;  // settings.txt: what --settings takes to replay the run again
    std::vector<std::string> broken;  // with --faults: the rules the replay broke
};

// Takes an output as soon as it is composed: its file name ("trades.csv")
// and its text, which it may empty; the session then lets the text go, so
// that no more than one large output is held at a time. The lists come a
// megabyte or so at a time, in order: each call for the same name carries
// the text that follows the last.
using OutputWriter = std::function<void(const std::string& name, std::string& content)>;

// Reads the inputs the request names, replays them through `api` and
// composes the outputs. With `write`, every output but the printed ones
// (summary.txt, texts.txt) is handed to it and left empty in the result.
// Throws InputError for refused input.
SessionOutputs runSession(const LibraryApi& api, const ReplayRequest& request, const OutputWriter& write = nullptr);

// runSession with every output written into `folder`, all or none
// (OutputFolder); texts.txt only with --info or --debug, and one left by an
// earlier run goes. Returns the outputs, of which the printed ones
// (summary.txt, texts.txt) are kept. Throws InputError for refused input and
// std::runtime_error naming a file it cannot write.
SessionOutputs writeSession(const LibraryApi& api, const ReplayRequest& request, const std::string& folder);

}  // namespace replay

#endif
