// A seeded genetic search of a grid too large to run whole: it runs a
// budget of passes, generation by generation, each one bred from the best
// passes run so far, and never runs a combination twice.
//
// A combination is its coordinates on the grid's axes (the history first,
// as SweepGrid numbers them), its genes. Generation 0 is drawn at random;
// every later one is bred from the `population` best passes so far (the
// elite; of equal figures the lower grid index): two parents, each the
// better of two elite passes drawn at random, give a child that takes each
// gene from one of them (a coin each), and then each gene moves one step
// along its axis or to a random value with a small chance (a mutation). A
// child already run, or already bred in its generation, is bred again, and
// after a few tries is replaced by a combination drawn at random among
// those not yet run. Each generation has dice of its own (seedOf(seed,
// generation)): the same grid, budget and seed give the same passes in the
// same order on every machine.
#ifndef TRADELIB_REPLAY_SWEEP_GENETIC_SEARCH_H
#define TRADELIB_REPLAY_SWEEP_GENETIC_SEARCH_H

#include <cstdint>
#include <functional>
#include <vector>

namespace replay {

// How many passes a generation holds at most, and the elite it is bred from.
inline constexpr uint64_t kGeneticPopulation = 20;

struct GeneticPass {
    uint64_t index;  // the grid index
    double figure;   // higher is better; NaN for a pass that failed
};

// Runs up to `budget` passes of the grid whose axes hold `sizes` values
// each: `evaluate` is handed each generation's grid indexes and returns
// their figures, in order. The passes run, in the order they ran.
std::vector<GeneticPass> geneticSearch(const std::vector<uint64_t>& sizes, uint64_t budget, uint64_t seed,
                                       const std::function<std::vector<double>(const std::vector<uint64_t>&)>& evaluate,
                                       uint64_t population = kGeneticPopulation);

}  // namespace replay

#endif
