#include "replay/inputs/timeframes.h"

namespace replay {

namespace {

constexpr int kMonthMinutes = 43200;

}  // namespace

const std::vector<Timeframe>& timeframes() {
    static const std::vector<Timeframe> kTimeframes = {
        {"M1", 1},   {"M5", 5},    {"M15", 15},   {"M30", 30},           {"H1", 60},
        {"H4", 240}, {"D1", 1440}, {"W1", 10080}, {"MN1", kMonthMinutes},
    };
    return kTimeframes;
}

bool isMonthly(const Timeframe& timeframe) { return timeframe.minutes == kMonthMinutes; }

int64_t timeframeSeconds(std::string_view name) {
    for (const Timeframe& timeframe : timeframes()) {
        if (name == timeframe.name) return int64_t{timeframe.minutes} * 60;
    }
    return 0;
}

}  // namespace replay
