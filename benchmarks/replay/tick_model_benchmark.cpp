// Ticks a second of the replay's per-tick path on one core: a year of
// generated M1 bars (benchmarks/generate_history.py, 100-fold: 372,800 bars,
// 1,491,200 ticks) replayed with 8 lines on its H1 bars in m1-ohlc, each M1
// bar's four ticks through the simulator. Run by scripts/benchmarks.sh:
//
//   tradelib_tick_benchmark DIR   (DIR holds EURUSD1.csv and lines-8.txt)
//
// "ticks_per_second" is the figure; the goal is 5 million. The pass keeps
// the figures alone, as a sweep's pass does; "with levels" also records the
// command levels for the chart, the order events and the account bar by
// bar, as a single replay does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/broker/simulator.h"
#include "replay/broker/tick_source.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/outputs/svg_chart.h"
#include "replay/replay_api.h"
#include "replay/terminal/line_records.h"

namespace {

using replaytest::linkedApi;

struct Inputs {
    replay::Settings settings;
    replay::FinerData finer;
    std::vector<replay::Bar> chart;
    std::vector<replay::ChartLine> lines;
};

Inputs& inputs() {
    static Inputs kept;
    return kept;
}

void load(const std::string& folder) {
    Inputs& in = inputs();
    const std::string history = folder + "/EURUSD1.csv";
    replay::HistoryFile m1 = replay::readHistoryFile(history);
    in.settings = replay::defaultSettings(linkedApi());
    replay::applyHistory(in.settings, m1, history);
    in.settings.timeframe = "H1";
    in.chart = replay::resampleBars(m1.bars, *replay::findTimeframe("H1"));
    in.finer = replay::FinerData{replay::TickModel::m1Ohlc, history, std::move(m1.bars)};
    in.lines = replay::readLinesFile(folder + "/lines-8.txt", replay::commandNames(linkedApi())).lines;
}

void replayM1(benchmark::State& state, bool levels) {
    const Inputs& in = inputs();
    std::size_t trades = 0;
    for (auto _ : state) {
        replay::TextLog silent(false, false);
        replay::Simulator simulator(linkedApi(), in.chart, in.lines, in.settings, silent);
        replay::TickSource source(in.finer, in.chart, in.settings);
        simulator.withTicks(source);
        if (levels) {
            simulator.recordLevels(replay::chartLevelBars(in.chart, 4));
        } else {
            simulator.keepFiguresOnly();
        }
        const replay::ReplayResult result = simulator.run();
        trades = result.rows.size();
        benchmark::DoNotOptimize(trades);
    }
    const double ticks = 4.0 * static_cast<double>(in.finer.bars.size());
    state.counters["ticks"] = ticks;
    state.counters["trades"] = static_cast<double>(trades);
    state.counters["ticks_per_second"] =
        benchmark::Counter(ticks * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_M1OhlcFiguresOnly(benchmark::State& state) { replayM1(state, false); }
void BM_M1OhlcWithLevels(benchmark::State& state) { replayM1(state, true); }

}  // namespace

BENCHMARK(BM_M1OhlcFiguresOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_M1OhlcWithLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tradelib_tick_benchmark [benchmark options] DIR (EURUSD1.csv and lines-8.txt)\n");
        return 1;
    }
    load(argv[1]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
