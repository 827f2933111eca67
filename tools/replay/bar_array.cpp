#include "replay/bar_array.h"

#include <cstring>

namespace replay {

namespace {

constexpr std::size_t kTime = 0, kOpen = 4, kLow = 12, kHigh = 20, kClose = 28, kVolume = 36;

void storeDouble(unsigned char* record, std::size_t offset, double value) {
    std::memcpy(record + offset, &value, sizeof value);
}

double loadDouble(const unsigned char* record, std::size_t offset) {
    double value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

}  // namespace

void BarArray::store(std::size_t index, const Bar& bar) {
    unsigned char* record = bytes_.data() + index * kRecordSize;
    const uint32_t time = static_cast<uint32_t>(bar.time);
    std::memcpy(record + kTime, &time, sizeof time);
    storeDouble(record, kOpen, bar.open);
    storeDouble(record, kLow, bar.low);
    storeDouble(record, kHigh, bar.high);
    storeDouble(record, kClose, bar.close);
    storeDouble(record, kVolume, bar.volume);
}

void BarArray::storeFirstTick(std::size_t index, const Bar& bar) {
    store(index, Bar{bar.time, bar.open, bar.open, bar.open, bar.open, 1.0});
}

Bar BarArray::load(std::size_t index) const {
    const unsigned char* record = bytes_.data() + index * kRecordSize;
    uint32_t time;
    std::memcpy(&time, record + kTime, sizeof time);
    return Bar{static_cast<int64_t>(time), loadDouble(record, kOpen), loadDouble(record, kHigh), loadDouble(record, kLow),
               loadDouble(record, kClose), loadDouble(record, kVolume)};
}

}  // namespace replay
