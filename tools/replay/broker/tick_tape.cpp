#include "replay/broker/tick_tape.h"

#include <algorithm>

namespace replay {

bool TickTape::record(const Tick& tick) {
    if (failed_ || complete_) return false;
    if (pending_.empty() && spill_.size() == 0 && !spill_.ready()) {
        failed_ = true;
        return false;
    }
    pending_.push_back(tick);
    if (pending_.size() == kBlockTicks) flush();
    return true;
}

void TickTape::flush() {
    if (!pending_.empty()) spill_.append(pending_.data(), pending_.size() * sizeof(Tick));
    pending_.clear();
}

void TickTape::finish() {
    if (failed_) return;
    flush();
    complete_ = true;
}

bool TickTape::Reader::next(Tick& tick) {
    if (next_ == block_.size()) {
        const uint64_t left = (tape_.spill_.size() - offset_) / sizeof(Tick);
        if (left == 0) return false;
        block_.resize(static_cast<std::size_t>(std::min<uint64_t>(left, kBlockTicks)));
        tape_.spill_.read(offset_, block_.data(), block_.size() * sizeof(Tick));
        offset_ += block_.size() * sizeof(Tick);
        next_ = 0;
    }
    tick = block_[next_++];
    return true;
}

}  // namespace replay
