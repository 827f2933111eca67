#include "replay/bar_array.h"

#include "frame/caller_memory.h"

namespace replay {

void BarArray::store(std::size_t index, const Bar& bar) {
    const tradelib::CallerBytes record = tradelib::CallerBytes(bytes_.data()).from(index * kRecordSize);
    record.store(TL_BAR_TIME, static_cast<uint32_t>(bar.time));
    record.store(TL_BAR_OPEN, bar.open);
    record.store(TL_BAR_LOW, bar.low);
    record.store(TL_BAR_HIGH, bar.high);
    record.store(TL_BAR_CLOSE, bar.close);
    record.store(TL_BAR_VOLUME, bar.volume);
}

Bar BarArray::load(std::size_t index) const {
    const tradelib::ConstCallerBytes record = tradelib::ConstCallerBytes(bytes_.data()).from(index * kRecordSize);
    return Bar{record.load<uint32_t>(TL_BAR_TIME), record.load<double>(TL_BAR_OPEN),  record.load<double>(TL_BAR_HIGH),
               record.load<double>(TL_BAR_LOW),    record.load<double>(TL_BAR_CLOSE), record.load<double>(TL_BAR_VOLUME)};
}

}  // namespace replay
