#include "replay/sweep/sweep_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "replay/broker/text_log.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/results/summary.h"
#include "replay/session/replay_session.h"
#include "replay/session/tick_inputs.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_progress.h"
#include "replay/terminal/line_records.h"

namespace replay {

SweepInputs::SweepInputs(const LibraryApi& api, const Options& options, const SweepPlan& plan)
    : finer_(readFinerData(options)) {
    const std::vector<std::string> names = commandNames(api);
    for (const SweepMarket& market : plan.grid.markets) {
        auto history = histories_.find(market.history);
        if (history == histories_.end()) history = histories_.emplace(market.history, readHistoryFile(market.history)).first;
        auto lines = lines_.find(market.lines);
        if (lines == lines_.end()) {
            lines = lines_.emplace(market.lines, readLinesFile(market.lines, names)).first;
            warnings_.insert(warnings_.end(), lines->second.warnings.begin(), lines->second.warnings.end());
        }
        Options period = options;
        period.history = market.history;
        period.from = market.from;
        period.to = market.to;
        try {
            markets_.push_back(
                Market{&history->second, market.history, periodBars(history->second, period), &lines->second});
        } catch (const InputError& error) {
            if (market.period.empty()) throw;
            // The period is the option's, not --from's or --to's.
            const std::string why = std::string(error.what()).substr(error.file().size() + 2);
            throw InputError("option --period " + quoted(market.period), 0, "", why);
        }
    }
}

PassResult runPass(const LibraryApi& api, const Options& options, const SweepPlan& plan, const SweepInputs& inputs,
                   uint64_t pass) {
    const SweepGrid::Point point = plan.grid.point(plan.passes[static_cast<std::size_t>(pass - 1)]);
    PassResult result;
    result.pass = pass;
    result.market = point.market;
    std::vector<PlacedSetting> varied;
    for (std::size_t axis = 0; axis < plan.grid.axes.size(); ++axis) {
        const SweepAxis& sweepAxis = plan.grid.axes[axis];
        result.values.push_back(sweepAxis.values[point.values[axis]]);
        varied.push_back(PlacedSetting{sweepAxis.key, result.values.back(), sweepAxis.source, sweepAxis.line});
    }
    const SweepInputs::Market& market = inputs.market(point.market);
    try {
        Settings settings = loadSettings(api, options.settings, options.sets, varied);
        result.warnings = applyHistory(settings, *market.history, market.historyPath);
        TextLog silent(false, false);
        const Replayed replayed = replayBars(api, market.bars, market.lines->lines, settings, silent, std::nullopt,
                                             nullptr, nullptr, &inputs.finer());
        result.figures = figureValues(
            summaryFigures(replayed.summary, replayed.statistics, settings, market.bars, market.lines->lines.size()));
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
