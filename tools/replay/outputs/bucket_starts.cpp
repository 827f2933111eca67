#include "replay/outputs/bucket_starts.h"

#include <algorithm>

#include "replay/base/integer_coding.h"

namespace replay {

void BucketStarts::push(uint32_t index) {
    if (count_ % kMarkEvery == 0) {
        marks_.push_back(Mark{index, static_cast<uint32_t>(steps_.size())});
    } else {
        putVarint(steps_, index - last_);
    }
    last_ = index;
    ++count_;
}

uint32_t BucketStarts::step(std::size_t& offset) const { return static_cast<uint32_t>(getVarint(steps_, offset)); }

uint32_t BucketStarts::operator[](std::size_t place) const {
    const Mark& mark = marks_[place / kMarkEvery];
    uint32_t index = mark.index;
    std::size_t offset = mark.offset;
    for (std::size_t i = place % kMarkEvery; i > 0; --i) index += step(offset);
    return index;
}

std::size_t BucketStarts::countAtOrBelow(std::size_t value) const {
    const auto after = std::upper_bound(marks_.begin(), marks_.end(), value,
                                        [](std::size_t v, const Mark& mark) { return v < mark.index; });
    if (after == marks_.begin()) return 0;
    const std::size_t markPlace = static_cast<std::size_t>(after - marks_.begin()) - 1;
    std::size_t count = markPlace * kMarkEvery + 1;
    std::size_t index = marks_[markPlace].index;
    std::size_t offset = marks_[markPlace].offset;
    for (; count < count_ && count % kMarkEvery != 0; ++count) {
        index += step(offset);
        if (index > value) break;
    }
    return count;
}

void BucketStarts::shrinkToFit() {
    steps_.shrink_to_fit();
    marks_.shrink_to_fit();
}

}  // namespace replay
