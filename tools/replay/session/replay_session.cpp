#include "replay/session/replay_session.h"

#include <filesystem>
#include <limits>

#include "replay/base/output_folder.h"
#include "replay/base/plain_text.h"
#include "replay/broker/simulator.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/hst_file.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/line_prices.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/inputs/timeframes.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/outputs/report_html.h"
#include "replay/outputs/svg_chart.h"
#include "replay/outputs/trade_lists.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"
#include "replay/session/tick_inputs.h"
#include "replay/terminal/line_records.h"

namespace replay {

Settings loadSettings(const LibraryApi& api, const std::string& settingsFile, const std::vector<std::string>& sets,
                      const std::vector<PlacedSetting>& placed) {
    Settings settings = defaultSettings(api);
    if (!settingsFile.empty()) applySettingsText(settings, readWholeFile(settingsFile), settingsFile);
    for (const std::string& set : sets) {
        const std::size_t equals = set.find('=');
        applySetting(settings, trimBlanks(std::string_view(set).substr(0, equals)),
                     trimBlanks(std::string_view(set).substr(equals + 1)), "option --set", 0);
    }
    for (const PlacedSetting& setting : placed) applySetting(settings, setting.key, setting.value, setting.file, setting.line);
    const std::string source = settingsFile.empty() ? "settings" : settingsFile;
    checkTraderSettings(api, settings, source);
    checkSettings(settings, source);
    return settings;
}

ReplayInputs loadInputs(const LibraryApi& api, const Options& options) {
    ReplayInputs inputs{loadSettings(api, options.settings, options.sets), {}, {}, {}};
    // With --ticks and no --history, the chart's bars are made of the finer data.
    const bool madeOfTicks = !options.ticks.empty() && options.histories.empty();
    HistoryFile history;
    if (!madeOfTicks) {
        history = readHistoryFile(options.history);
        inputs.warnings = applyHistory(inputs.settings, history, options.history);
    }
    if (!options.ticks.empty()) {
        inputs.finer = loadFinerData(options, inputs.settings, madeOfTicks ? &history : nullptr, inputs.warnings);
    }
    Options named = options;
    if (madeOfTicks) named.history = options.ticks;
    inputs.bars = options.from || options.to ? periodBars(history, named) : std::move(history.bars);
    return inputs;
}

std::vector<Bar> periodBars(const HistoryFile& history, const Options& options) {
    if (!options.from && !options.to) return history.bars;
    const int64_t from = options.from.value_or(std::numeric_limits<int64_t>::min());
    const int64_t to = options.to.value_or(std::numeric_limits<int64_t>::max());
    std::vector<Bar> bars = barsBetween(history.bars, from, to);
    if (bars.empty()) {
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
    return bars;
}

Replayed replayBars(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                    const Settings& settings, TextLog& log, std::optional<std::vector<std::size_t>> levelBars,
                    const FaultRun* faults, std::string* linePrices, const FinerData* finer) {
    Simulator simulator(api, bars, lines, settings, log);
    std::optional<TickSource> ticks;
    if (finer && finer->model != TickModel::chartOhlc) {
        ticks.emplace(*finer, bars, settings);
        simulator.withTicks(*ticks);
    }
    if (faults) simulator.withFaults(faults->plan, faults->seed);
    if (linePrices) simulator.writeLinePrices(*linePrices);
    if (levelBars) {
        simulator.recordLevels(std::move(*levelBars));
    } else {
        simulator.keepFiguresOnly();
    }
    Replayed replayed{simulator.run(), {}, {}, ticks ? ticks->modelledBars() : 0, ticks ? ticks->warnings() : Warnings{}};
    replayed.summary = summarize(replayed.result.rows);
    replayed.statistics = computeStatistics(replayed.result.rows, settings.deposit, replayed.result.drawdowns);
    return replayed;
}

SessionOutputs runSession(const LibraryApi& api, const Options& options, const OutputWriter& write) {
    ReplayInputs inputs = loadInputs(api, options);
    const Settings& settings = inputs.settings;
    const std::vector<Bar>& bars = inputs.bars;
    const std::vector<std::string> names = commandNames(api);
    LinesFile linesFile = readLinesFile(options.lines, names);
    const std::vector<ChartLine>& lines = linesFile.lines;

    TextLog log(options.info, options.debug);
    // One pyramid of the bars serves the chart's columns, the chart and the report.
    const BarPyramid pyramid(bars);
    std::optional<FaultRun> faults;
    if (options.faults) faults = FaultRun{*options.faults, options.faultsSeed};
    std::string linePricesCsv;
    if (!options.exportHst.empty()) {
        writeHstFile(options.exportHst,
                     HistoryHeader{settings.symbol, timeframeNamed(settings.timeframe)->minutes, settings.digits}, bars);
    }
    const Replayed replayed = replayBars(api, bars, lines, settings, log, chartLevelBars(pyramid, options.barWidth),
                                         faults ? &*faults : nullptr, options.linePrices ? &linePricesCsv : nullptr,
                                         &inputs.finer);
    if (options.linePrices && write) write("line_prices.csv", linePricesCsv);
    const ReplayResult& result = replayed.result;
    const Summary& summary = replayed.summary;
    const Statistics& statistics = replayed.statistics;

    SessionOutputs outputs;
    // An output handed to the writer is let go at once.
    const auto handOver = [&write](const char* name, std::string& content) {
        if (!write) return;
        write(name, content);
        std::string().swap(content);
    };
    outputs.broken = result.broken;
    outputs.warnings = std::move(inputs.warnings);
    outputs.warnings.insert(outputs.warnings.end(), linesFile.warnings.begin(), linesFile.warnings.end());
    // A tick file read for the chart's bars has told its warnings already.
    if (!options.histories.empty()) {
        outputs.warnings.insert(outputs.warnings.end(), replayed.tickWarnings.begin(), replayed.tickWarnings.end());
    }
    const LinePrices linePrices(bars, timeframeSeconds(settings.timeframe), settings.linePrices);
    for (std::string& warning : linesOutsideHistory(lines, linePrices, bars, options.lines)) {
        outputs.warnings.push_back(std::move(warning));
    }
    outputs.summary = summaryText(summary, statistics, settings, bars, lines.size()) +
                      modelSummaryText(options.model, replayed.modelledBars, bars.size());
    std::vector<SummaryFigure> figures = summaryFigures(summary, statistics, settings, bars, lines.size());
    for (SummaryFigure& figure : modelFigures(options.model, replayed.modelledBars, bars.size())) {
        figures.push_back(std::move(figure));
    }
    outputs.summaryJson = summaryJson(figures);
    // The lists, the chart and the report reach their files a megabyte at a time.
    const auto sink = [&write](const char* name) -> TextSink {
        if (!write) return nullptr;
        return [&write, name](std::string& text) { write(name, text); };
    };
    outputs.trades = tradesCsv(result.rows, settings, sink("trades.csv"));
    handOver("trades.csv", outputs.trades);
    outputs.orders = ordersCsv(result.events, settings, sink("orders.csv"));
    handOver("orders.csv", outputs.orders);
    std::string headline;
    appendFormat(headline, "%s replay: %zu %s, %zu %s  |  trades %d, wins %d, losses %d, net points %.1f",
                  settings.symbol.c_str(), bars.size(), bars.size() == 1 ? "bar" : "bars", lines.size(),
                  lines.size() == 1 ? "line" : "lines", summary.trades, summary.wins, summary.losses, summary.netPoints);
    outputs.chart = renderChart(ChartInput{bars, lines, result, names, settings, headline, options.barWidth, &pyramid},
                                sink("chart.svg"));
    handOver("chart.svg", outputs.chart);
    outputs.report =
        renderReport(ReportInput{bars, lines, result, names, settings, headline, outputs.summaryJson, &pyramid},
                     DetailBudget{}, sink("report.html"));
    handOver("report.html", outputs.report);
    handOver("summary.json", outputs.summaryJson);
    outputs.texts = log.text();
    return outputs;
}

SessionOutputs writeSession(const LibraryApi& api, const Options& options, const std::string& folder) {
    const std::filesystem::path path(folder);
    const bool texts = options.info || options.debug;
    OutputFolder out(path);
    // Each large output goes to its file as soon as it is composed; the
    // folder is made for the first, so that refused inputs leave none.
    SessionOutputs outputs = runSession(api, options, [&out, &path](const std::string& name, std::string& content) {
        makeOutputFolder(path);
        out.add(name, content);
    });
    out.add("summary.txt", outputs.summary);
    if (texts) out.add("texts.txt", outputs.texts);
    // A texts.txt or line_prices.csv not from this run goes.
    std::vector<std::string> stale;
    if (!texts) stale.push_back("texts.txt");
    if (!options.linePrices) stale.push_back("line_prices.csv");
    out.commit(stale);
    return outputs;
}

}  // namespace replay
