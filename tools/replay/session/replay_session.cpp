#include "replay/session/replay_session.h"

#include <filesystem>
#include <span>

#include "replay/base/markup.h"
#include "replay/base/output_folder.h"
#include "replay/base/sha256.h"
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
#include "replay/outputs/equity_csv.h"
#include "replay/outputs/report_html.h"
#include "replay/outputs/svg_chart.h"
#include "replay/outputs/trade_lists.h"
#include "replay/results/monte_carlo.h"
#include "replay/results/statistics.h"
#include "replay/results/run_record.h"
#include "replay/results/summary.h"
#include "replay/results/warm_up.h"
#include "replay/session/run_file.h"
#include "replay/session/tick_inputs.h"
#include "replay/terminal/line_records.h"

namespace replay {

Settings loadSettings(const LibraryApi& api, const std::string& settingsFile, const std::vector<std::string>& sets,
                      const std::vector<PlacedSetting>& placed) {
    Settings settings = defaultSettings(api);
    if (!settingsFile.empty()) applySettingsText(settings, readRunFile(settingsFile).settingsText, settingsFile);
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

Settings loadSettings(const LibraryApi& api, const ReplayRequest& request) {
    return loadSettings(api, request.settingsFile, request.sets, request.placed);
}

ReplayInputs loadInputs(const LibraryApi& api, const ReplayRequest& request) {
    ReplayInputs inputs{loadSettings(api, request), {}, 0, {}, {}, {}};
    // With --ticks and no --history, the chart's bars are made of the finer data.
    const bool madeOfTicks = !request.ticks.empty() && !request.historyGiven;
    const std::string& historyPath = madeOfTicks ? request.ticks : request.history;
    HistoryFile history;
    if (!madeOfTicks) {
        history = readHistoryFile(request.history, request.duplicates);
        inputs.warnings = applyHistory(inputs.settings, history, request.history);
    }
    if (!request.ticks.empty()) {
        inputs.finer = loadFinerData(request.model, request.ticks, inputs.settings, madeOfTicks ? &history : nullptr,
                                     inputs.warnings);
    }
    if (history.skippedDuplicates > 0) {
        inputs.warnings.push_back(inputWarning(
            request.history, history.firstSkippedLine, "Time",
            std::to_string(history.skippedDuplicates) + (history.skippedDuplicates == 1 ? " later copy" : " later copies") +
                " of a bar dropped (--duplicates skip), the first on this line"));
    }
    if (const Timeframe* own = historyTimeframe(history, historyPath)) inputs.historyTimeframe = own->name;
    // Bars made of the finer data are of the chart's timeframe already.
    std::optional<std::vector<Bar>> resampled =
        madeOfTicks ? std::nullopt : resampledBars(history, request.history, inputs.settings);
    MarketBars market = periodBars(resampled ? std::move(*resampled) : std::move(history.bars), historyPath,
                                   request.period);
    inputs.bars = std::move(market.bars);
    inputs.firstBar = market.first;
    return inputs;
}

Replayed replayBars(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                    const Settings& settings, TextLog& log, std::optional<std::vector<std::size_t>> levelBars,
                    const FaultRun* faults, std::size_t firstBar, std::string* linePrices, const FinerData* finer) {
    Simulator simulator(api, bars, lines, settings, log);
    simulator.lookBack(firstBar);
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
    replayed.summary.costs = replayed.result.costs;
    replayed.summary.margin = replayed.result.margin;
    replayed.statistics = computeStatistics(replayed.result.rows, settings.deposit, replayed.result.drawdowns);
    if (replayed.result.account.size() == bars.size()) {
        replayed.statistics.equity = computeEquityFigures(bars, replayed.result.account, replayed.result.rows,
                                                          settings.deposit, replayed.result.drawdowns);
    }
    return replayed;
}

namespace {

RunInput runInput(const char* role, const std::string& path, bool given, const std::string& folder) {
    return RunInput{role, std::filesystem::path(path).filename().string(), given ? recordedPath(path, folder) : "",
                    fileSha256(path)};
}

// What the run is of: its inputs, options and settings in effect, and the warm-up.
RunRecord runRecord(const ReplayRequest& request, const ReplayInputs& inputs) {
    RunRecord record;
    record.timeframe = inputs.settings.timeframe;
    record.historyTimeframe = inputs.historyTimeframe;
    record.libraryVersion = kLibraryVersion;
    record.tickModel = tickModelName(request.model);
    record.inputs = {runInput("history", request.history, request.historyGiven, request.outputFolder),
                     runInput("lines", request.lines, request.linesGiven, request.outputFolder)};
    if (request.period.from) record.options.emplace_back("from", formatTime(*request.period.from));
    if (request.period.to) record.options.emplace_back("to", formatTime(*request.period.to));
    record.options.emplace_back("duplicates", request.duplicates == Duplicates::kSkip ? "skip" : "refuse");
    record.options.emplace_back("bar_width", std::to_string(request.barWidth));
    if (request.faults) {
        record.options.emplace_back("faults", request.faultsText);
        record.options.emplace_back("faults_seed", std::to_string(request.faultsSeed));
    }
    if (request.model != TickModel::chartOhlc) {
        record.options.emplace_back("model", tickModelName(request.model));
        if (!request.ticks.empty()) record.options.emplace_back("ticks", recordedPath(request.ticks, request.outputFolder));
    }
    if (request.monteCarlo > 0) {
        record.options.emplace_back("monte_carlo", std::to_string(request.monteCarlo));
        record.options.emplace_back("seed", std::to_string(request.seed));
    }
    record.settings = settingValues(inputs.settings);
    record.warmUp = warmUp(inputs.settings, inputs.firstBar, inputs.bars.size());
    if (record.warmUp.firstTradable) record.tradableFrom = formatTime(inputs.bars[*record.warmUp.firstTradable].time);
    return record;
}

}  // namespace

SessionOutputs runSession(const LibraryApi& api, const ReplayRequest& request, const OutputWriter& write) {
    ReplayInputs inputs = loadInputs(api, request);
    const Settings& settings = inputs.settings;
    const std::vector<Bar>& bars = inputs.bars;
    const std::span<const Bar> period(bars.begin() + static_cast<std::ptrdiff_t>(inputs.firstBar), bars.end());
    const std::vector<std::string> names = commandNames(api);
    LinesFile linesFile = readLinesFile(request.lines, names);
    const std::vector<ChartLine>& lines = linesFile.lines;
    const RunRecord record = runRecord(request, inputs);

    TextLog log(request.info, request.debug);
    // One pyramid of the bars serves the chart's columns, the chart and the report.
    const BarPyramid pyramid(bars);
    std::optional<FaultRun> faults;
    if (request.faults) faults = FaultRun{*request.faults, request.faultsSeed};
    std::string linePricesCsv;
    if (!request.exportHst.empty()) {
        writeHstFile(request.exportHst,
                     HistoryHeader{settings.symbol, findTimeframe(settings.timeframe)->minutes, settings.digits}, bars);
    }
    const Replayed replayed = replayBars(api, bars, lines, settings, log, chartLevelBars(pyramid, request.barWidth),
                                         faults ? &*faults : nullptr, inputs.firstBar,
                                         request.linePrices ? &linePricesCsv : nullptr, &inputs.finer);
    if (request.linePrices && write) write("line_prices.csv", linePricesCsv);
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
    if (request.historyGiven) {
        outputs.warnings.insert(outputs.warnings.end(), replayed.tickWarnings.begin(), replayed.tickWarnings.end());
    }
    const LinePrices linePrices(bars, timeframeSeconds(settings.timeframe), settings.linePrices);
    for (std::string& warning : linesOutsideHistory(lines, linePrices, bars, request.lines)) {
        outputs.warnings.push_back(std::move(warning));
    }
    if (!request.settingsFile.empty()) {
        for (std::string& warning : changedInputs(readRunFile(request.settingsFile), request.settingsFile,
                                                  {{"history", request.history}, {"lines", request.lines}})) {
            outputs.warnings.push_back(std::move(warning));
        }
    }
    outputs.summary = summaryText(summary, statistics, settings, period, lines.size()) +
                      modelSummaryText(request.model, replayed.modelledBars, period.size());
    std::vector<SummaryFigure> figures = summaryFigures(summary, statistics, settings, period, lines.size());
    for (SummaryFigure& figure : modelFigures(request.model, replayed.modelledBars, period.size())) {
        figures.push_back(std::move(figure));
    }
    outputs.summaryJson = summaryJson(figures);
    if (request.monteCarlo > 0) {
        std::vector<double> profits;
        for (const TradeRow& row : result.rows) profits.push_back(row.profit);
        const std::vector<MonteCarloRun> runs =
            monteCarloRuns(profits, settings.deposit, request.seed, 0, request.monteCarlo);
        outputs.summary += monteCarloText(runs, request.seed, kMonteCarloSkipShare);
        appendJsonMember(outputs.summaryJson, "monte_carlo", monteCarloJson(runs, request.seed, kMonteCarloSkipShare));
        std::string csv = monteCarloCsv(runs);
        handOver("monte_carlo.csv", csv);
    }
    outputs.summary += runRecordText(record);
    outputs.summaryJson = withRunRecord(outputs.summaryJson, record);
    outputs.runSettings = runSettingsText(record);
    handOver(kRunSettingsFile, outputs.runSettings);
    // The lists, the chart and the report reach their files a megabyte at a time.
    const auto sink = [&write](const char* name) -> TextSink {
        if (!write) return nullptr;
        return [&write, name](std::string& text) { write(name, text); };
    };
    outputs.trades = tradesCsv(result.rows, settings, sink("trades.csv"));
    handOver("trades.csv", outputs.trades);
    outputs.orders = ordersCsv(result.events, settings, sink("orders.csv"));
    handOver("orders.csv", outputs.orders);
    outputs.equity = equityCsv(bars, result.account, sink("equity.csv"));
    handOver("equity.csv", outputs.equity);
    std::string headline;
    appendFormat(headline, "%s replay: %zu %s, %zu %s  |  trades %d, wins %d, losses %d, net points %.1f",
                  settings.symbol.c_str(), period.size(), period.size() == 1 ? "bar" : "bars", lines.size(),
                  lines.size() == 1 ? "line" : "lines", summary.trades, summary.wins, summary.losses, summary.netPoints);
    // One view of the finished replay serves the chart and the report.
    const FinishedReplay view{bars, lines, result, names, settings, headline, &pyramid};
    outputs.chart = renderChart(ChartInput{view, request.barWidth},
                                sink("chart.svg"));
    handOver("chart.svg", outputs.chart);
    outputs.report =
        renderReport(ReportInput{view, outputs.summaryJson},
                     DetailBudget{}, sink("report.html"));
    handOver("report.html", outputs.report);
    handOver("summary.json", outputs.summaryJson);
    outputs.texts = log.text();
    return outputs;
}

SessionOutputs writeSession(const LibraryApi& api, const ReplayRequest& request, const std::string& folder) {
    const std::filesystem::path path(folder);
    const bool texts = request.info || request.debug;
    OutputFolder out(path);
    // Each large output goes to its file as soon as it is composed; the
    // folder is made for the first, so that refused inputs leave none.
    ReplayRequest into = request;
    into.outputFolder = folder;
    SessionOutputs outputs = runSession(api, into, [&out, &path](const std::string& name, std::string& content) {
        makeOutputFolder(path);
        out.add(name, content);
    });
    out.add("summary.txt", outputs.summary);
    if (texts) out.add("texts.txt", outputs.texts);
    // A texts.txt, line_prices.csv or monte_carlo.csv not from this run goes.
    std::vector<std::string> stale;
    if (!texts) stale.push_back("texts.txt");
    if (!request.linePrices) stale.push_back("line_prices.csv");
    if (request.monteCarlo == 0) stale.push_back("monte_carlo.csv");
    out.commit(stale);
    return outputs;
}

}  // namespace replay
