#include "replay/sweep/sweep_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <span>
#include <thread>

#include "replay/broker/text_log.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/results/summary.h"
#include "replay/session/replay_session.h"
#include "replay/session/tick_inputs.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_progress.h"
#include "replay/terminal/line_records.h"

namespace replay {

SweepInputs::SweepInputs(const LibraryApi& api, const Options& options, const SweepPlan& plan)
    : finer_(readFinerData(options.model, options.ticks)) {
    const std::vector<std::string> names = commandNames(api);
    for (const SweepMarket& market : plan.grid.markets) {
        auto history = histories_.find(market.history);
        if (history == histories_.end()) {
            history = histories_.emplace(market.history, readHistoryFile(market.history, options.duplicates)).first;
        }
        auto lines = lines_.find(market.lines);
        if (lines == lines_.end()) {
            lines = lines_.emplace(market.lines, readLinesFile(market.lines, names)).first;
            warnings_.insert(warnings_.end(), lines->second.warnings.begin(), lines->second.warnings.end());
        }
        // A period that holds no bar is refused before any pass runs.
        Period period = marketPeriod(options, market);
        MarketBars bars = periodBars(history->second.bars, market.history, period);
        markets_.push_back(Market{&history->second, market.history, std::move(period), std::move(bars), &lines->second});
        refuseTimeframes(plan, history->second, market.history);
    }
}

void SweepInputs::refuseTimeframes(const SweepPlan& plan, const HistoryFile& history, const std::string& path) {
    const Timeframe* own = historyTimeframe(history, path);
    if (own == nullptr) return;
    for (const SweepAxis& axis : plan.grid.axes) {
        if (axis.key != "timeframe") continue;
        for (const std::string& value : axis.values) {
            const Timeframe* wanted = findTimeframe(value);
            if (wanted == nullptr) continue;  // the setting's own check names it
            if (const std::optional<std::string> refusal = resampleRefusal(*own, *wanted)) {
                throw InputError(axis.source, axis.line, "timeframe", *refusal + " (" + path + ")");
            }
        }
    }
}

PassResult runPass(const LibraryApi& api, const Options& options, const SweepPlan& plan, const SweepInputs& inputs,
                   uint64_t pass) {
    const SweepGrid::Point point = plan.grid.point(plan.passes[static_cast<std::size_t>(pass - 1)]);
    PassResult result;
    result.pass = pass;
    result.market = point.market;
    const ReplayRequest request = passRequest(options, plan, pass);
    for (const PlacedSetting& varied : request.placed) result.values.push_back(varied.value);
    const SweepInputs::Market& market = inputs.market(point.market);
    try {
        Settings settings = loadSettings(api, request);
        result.warnings = applyHistory(settings, *market.history, market.historyPath);
        std::optional<std::vector<Bar>> resampled = resampledBars(*market.history, market.historyPath, settings);
        const MarketBars bars =
            resampled ? periodBars(std::move(*resampled), market.historyPath, market.period) : MarketBars{};
        const MarketBars& used = resampled ? bars : market.bars;
        const std::span<const Bar> period(used.bars.begin() + static_cast<std::ptrdiff_t>(used.first), used.bars.end());
        TextLog silent(false, false);
        const Replayed replayed = replayBars(api, used.bars, market.lines->lines, settings, silent, std::nullopt,
                                             nullptr, used.first, nullptr, &inputs.finer());
        result.figures = figureValues(
            summaryFigures(replayed.summary, replayed.statistics, settings, period, market.lines->lines.size()));
    } catch (const std::exception& error) {
        // A refused pass is a result of its own; the sweep goes on.
        result.error = error.what();
        result.figures.clear();
    }
    return result;
}

std::vector<PassResult> runPasses(const LibraryApi& api, const Options& options, const SweepPlan& plan,
                                  const SweepInputs& inputs, const std::vector<uint64_t>& passes, unsigned jobs,
                                  bool progress) {
    std::vector<PassResult> results(passes.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < passes.size(); at = next++) {
            results[at] = runPass(api, options, plan, inputs, passes[at]);
            ++done;
        }
    };
    const unsigned threads = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(passes.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    ProgressBar bar(passes.size(), progress);
    while (progress && done.load() < passes.size()) {
        bar.show(done.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::thread& worker : workers) worker.join();
    bar.finish(done.load());
    return results;
}

}  // namespace replay
