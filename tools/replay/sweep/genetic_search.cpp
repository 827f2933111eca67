#include "replay/sweep/genetic_search.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "replay/base/dice.h"

namespace replay {

namespace {

constexpr int kBreedTries = 8;

using Genes = std::vector<uint64_t>;

Genes genesOf(uint64_t index, const std::vector<uint64_t>& sizes) {
    Genes genes(sizes.size());
    for (std::size_t axis = sizes.size(); axis-- > 0;) {
        genes[axis] = index % sizes[axis];
        index /= sizes[axis];
    }
    return genes;
}

uint64_t indexOf(const Genes& genes, const std::vector<uint64_t>& sizes) {
    uint64_t index = 0;
    for (std::size_t axis = 0; axis < sizes.size(); ++axis) index = index * sizes[axis] + genes[axis];
    return index;
}

// Whether `a` ranks before `b`: the higher figure, a failed pass last, of
// equal figures the lower grid index.
bool ranksBefore(const GeneticPass& a, const GeneticPass& b) {
    const bool aFailed = std::isnan(a.figure), bFailed = std::isnan(b.figure);
    if (aFailed != bFailed) return bFailed;
    if (!aFailed && a.figure != b.figure) return a.figure > b.figure;
    return a.index < b.index;
}

class Search {
public:
    Search(const std::vector<uint64_t>& sizes, uint64_t gridSize) : sizes_(sizes), gridSize_(gridSize) {}

    bool fresh(uint64_t index, const std::unordered_set<uint64_t>& batch) const {
        return run_.count(index) == 0 && batch.count(index) == 0;
    }

    // A combination neither run nor in `batch`, at random: a draw, and on a
    // crowded grid the next free index after it.
    uint64_t randomFree(Dice& dice, const std::unordered_set<uint64_t>& batch) const {
        uint64_t index = dice.below(gridSize_);
        while (!fresh(index, batch)) index = (index + 1) % gridSize_;
        return index;
    }

    uint64_t child(Dice& dice, const std::vector<GeneticPass>& elite) const {
        const auto parent = [&]() -> const GeneticPass& {
            const GeneticPass& a = elite[static_cast<std::size_t>(dice.below(elite.size()))];
            const GeneticPass& b = elite[static_cast<std::size_t>(dice.below(elite.size()))];
            return ranksBefore(a, b) ? a : b;
        };
        const Genes mother = genesOf(parent().index, sizes_), father = genesOf(parent().index, sizes_);
        Genes genes(sizes_.size());
        const double mutation = 1.0 / static_cast<double>(sizes_.size());
        for (std::size_t axis = 0; axis < sizes_.size(); ++axis) {
            genes[axis] = dice.below(2) == 0 ? mother[axis] : father[axis];
            if (sizes_[axis] < 2 || dice.uniform() >= mutation) continue;
            // Mostly a step to a neighbouring value, sometimes a jump anywhere.
            if (dice.below(4) == 0) {
                genes[axis] = dice.below(sizes_[axis]);
            } else if (genes[axis] == 0 || (genes[axis] + 1 < sizes_[axis] && dice.below(2) == 0)) {
                ++genes[axis];
            } else {
                --genes[axis];
            }
        }
        return indexOf(genes, sizes_);
    }

    std::unordered_set<uint64_t> run_;

private:
    const std::vector<uint64_t>& sizes_;
    uint64_t gridSize_;
};

}  // namespace

std::vector<GeneticPass> geneticSearch(const std::vector<uint64_t>& sizes, uint64_t budget, uint64_t seed,
                                       const std::function<std::vector<double>(const std::vector<uint64_t>&)>& evaluate,
                                       uint64_t population) {
    uint64_t gridSize = 1;
    for (const uint64_t size : sizes) gridSize *= size;
    budget = std::min(budget, gridSize);
    population = std::max<uint64_t>(population, 2);
    Search search(sizes, gridSize);
    std::vector<GeneticPass> passes;
    std::vector<GeneticPass> elite;
    for (uint64_t generation = 0; passes.size() < budget; ++generation) {
        Dice dice(seedOf(seed, generation));
        const uint64_t count = std::min(population, budget - passes.size());
        std::vector<uint64_t> batch;
        std::unordered_set<uint64_t> inBatch;
        while (batch.size() < count) {
            uint64_t index = 0;
            bool bred = false;
            for (int attempt = 0; !elite.empty() && attempt < kBreedTries && !bred; ++attempt) {
                index = search.child(dice, elite);
                bred = search.fresh(index, inBatch);
            }
            if (!bred) index = search.randomFree(dice, inBatch);
            batch.push_back(index);
            inBatch.insert(index);
        }
        const std::vector<double> figures = evaluate(batch);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const GeneticPass pass{batch[i], i < figures.size() ? figures[i] : std::nan("")};
            passes.push_back(pass);
            search.run_.insert(pass.index);
            elite.push_back(pass);
        }
        std::sort(elite.begin(), elite.end(), ranksBefore);
        if (elite.size() > population) elite.resize(static_cast<std::size_t>(population));
    }
    return passes;
}

}  // namespace replay
