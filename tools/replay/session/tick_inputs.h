// The finer data of a replay with --model m1-ohlc or ticks (--ticks FILE),
// and the chart bars made of it when no --history is given; what the
// summary says of the model.
#ifndef TRADELIB_REPLAY_SESSION_TICK_INPUTS_H
#define TRADELIB_REPLAY_SESSION_TICK_INPUTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/broker/tick_source.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/settings.h"
#include "replay/results/summary.h"
#include "replay/session/options.h"

namespace replay {

// The finer data of `model` in the file `ticks`, as every replay of a sweep shares it:
// for m1-ohlc the bars of --ticks, for ticks its path, read once a thread
// (TickTape).
FinerData readFinerData(TickModel model, const std::string& ticks);

// Reads the finer data of `model` in the file `ticks`: for m1-ohlc the bars of --ticks
// (a CSV or .hst history of a timeframe shorter than the chart's), for
// ticks only its path (the ticks stream through each replay). Without a
// --history the chart's history is made of it, at the `timeframe` setting
// (H1 by default, not the finer file's own), and returned in `chart`; the
// symbol and digits come from the finer file then, as from a history.
// Throws InputError.
FinerData loadFinerData(TickModel model, const std::string& ticks, Settings& settings, HistoryFile* chart,
                        Warnings& warnings);

// "model: m1-ohlc, modelling quality 66.67% (2 of 3 bars from M1 bars)":
// the share of the chart bars whose ticks came from the finer data. Empty
// for chart-ohlc, whose summary stays as it has always been.
std::string modelSummaryText(TickModel model, std::size_t modelledBars, std::size_t bars);
// The same as summary.json figures: "model" and "modelling_quality"
// (percent, or "n/a" for open-prices).
std::vector<SummaryFigure> modelFigures(TickModel model, std::size_t modelledBars, std::size_t bars);

}  // namespace replay

#endif
