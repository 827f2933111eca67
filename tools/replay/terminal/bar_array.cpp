#include "replay/terminal/bar_array.h"

#include <cstring>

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

void BarArray::move(std::size_t to, std::size_t from, std::size_t count) {
    if (count == 0) return;
    std::memmove(bytes_.data() + to * kRecordSize, bytes_.data() + from * kRecordSize, count * kRecordSize);
}

void RateWindow::store(std::size_t index, const Bar& bar) {
    if (!stored_) first_ = index;
    stored_ = true;
    if (index - first_ >= records_.size()) {
        // The bars before it that stay shown go to the front.
        const std::size_t kept = kShownBars - 1;
        records_.move(0, index - first_ - kept, kept);
        first_ = index - kept;
    }
    records_.store(index - first_, bar);
    current_ = index;
}

const void* RateWindow::data() const {
    const std::size_t shownFirst = current_ + 1 > kShownBars ? current_ + 1 - kShownBars : first_;
    return static_cast<const unsigned char*>(records_.data()) + (shownFirst - first_) * BarArray::kRecordSize;
}

int32_t RateWindow::count() const {
    if (!stored_) return 0;
    const std::size_t shownFirst = current_ + 1 > kShownBars ? current_ + 1 - kShownBars : first_;
    return static_cast<int32_t>(current_ - shownFirst + 1);
}

Bar BarArray::load(std::size_t index) const {
    const tradelib::ConstCallerBytes record = tradelib::ConstCallerBytes(bytes_.data()).from(index * kRecordSize);
    return Bar{record.load<uint32_t>(TL_BAR_TIME), record.load<double>(TL_BAR_OPEN),  record.load<double>(TL_BAR_HIGH),
               record.load<double>(TL_BAR_LOW),    record.load<double>(TL_BAR_CLOSE), record.load<double>(TL_BAR_VOLUME)};
}

}  // namespace replay
