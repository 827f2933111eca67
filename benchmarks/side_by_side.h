// A library call measured beside a baseline that does the same reads,
// roundings and formatting bare, in one run: batches of each alternate, the
// ratio of their median times is what a benchmark reports, with the heap
// allocations the library call makes.
#ifndef TRADELIB_BENCHMARKS_SIDE_BY_SIDE_H
#define TRADELIB_BENCHMARKS_SIDE_BY_SIDE_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Heap allocations the program has made so far (allocation_counter.cpp).
long allocations();

// What a path must reach: at most `ratio` times its baseline, at most
// `allocations` heap allocations a call.
struct Goal {
    double ratio;
    double allocations;
};

// The measured figures of one path, kept for the summary that ends the run.
struct Figures {
    std::string path;
    double libraryNs;
    double bareNs;
    double ratio;
    double allocations;
    Goal goal;
};
void record(const Figures& figures);
const std::vector<Figures>& recorded();

// The heap allocations of a call that writes no text, counted over a few
// calls after a first one, kept for the census that ends the run: every
// such call is to make none.
template <typename Call>
double allocationsPerCall(Call&& call) {
    constexpr int kCalls = 16;
    call();
    const long before = allocations();
    for (int i = 0; i < kCalls; ++i) call();
    return static_cast<double>(allocations() - before) / kCalls;
}
struct CensusEntry {
    std::string call;
    double allocations;
};
void recordCensus(const std::string& call, double allocations);
const std::vector<CensusEntry>& census();

// Runs `library` and `bare` in batches of `batch` calls, alternately first,
// once per benchmark iteration. `same()` is asked once, after one call of
// each, whether both left the same results and bytes: a baseline that does
// other work than the library measures nothing, and the benchmark stops with
// an error.
template <typename Library, typename Bare, typename Same>
void sideBySide(benchmark::State& state, const std::string& path, Goal goal, int batch, Library&& library, Bare&& bare,
                Same&& same) {
    library();
    bare();
    if (!same()) {
        state.SkipWithError("the baseline does not give the library's results");
        for (auto _ : state) {
        }
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> libraryTimes;
    std::vector<double> bareTimes;
    long libraryAllocations = 0;
    long calls = 0;
    bool libraryFirst = true;
    const auto timed = [batch](auto& call) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) call();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / batch;
    };
    const auto runLibrary = [&] {
        const long before = allocations();
        const double time = timed(library);
        libraryAllocations += allocations() - before;
        libraryTimes.push_back(time);
    };
    const auto runBare = [&] { bareTimes.push_back(timed(bare)); };
    for (auto _ : state) {
        if (libraryFirst) {
            runLibrary();
            runBare();
        } else {
            runBare();
            runLibrary();
        }
        libraryFirst = !libraryFirst;
        calls += batch;
    }
    const auto median = [](std::vector<double>& times) {
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    };
    const double libraryNs = median(libraryTimes);
    const double bareNs = median(bareTimes);
    const Figures figures{path, libraryNs, bareNs, libraryNs / bareNs,
                          static_cast<double>(libraryAllocations) / static_cast<double>(calls), goal};
    state.counters["library_ns"] = figures.libraryNs;
    state.counters["bare_ns"] = figures.bareNs;
    state.counters["ratio"] = figures.ratio;
    state.counters["ratio_goal"] = goal.ratio;
    state.counters["allocs"] = figures.allocations;
    state.counters["allocs_goal"] = goal.allocations;
    state.SetItemsProcessed(calls);
    record(figures);
}

}  // namespace bench

#endif
