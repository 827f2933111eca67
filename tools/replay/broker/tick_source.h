// Where the ticks inside each chart bar come from (--model):
//   chart-ohlc   the chart bar's own four ticks (barTicks), the default;
//   m1-ohlc      the four ticks of each finer bar (an M1 history) inside it;
//   ticks        the ticks of a tick file inside it, each with its own Ask;
//   open-prices  one tick, at its open.
// A chart bar that the finer data does not reach is replayed through its
// own four ticks; the chart bars that it reaches are the modelling quality.
#ifndef TRADELIB_REPLAY_BROKER_TICK_SOURCE_H
#define TRADELIB_REPLAY_BROKER_TICK_SOURCE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/broker/simulator.h"
#include "replay/broker/tick_tape.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/tick_csv.h"
#include "replay/inputs/timeframes.h"

namespace replay {

enum class TickModel { chartOhlc, m1Ohlc, ticks, openPrices };

// "chart-ohlc" .. "open-prices"; nullopt for another name.
std::optional<TickModel> tickModelNamed(std::string_view name);
const char* tickModelName(TickModel model);

// The finer data of a replay, read once and shared by every replay of it.
struct FinerData {
    TickModel model = TickModel::chartOhlc;
    std::string path;        // --ticks
    std::vector<Bar> bars;   // m1-ohlc: the finer bars
    // ticks: the replays of a thread read the file once, the first of them
    // keeping its ticks for the others (TickTape), as a sweep's passes do.
    bool tapePerThread = false;
};

// The ticks of one replay, chart bar after chart bar.
class TickSource {
public:
    // `bars` are the chart bars, of `settings.timeframe`.
    TickSource(const FinerData& data, const std::vector<Bar>& bars, const Settings& settings);
    // A tape being made is completed with the ticks after the last bar.
    ~TickSource();
    TickSource(const TickSource&) = delete;
    TickSource& operator=(const TickSource&) = delete;

    // The ticks of chart bar `bar` follow (bars are taken in order).
    void startBar(std::size_t bar);
    // The next tick of the bar; false after its last.
    bool next(BarTick& tick);

    // The chart bars so far whose ticks came from the finer data.
    std::size_t modelledBars() const { return modelled_; }
    // The tick file's warnings (a week that opens an hour off), when it was read.
    Warnings warnings() const { return reader_ ? reader_->warnings() : Warnings{}; }

private:
    // Whether the finer data has a tick in the bar; moves to its first.
    bool finerTickInBar();
    // The next finer bar's four ticks, or the file's next tick, as the path.
    bool nextFinerBar();
    bool nextFileTick();
    // The file's next tick, from the file or the thread's tape.
    bool readTick(Tick& tick);

    const FinerData& data_;
    const std::vector<Bar>& bars_;
    const Timeframe& timeframe_;
    double minSpread_;
    int64_t barStart_ = 0, barEnd_ = 0;
    std::array<BarTick, 4> path_{};  // the ticks being replayed
    std::size_t pathNext_ = 0, pathSize_ = 0;
    bool finer_ = false;             // the bar's ticks come from the finer data
    std::size_t finerBar_ = 0;       // m1-ohlc: the next finer bar
    std::unique_ptr<TickReader> reader_;  // ticks, read from the file
    TickTape* recording_ = nullptr;       // the thread's tape, being made from the file
    std::optional<TickTape::Reader> tape_;  // the thread's tape, read back
    std::optional<Tick> pending_;    // ticks: the next tick of the file, not yet replayed
    std::size_t modelled_ = 0;
};

}  // namespace replay

#endif
