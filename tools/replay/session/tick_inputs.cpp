#include "replay/session/tick_inputs.h"

#include "replay/base/plain_text.h"
#include "replay/inputs/resample.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/inputs/tick_csv.h"
#include "replay/inputs/timeframes.h"

namespace replay {

namespace {

// The finer history's own timeframe, where its header or name tells it.
const Timeframe* ownTimeframe(const HistoryFile& history, const std::string& path) {
    if (history.header) {
        for (const Timeframe& timeframe : timeframes()) {
            if (timeframe.minutes == history.header->periodMinutes) return &timeframe;
        }
    }
    const std::optional<HistoryName> name = historyName(path);
    return name ? findTimeframe(name->timeframe) : nullptr;
}

// Takes the symbol and digits from the finer file, the timeframe staying the chart's.
void applyFinerHistory(Settings& settings, const HistoryFile& history, const std::string& path, Warnings& warnings) {
    const std::string timeframe = settings.timeframe;
    const Warnings found = applyHistory(settings, history, path);
    warnings.insert(warnings.end(), found.begin(), found.end());
    if (settings.sources.count("timeframe") == 0) settings.timeframe = timeframe;
}

std::string percentText(std::size_t part, std::size_t whole) {
    std::string text;
    appendDecimal(text, whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole), 2);
    return text;
}

}  // namespace

FinerData readFinerData(TickModel model, const std::string& ticks) {
    FinerData finer;
    finer.model = model;
    finer.path = ticks;
    if (model == TickModel::m1Ohlc) finer.bars = readHistoryFile(ticks).bars;
    finer.tapePerThread = model == TickModel::ticks;
    return finer;
}

FinerData loadFinerData(TickModel model, const std::string& ticks, Settings& settings, HistoryFile* chart,
                        Warnings& warnings) {
    FinerData finer;
    finer.model = model;
    finer.path = ticks;
    const Timeframe& timeframe = *findTimeframe(settings.timeframe);
    if (model == TickModel::ticks) {
        if (chart) {
            TickFileBars made = tickFileBars(ticks, timeframe);
            applyFinerHistory(settings, made.history, ticks, warnings);
            warnings.insert(warnings.end(), made.warnings.begin(), made.warnings.end());
            *chart = std::move(made.history);
        }
        return finer;
    }
    HistoryFile history = readHistoryFile(ticks);
    if (chart) applyFinerHistory(settings, history, ticks, warnings);
    const Timeframe& chartTimeframe = *findTimeframe(settings.timeframe);
    const Timeframe* own = ownTimeframe(history, ticks);
    if (own && own->minutes >= chartTimeframe.minutes) {
        throw InputError(ticks, 0, "",
                         std::string("holds ") + own->name + " bars, not shorter than the chart's " + chartTimeframe.name +
                             ": m1-ohlc takes its ticks from finer bars (M1)");
    }
    if (chart) {
        chart->bars = resampleBars(history.bars, chartTimeframe);
        chart->header = history.header;
        chart->firstWithDecimals = history.firstWithDecimals;
    }
    finer.bars = std::move(history.bars);
    return finer;
}

std::string modelSummaryText(TickModel model, std::size_t modelledBars, std::size_t bars) {
    switch (model) {
        case TickModel::chartOhlc: return "";
        case TickModel::openPrices: return "model: open-prices (one tick a bar, at its open), modelling quality n/a\n";
        case TickModel::m1Ohlc:
        case TickModel::ticks: break;
    }
    return std::string("model: ") + tickModelName(model) + ", modelling quality " + percentText(modelledBars, bars) +
           "% (" + std::to_string(modelledBars) + " of " + std::to_string(bars) + " bars from " +
           (model == TickModel::ticks ? "ticks" : "M1 bars") + ")\n";
}

std::vector<SummaryFigure> modelFigures(TickModel model, std::size_t modelledBars, std::size_t bars) {
    if (model == TickModel::chartOhlc) return {};
    std::vector<SummaryFigure> figures{{"model", tickModelName(model), false}};
    if (model == TickModel::openPrices) {
        figures.push_back({"modelling_quality", "n/a", false});
    } else {
        figures.push_back({"modelling_quality", percentText(modelledBars, bars), true});
    }
    return figures;
}

}  // namespace replay
