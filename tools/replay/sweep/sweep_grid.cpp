#include "replay/sweep/sweep_grid.h"

#include <algorithm>
#include <random>
#include <unordered_set>

namespace replay {

std::optional<uint64_t> SweepGrid::size() const {
    uint64_t size = markets.size();
    for (const SweepAxis& axis : axes) {
        const uint64_t values = axis.values.size();
        if (values != 0 && size > UINT64_MAX / values) return std::nullopt;
        size *= values;
    }
    return size;
}

SweepGrid::Point SweepGrid::point(uint64_t index) const {
    Point point{0, std::vector<std::size_t>(axes.size(), 0)};
    for (std::size_t axis = axes.size(); axis-- > 0;) {
        const uint64_t values = axes[axis].values.size();
        point.values[axis] = static_cast<std::size_t>(index % values);
        index /= values;
    }
    point.market = static_cast<std::size_t>(index);
    return point;
}

namespace {

// A number from 0 to `bound` - 1, every one as likely. The engine's sequence
// is fixed by the language; the standard distributions are not, so the
// draw is done here, the same on every machine.
uint64_t below(std::mt19937_64& engine, uint64_t bound) {
    const uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
    uint64_t draw = engine();
    while (draw < rejected) draw = engine();
    return draw % bound;
}

}  // namespace

std::vector<uint64_t> sweepPasses(uint64_t gridSize, std::optional<uint64_t> sample, uint64_t seed) {
    std::vector<uint64_t> passes;
    if (!sample || *sample >= gridSize) {
        passes.resize(static_cast<std::size_t>(gridSize));
        for (uint64_t index = 0; index < gridSize; ++index) passes[static_cast<std::size_t>(index)] = index;
        return passes;
    }
    // Floyd's draw: `sample` distinct indices in as many steps, whatever
    // the size of the grid.
    std::mt19937_64 engine(seed);
    std::unordered_set<uint64_t> drawn;
    for (uint64_t top = gridSize - *sample; top < gridSize; ++top) {
        const uint64_t pick = below(engine, top + 1);
        const uint64_t chosen = drawn.count(pick) > 0 ? top : pick;
        drawn.insert(chosen);
        passes.push_back(chosen);
    }
    std::sort(passes.begin(), passes.end());
    return passes;
}

}  // namespace replay
