#include "replay/broker/tick_source.h"

#include <algorithm>
#include <stdexcept>

#include "replay/inputs/resample.h"

namespace replay {

namespace {

struct ModelName {
    TickModel model;
    const char* name;
};

constexpr ModelName kModels[] = {{TickModel::chartOhlc, "chart-ohlc"},
                                 {TickModel::m1Ohlc, "m1-ohlc"},
                                 {TickModel::ticks, "ticks"},
                                 {TickModel::openPrices, "open-prices"}};

const Timeframe& chartTimeframe(const Settings& settings) {
    const Timeframe* timeframe = findTimeframe(settings.timeframe);
    if (timeframe == nullptr) throw std::logic_error("no timeframe " + settings.timeframe);
    return *timeframe;
}

}  // namespace

std::optional<TickModel> tickModelNamed(std::string_view name) {
    for (const ModelName& model : kModels) {
        if (name == model.name) return model.model;
    }
    return std::nullopt;
}

const char* tickModelName(TickModel model) {
    for (const ModelName& known : kModels) {
        if (known.model == model) return known.name;
    }
    return "?";
}

TickSource::TickSource(const FinerData& data, const std::vector<Bar>& bars, const Settings& settings)
    : data_(data),
      bars_(bars),
      timeframe_(chartTimeframe(settings)),
      minSpread_(settings.minSpread * settings.point) {
    if (data.model != TickModel::ticks) return;
    if (data.tapePerThread) {
        static thread_local std::unique_ptr<TickTape> tape;
        if (tape && tape->path() == data.path && tape->complete()) {
            tape_.emplace(*tape);
            return;
        }
        tape = std::make_unique<TickTape>(data.path);
        recording_ = tape.get();
    }
    reader_ = std::make_unique<TickReader>(data.path);
}

TickSource::~TickSource() {
    if (!recording_) return;
    try {
        Tick tick{};
        while (recording_ && readTick(tick)) {
        }
    } catch (const std::exception&) {
        // A file refused past the replayed bars leaves the tape incomplete:
        // the next replay reads the file, and is refused there.
    }
}

bool TickSource::readTick(Tick& tick) {
    if (tape_) return tape_->next(tick);
    if (!reader_->next(tick)) {
        if (recording_) recording_->finish();
        recording_ = nullptr;
        return false;
    }
    if (recording_ && !recording_->record(tick)) recording_ = nullptr;
    return true;
}

void TickSource::startBar(std::size_t bar) {
    const Bar& chart = bars_[bar];
    barStart_ = chart.time;
    // A bar ends at the next bar, or at its timeframe's next boundary where
    // the chart's bars leave a gap.
    barEnd_ = nextBarBoundary(barBoundary(chart.time, timeframe_), timeframe_);
    if (bar + 1 < bars_.size()) barEnd_ = std::min(barEnd_, bars_[bar + 1].time);
    pathNext_ = pathSize_ = 0;
    finer_ = false;
    switch (data_.model) {
        case TickModel::openPrices:
            path_[0] = BarTick{"open", chart.open};
            pathSize_ = 1;
            return;
        case TickModel::m1Ohlc:
        case TickModel::ticks:
            finer_ = finerTickInBar();
            if (finer_) {
                ++modelled_;
                return;
            }
            break;
        case TickModel::chartOhlc: break;
    }
    path_ = barTicks(chart);
    pathSize_ = path_.size();
}

bool TickSource::finerTickInBar() {
    if (data_.model == TickModel::m1Ohlc) {
        const std::vector<Bar>& finer = data_.bars;
        while (finerBar_ < finer.size() && finer[finerBar_].time < barStart_) ++finerBar_;
        return finerBar_ < finer.size() && finer[finerBar_].time < barEnd_;
    }
    for (;;) {
        if (!pending_) {
            Tick tick{};
            if (!readTick(tick)) return false;
            pending_ = tick;
        }
        // Ticks between the chart's bars belong to none of them.
        if (pending_->seconds() >= barStart_) return pending_->seconds() < barEnd_;
        pending_.reset();
    }
}

bool TickSource::next(BarTick& tick) {
    if (pathNext_ == pathSize_) {
        if (!finer_) return false;
        if (!(data_.model == TickModel::m1Ohlc ? nextFinerBar() : nextFileTick())) return false;
    }
    tick = path_[pathNext_++];
    return true;
}

bool TickSource::nextFinerBar() {
    const std::vector<Bar>& finer = data_.bars;
    if (finerBar_ >= finer.size() || finer[finerBar_].time >= barEnd_) return false;
    const Bar& bar = finer[finerBar_++];
    path_ = barTicks(bar);
    for (BarTick& tick : path_) tick.time = bar.time;
    pathNext_ = 0;
    pathSize_ = path_.size();
    return true;
}

bool TickSource::nextFileTick() {
    if (!pending_) {
        Tick tick{};
        if (!readTick(tick)) return false;
        pending_ = tick;
    }
    if (pending_->seconds() >= barEnd_) return false;
    // Never less than min_spread between Bid and Ask.
    const double ask = std::max(pending_->ask, pending_->bid + minSpread_);
    path_[0] = BarTick{"tick", pending_->bid, ask, pending_->seconds()};
    pathNext_ = 0;
    pathSize_ = 1;
    pending_.reset();
    return true;
}

}  // namespace replay
