#include "replay/bar_array.h"

#include <cstring>

namespace replay {

namespace {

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
    std::memcpy(record + TL_BAR_TIME, &time, sizeof time);
    storeDouble(record, TL_BAR_OPEN, bar.open);
    storeDouble(record, TL_BAR_LOW, bar.low);
    storeDouble(record, TL_BAR_HIGH, bar.high);
    storeDouble(record, TL_BAR_CLOSE, bar.close);
    storeDouble(record, TL_BAR_VOLUME, bar.volume);
}

void BarArray::storeFirstTick(std::size_t index, const Bar& bar) {
    store(index, Bar{bar.time, bar.open, bar.open, bar.open, bar.open, 1.0});
}

Bar BarArray::load(std::size_t index) const {
    const unsigned char* record = bytes_.data() + index * kRecordSize;
    uint32_t time;
    std::memcpy(&time, record + TL_BAR_TIME, sizeof time);
    return Bar{static_cast<int64_t>(time),          loadDouble(record, TL_BAR_OPEN),  loadDouble(record, TL_BAR_HIGH),
               loadDouble(record, TL_BAR_LOW),      loadDouble(record, TL_BAR_CLOSE), loadDouble(record, TL_BAR_VOLUME)};
}

}  // namespace replay
