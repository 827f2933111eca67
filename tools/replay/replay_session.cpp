#include "replay/replay_session.h"

#include <limits>

#include "replay/history_csv.h"
#include "replay/lines_file.h"
#include "replay/mt4_time.h"
#include "replay/plain_text.h"
#include "replay/report_html.h"
#include "replay/simulator.h"
#include "replay/statistics.h"
#include "replay/svg_chart.h"
#include "replay/symbol_inference.h"
#include "replay/trade_summary.h"
#include "replay/trend_table.h"

namespace replay {

Settings loadSettings(const LibraryApi& api, const std::string& settingsFile, const std::vector<std::string>& sets) {
    Settings settings = defaultSettings(api);
    if (!settingsFile.empty()) applySettingsText(settings, readWholeFile(settingsFile), settingsFile);
    for (const std::string& set : sets) {
        const std::size_t equals = set.find('=');
        applySetting(settings, trimBlanks(std::string_view(set).substr(0, equals)),
                     trimBlanks(std::string_view(set).substr(equals + 1)), "option --set", 0);
    }
    const std::string source = settingsFile.empty() ? "settings" : settingsFile;
    checkTraderSettings(api, settings, source);
    checkSettings(settings, source);
    return settings;
}

ReplayInputs loadInputs(const LibraryApi& api, const Options& options) {
    ReplayInputs inputs{loadSettings(api, options.settings, options.sets), {}, {}};
    HistoryFile history = readHistoryFile(options.history);
    inputs.warnings = applyHistory(inputs.settings, history, options.history);
    if (!options.from && !options.to) {
        inputs.bars = std::move(history.bars);
        return inputs;
    }
    const int64_t from = options.from.value_or(std::numeric_limits<int64_t>::min());
    const int64_t to = options.to.value_or(std::numeric_limits<int64_t>::max());
    inputs.bars = barsBetween(history.bars, from, to);
    if (inputs.bars.empty()) {
        const std::string source = options.from && options.to ? "options --from and --to"
                                   : options.from               ? "option --from"
                                                                : "option --to";
        const std::string period = options.from && options.to ? "from " + formatTime(from) + " to " + formatTime(to)
                                   : options.from               ? "from " + formatTime(from) + " on"
                                                                : "up to " + formatTime(to);
        throw InputError(source, 0, "",
                         "no bar of " + options.history + " lies " + period + " (its bars run from " +
                             formatTime(history.bars.front().time) + " to " + formatTime(history.bars.back().time) + ")");
    }
    return inputs;
}

SessionOutputs runSession(const LibraryApi& api, const Options& options, const OutputWriter& write) {
    ReplayInputs inputs = loadInputs(api, options);
    const Settings& settings = inputs.settings;
    const std::vector<Bar>& bars = inputs.bars;
    const std::vector<std::string> names = commandNames(api);
    LinesFile linesFile = readLinesFile(options.lines, names);
    const std::vector<ChartLine>& lines = linesFile.lines;

    TextLog log(options.info, options.debug);
    Simulator simulator(api, bars, lines, settings, log);
    simulator.recordLevels(chartLevelBars(bars, options.barWidth));
    const ReplayResult result = simulator.run();
    const Summary summary = summarize(result.rows);
    const Statistics statistics = computeStatistics(result.rows, settings.deposit, result.drawdowns);

    SessionOutputs outputs;
    // An output handed to the writer is let go at once.
    const auto handOver = [&write](const char* name, std::string& content) {
        if (!write) return;
        write(name, content);
        std::string().swap(content);
    };
    outputs.warnings = std::move(inputs.warnings);
    outputs.warnings.insert(outputs.warnings.end(), linesFile.warnings.begin(), linesFile.warnings.end());
    outputs.summary = summaryText(summary, statistics, settings, bars, lines.size());
    outputs.summaryJson = summaryJson(summary, statistics, settings, bars, lines.size());
    outputs.trades = tradesCsv(result.rows, settings);
    handOver("trades.csv", outputs.trades);
    outputs.orders = ordersCsv(result.events, settings);
    handOver("orders.csv", outputs.orders);
    std::string headline;
    appendFormat(headline, "%s replay: %zu bars, %zu lines  |  trades %d, wins %d, losses %d, net points %.1f",
                  settings.symbol.c_str(), bars.size(), lines.size(), summary.trades, summary.wins, summary.losses,
                  summary.netPoints);
    outputs.chart = renderChart(ChartInput{bars, lines, result, names, settings, headline, options.barWidth});
    handOver("chart.svg", outputs.chart);
    outputs.report = renderReport(ReportInput{bars, lines, result, names, settings, headline, outputs.summaryJson});
    handOver("report.html", outputs.report);
    handOver("summary.json", outputs.summaryJson);
    outputs.texts = log.text();
    return outputs;
}

}  // namespace replay
