#include "replay/results/level_samples.h"

#include <cmath>
#include <cstring>

#include "replay/base/integer_coding.h"

namespace replay {

namespace {

// A tag bit below each entry: 0 a change in points, 1 a value in full (its
// eight bytes follow).
constexpr uint64_t kFullValue = 1;

// Points beyond this are left to the full form: they and their changes stay
// exact in a double and in the shifted, zig-zagged entry.
constexpr double kMostPoints = 4.0e15;

}  // namespace

LevelSamples::LevelSamples(int32_t digits, bool spill)
    : power_(digits >= 0 && digits <= 8 ? std::pow(10.0, digits) : 0.0),
      bytes_(spill ? SpillList<unsigned char>(kSpillBlockBytes, nullptr) : SpillList<unsigned char>::inMemory()) {}

void LevelSamples::push(double value) {
    if (count_ % kMarkEvery == 0) marks_.push_back(Mark{bytes_.size(), lastPoints_});
    ++count_;
    // Most levels hold still from bar to bar: no change is one zero byte.
    if (lastExact_ && value == last_ && value != 0.0) {
        bytes_.push_back(0);
        return;
    }
    last_ = value;
    lastExact_ = false;
    if (power_ != 0.0 && std::fabs(value) * power_ < kMostPoints) {
        const auto points = static_cast<int64_t>(std::llround(value * power_));
        // The quotient of two whole numbers is the double nearest the decimal,
        // as a rounded level is; any other value is kept in full.
        if (static_cast<double>(points) / power_ == value) {
            putVarint(bytes_, zigzag(points - lastPoints_) << 1);
            lastPoints_ = points;
            lastExact_ = true;
            return;
        }
    }
    putVarint(bytes_, kFullValue);
    unsigned char full[sizeof value];
    std::memcpy(full, &value, sizeof value);
    for (const unsigned char byte : full) bytes_.push_back(byte);
}

void LevelSamples::shrinkToFit() {
    bytes_.shrinkToFit();
    marks_.shrink_to_fit();
}

double LevelSamples::decode(std::size_t& at, int64_t& points) const {
    const uint64_t entry = getVarint(bytes_, at);
    if (entry & kFullValue) {
        double value = 0.0;
        if (at + sizeof value <= bytes_.size()) {
            unsigned char full[sizeof value];
            for (std::size_t i = 0; i < sizeof value; ++i) full[i] = bytes_[at + i];
            std::memcpy(&value, full, sizeof value);
        }
        at += sizeof value;
        return value;
    }
    points += unzigzag(entry >> 1);
    return static_cast<double>(points) / power_;
}

std::vector<double> LevelSamples::values() const {
    std::vector<double> values;
    values.reserve(count_);
    int64_t points = 0;
    for (std::size_t at = 0; at < bytes_.size();) values.push_back(decode(at, points));
    return values;
}

double LevelSamples::at(std::size_t index) const {
    if (index >= count_) return 0.0;
    // From the cursor, or from the target's mark when that is nearer.
    if (index < readIndex_ || index / kMarkEvery * kMarkEvery > readIndex_) {
        const Mark& mark = marks_[index / kMarkEvery];
        readIndex_ = index / kMarkEvery * kMarkEvery;
        readOffset_ = mark.offset;
        readPoints_ = mark.points;
    }
    double value = 0.0;
    while (readIndex_ <= index) {
        value = decode(readOffset_, readPoints_);
        ++readIndex_;
    }
    return value;
}

}  // namespace replay
