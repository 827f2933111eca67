#include "replay/replay_session.h"

#include "replay/history_csv.h"
#include "replay/lines_file.h"
#include "replay/plain_text.h"
#include "replay/simulator.h"
#include "replay/statistics.h"
#include "replay/svg_chart.h"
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

SessionOutputs runSession(const LibraryApi& api, const Options& options) {
    const Settings settings = loadSettings(api, options.settings, options.sets);
    const std::vector<Bar> bars = readHistory(options.history);
    const std::vector<std::string> names = commandNames(api);
    const std::vector<ChartLine> lines = readLines(options.lines, names);

    TextLog log(options.info, options.debug);
    Simulator simulator(api, bars, lines, settings, log);
    const ReplayResult result = simulator.run();
    const Summary summary = summarize(result.rows);
    const Statistics statistics = computeStatistics(result.rows, settings.deposit, result.drawdowns);

    SessionOutputs outputs;
    outputs.summary = summaryText(summary, statistics, settings, bars, lines.size());
    outputs.summaryJson = summaryJson(summary, statistics, settings, bars, lines.size());
    outputs.trades = tradesCsv(result.rows, settings);
    outputs.orders = ordersCsv(result.events, settings);
    std::string headline;
    appendFormat(headline, "%s replay: %zu bars, %zu lines  |  trades %d, wins %d, losses %d, net points %.1f",
                  settings.symbol.c_str(), bars.size(), lines.size(), summary.trades, summary.wins, summary.losses,
                  summary.netPoints);
    outputs.chart = renderChart(ChartInput{bars, lines, result, names, settings, headline, options.barWidth});
    outputs.texts = log.text();
    return outputs;
}

}  // namespace replay
