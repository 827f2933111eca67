// Two hot paths of an Expert Advisor's tick: booking and removing an order in
// a nearly full set, and the close filter over the bundled EURUSD history
// with its example chart lines. Run by hand, never by the tests:
//   cmake --preset native -DTRADELIB_BENCHMARKS=ON && cmake --build --preset native
//   build/native/tradelib_benchmarks
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "replay/bar_array.h"
#include "replay/history_csv.h"
#include "replay/lines_file.h"
#include "replay/replay_api.h"
#include "replay/trend_table.h"
#include "tradelib.h"

namespace {

// One set of the order table holding 999 orders, tickets 2, 4, ... 1998.
struct NearlyFullSet {
    static constexpr int32_t kOrders = TL_ORDER_MAX - 1;

    std::vector<unsigned char> table = std::vector<unsigned char>(TL_ORDER_SET_BYTES, 0);
    std::vector<unsigned char> stats = std::vector<unsigned char>(TL_STATS_BYTES, 0);
    std::vector<MqlString> symbols = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});

    NearlyFullSet() {
        initArrays(0, stats.data());
        for (int32_t slot = 0; slot < kOrders; ++slot) insert(slot, 2 * (slot + 1));
    }
    int32_t insert(int32_t slot, int32_t ticket) {
        return insertOrderAt(0, stats.data(), symbols.data(), table.data(), slot, 0, slot % 2 == 0 ? TL_OP_BUY : TL_OP_SELL,
                             ticket, 0.1, 1.1, 0.0, 1.09, 1.12, 0.0, 1000 + slot, 7, ticket, 0.1);
    }
};

// A new order finds its slot by ticket, goes in and comes out again: the
// slots after it move up and back down.
void insertAndRemoveOrder(benchmark::State& state) {
    NearlyFullSet set;
    const auto ticket = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        const int32_t slot = insertIndexOfTck(0, set.stats.data(), set.table.data(), ticket, 1);
        set.insert(slot, ticket);
        removeOrderAt(0, set.stats.data(), set.symbols.data(), set.table.data(), slot);
        benchmark::DoNotOptimize(set.table.data());
    }
}
// Before the first order, in the middle, and before the last.
BENCHMARK(insertAndRemoveOrder)->Arg(1)->Arg(NearlyFullSet::kOrders + 1)->Arg(2 * NearlyFullSet::kOrders - 1);

// The bundled history as the terminal's rate array and its example lines in
// the trend-line table, priced at the last bar.
struct EurusdChart {
    std::vector<replay::Bar> bars = replay::readHistory(TRADELIB_DATA_DIR "/EURUSD60.csv");
    replay::TrendTable lines{replaytest::linkedApi(),
                             replay::readLines(TRADELIB_DATA_DIR "/EURUSD60-lines.txt", replaytest::commandWords()), 10};
    replay::BarArray rates{bars.size()};
    // Ask, Bid, Point, Digits, stop level, minimum, maximum and step of lots, unused.
    double markets[TL_MARKET_ROW] = {0.0, 0.0, 0.00001, 5, 0, 0.01, 100.0, 0.01, 0.0};
    int32_t settings[TL_FILTER_SETTINGS_INTS] = {};
    int32_t lastTrend[TL_LAST_TREND_INTS] = {-1, -1, -1, -1};
    std::vector<int32_t> info = std::vector<int32_t>(1024, 0);
    std::vector<int32_t> debug = std::vector<int32_t>(8192, 0);

    EurusdChart() {
        for (std::size_t bar = 0; bar < bars.size(); ++bar) rates.store(bar, bars[bar]);
        lines.refresh(bars, bars.size() - 1);
        settings[TL_FILTER_BREAK_BARS] = 6;
        settings[TL_FILTER_PULLBACK_BARS] = 6;
        settings[TL_FILTER_REVERSAL_BARS] = 12;
    }
};

// _TR_filterTrendClose for a buy start at every bar of the history in turn,
// the chart's bars up to that one.
void filterTrendCloseOverEurusd(benchmark::State& state) {
    EurusdChart chart;
    const auto barCount = static_cast<int32_t>(chart.bars.size());
    int32_t bar = 0;
    for (auto _ : state) {
        bar = bar + 1 < barCount ? bar + 1 : 1;
        chart.markets[TL_MARKET_BID] = chart.bars[static_cast<std::size_t>(bar)].open;
        chart.markets[TL_MARKET_ASK] = chart.markets[TL_MARKET_BID] + 0.0001;
        benchmark::DoNotOptimize(_TR_filterTrendClose(
            chart.rates.data(), bar + 1, 0, chart.markets, chart.lines.strings(), chart.lines.table(),
            chart.lines.count(), chart.settings, chart.lastTrend, chart.info.data(), static_cast<int32_t>(chart.info.size()),
            chart.debug.data(), static_cast<int32_t>(chart.debug.size()), TL_OP_BUY, TL_TR_BUY_START, -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(filterTrendCloseOverEurusd);

}  // namespace
