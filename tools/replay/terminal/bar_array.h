// The terminal's rate array as a library receives it: packed bar records of
// TL_BAR_BYTES bytes, oldest bar first (time as 4 unsigned bytes, then open,
// low, high, close and volume as doubles).
#ifndef TRADELIB_REPLAY_TERMINAL_BAR_ARRAY_H
#define TRADELIB_REPLAY_TERMINAL_BAR_ARRAY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/base/zeroed_array.h"
#include "replay/inputs/history_csv.h"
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

    // Moves `count` records from `from` to `to` (the ranges may overlap).
    void move(std::size_t to, std::size_t from, std::size_t count);

private:
    ZeroedArray<unsigned char> bytes_;
};

// The rate array a trader is given bar after bar, for a history of any
// length: the bars up to the current one (the forming bar last), of which
// the trader reads back at most TL_TR_PRICE_SHIFTS (its filters' windows
// lie within the line prices' reach). It shows the last kShownBars of them,
// a generous margin over that, so that its memory does not grow with the
// history; a shorter history is shown whole, as the terminal shows it.
class RateWindow {
public:
    static constexpr std::size_t kShownBars = 4 * TL_TR_PRICE_SHIFTS;

    // Stores history bar `index`: the current bar again (as its ticks so far
    // show it, or closed), or the next one.
    void store(std::size_t index, const Bar& bar);

    // The first record shown and the number shown, the current bar last.
    const void* data() const;
    int32_t count() const;

    // History bar `index`, among those shown, read back.
    Bar load(std::size_t index) const { return records_.load(index - first_); }

private:
    // Twice the shown bars: the window moves back to the front once every
    // kShownBars bars.
    BarArray records_{2 * kShownBars};
    std::size_t first_ = 0;    // the history index of record 0
    std::size_t current_ = 0;  // the history index of the current bar
    bool stored_ = false;
};

}  // namespace replay

#endif
