// The terminal's rate array as a library receives it: packed bar records of
// TL_BAR_BYTES bytes, oldest bar first (time as 4 unsigned bytes, then open,
// low, high, close and volume as doubles).
#ifndef TRADELIB_REPLAY_BAR_ARRAY_H
#define TRADELIB_REPLAY_BAR_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/history_csv.h"
#include "replay/zeroed_array.h"
#include "tradelib.h"

namespace replay {

class BarArray {
public:
    static constexpr std::size_t kRecordSize = TL_BAR_BYTES;

    explicit BarArray(std::size_t bars) : bytes_(bars * kRecordSize) {}

    // A closed bar, or the bar now forming as its ticks so far show it.
    void store(std::size_t index, const Bar& bar);

    const void* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size() / kRecordSize; }

    // The fields of record `index`, read back.
    Bar load(std::size_t index) const;

private:
    ZeroedArray<unsigned char> bytes_;
};

}  // namespace replay

#endif
