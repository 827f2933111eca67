// Where each bar of a coarser timeframe starts in the history: ascending
// history indexes, kept as their steps, a varint each (a byte for a step
// below 128, integer_coding.h), with the index in full every 32, so that an
// index costs a byte and a quarter instead of four and is still found by its
// place or by its value in a few steps.
#ifndef TRADELIB_REPLAY_OUTPUTS_BUCKET_STARTS_H
#define TRADELIB_REPLAY_OUTPUTS_BUCKET_STARTS_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace replay {

class BucketStarts {
public:
    // Appends the next index, at or above the last one.
    void push(uint32_t index);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Index `place` (below size()).
    uint32_t operator[](std::size_t place) const;

    // How many indexes are at or below `value`.
    std::size_t countAtOrBelow(std::size_t value) const;

    // Lets go of the room kept for more indexes.
    void shrinkToFit();

private:
    static constexpr std::size_t kMarkEvery = 32;
    struct Mark {
        uint32_t index;   // the index at place n * kMarkEvery,
        uint32_t offset;  // and where the steps after it start
    };
    // The step at `offset`, which then moves past it.
    uint32_t step(std::size_t& offset) const;

    std::vector<unsigned char> steps_;
    std::vector<Mark> marks_;
    std::size_t count_ = 0;
    uint32_t last_ = 0;
};

}  // namespace replay

#endif
