// The grid of a sweep: every combination of a history (its file, lines and
// period) with one value of each varied setting, and the passes that are
// run of it.
//
// Grid index g names the combination whose coordinates are g written in
// mixed radix, the history outermost and the last varied setting fastest:
// with settings a (3 values) and b (2 values) on one history, g = 0..5 are
// (a0,b0) (a0,b1) (a1,b0) (a1,b1) (a2,b0) (a2,b1). The passes are the whole
// grid in this order, or a random sample of it (seeded, so every machine
// draws the same one) in ascending grid order; pass numbers count them from 1.
// Shard K of N runs the passes whose number minus 1 leaves K-1 divided by N,
// so shards are disjoint, together cover every pass, and each takes a share
// of every part of the grid.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_GRID_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_GRID_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay {

// One varied setting.
struct SweepAxis {
    std::string key;                  // a setting key, as --set takes it
    std::string range;                // as written
    std::vector<std::string> values;  // in order, as setting texts
    std::string source;               // "option --vary", or the sweep file
    int line = 0;                     // the sweep file's line, 0 for an option
};

// A history a sweep replays: its file, its lines and its period.
struct SweepMarket {
    std::string history;
    std::string lines;
    std::optional<int64_t> from;  // as Options::from and ::to
    std::optional<int64_t> to;
    std::string period;           // as --period gave it, empty for --from and --to
    std::string label;            // the history as the results name it
};

struct SweepGrid {
    std::vector<SweepMarket> markets;
    std::vector<SweepAxis> axes;

    // The combinations; nullopt when they do not fit 64 bits.
    std::optional<uint64_t> size() const;

    struct Point {
        std::size_t market;
        std::vector<std::size_t> values;  // an index into each axis' values
    };
    // The market and the values of the combination of grid index `index`.
    Point point(uint64_t index) const;
};

// The grid indices of the passes, in pass order: the whole grid, or a
// sample of `sample` of them drawn with `seed` (the whole grid when it holds
// no more).
std::vector<uint64_t> sweepPasses(uint64_t gridSize, std::optional<uint64_t> sample, uint64_t seed);

// Whether pass `pass` (from 1) belongs to shard `shard` (from 1) of `shards`.
inline bool inShard(uint64_t pass, int shard, int shards) {
    return (pass - 1) % static_cast<uint64_t>(shards) == static_cast<uint64_t>(shard - 1);
}

}  // namespace replay

#endif
