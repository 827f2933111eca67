// The values of a command level at the bars a chart draws, kept compactly:
// a level is a price at the symbol's Digits, so each one is stored as its
// change in points from the one before, in a byte or two; a value that is
// not a whole number of points is kept exactly, in full. A chart of
// thousands of columns for hundreds of levels then takes a few megabytes.
#ifndef TRADELIB_REPLAY_RESULTS_LEVEL_SAMPLES_H
#define TRADELIB_REPLAY_RESULTS_LEVEL_SAMPLES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/base/spill_list.h"

namespace replay {

class LevelSamples {
public:
    // Values of a symbol quoted at `digits` (0 to 8; others keep every value
    // in full). With `spill` the bytes go to a temporary file 64 KB at a
    // time (spill_list.h), for a value at every bar of a long history.
    explicit LevelSamples(int32_t digits = 5, bool spill = false);

    // Appends the next value; 0 stands for no level.
    void push(double value);

    // Every value pushed, in order, exactly as pushed (a negative zero reads as 0).
    std::vector<double> values() const;

    // Value `index` (below size()), as values() gives it. Reading in order
    // costs a step a value; a jump starts from the nearest of the marks
    // kept every kMarkEvery values. (One reader at a time: it remembers
    // where it read last.)
    double at(std::size_t index) const;

    std::size_t size() const { return count_; }

    // Lets go of the room kept for more values (once the last is pushed).
    void shrinkToFit();
    std::size_t bytes() const { return bytes_.size(); }

private:
    static constexpr std::size_t kMarkEvery = 256;
    // A spilled history keeps its last 64 KB in memory: a short one never spills.
    static constexpr std::size_t kSpillBlockBytes = 64 * 1024;
    // Where value n * kMarkEvery starts, and the points before it.
    struct Mark {
        std::size_t offset;
        int64_t points;
    };
    // The next value from `at` in the bytes, after `points`.
    double decode(std::size_t& at, int64_t& points) const;

    double power_;  // 10^digits, 0 when values are kept in full
    SpillList<unsigned char> bytes_;
    std::size_t count_ = 0;
    int64_t lastPoints_ = 0;
    double last_ = 0.0;       // the value pushed last,
    bool lastExact_ = false;  // and whether it went as points
    std::vector<Mark> marks_;
    // Where at() read last: the next value's index, offset and points before it.
    mutable std::size_t readIndex_ = 0, readOffset_ = 0;
    mutable int64_t readPoints_ = 0;
};

}  // namespace replay

#endif
