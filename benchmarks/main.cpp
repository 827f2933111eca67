// Runs the benchmarks, then prints every path's figures beside its goals.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "side_by_side.h"

namespace {

std::vector<bench::Figures>& figures() {
    static std::vector<bench::Figures> kept;
    return kept;
}

}  // namespace

// The framework runs a benchmark more than once while it settles the
// iterations; the last run of a path is the measured one.
void bench::record(const Figures& measured) {
    for (Figures& kept : figures()) {
        if (kept.path == measured.path) {
            kept = measured;
            return;
        }
    }
    figures().push_back(measured);
}

const std::vector<bench::Figures>& bench::recorded() { return figures(); }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-46s %12s %12s %7s %6s %8s %6s  %s\n", "path", "library ns", "bare ns", "ratio", "goal", "allocs",
                "goal", "");
    bool allMet = true;
    for (const bench::Figures& f : bench::recorded()) {
        const bool met = f.ratio <= f.goal.ratio && f.allocations <= f.goal.allocations;
        allMet = allMet && met;
        std::printf("%-46s %12.1f %12.1f %7.2f %6.2f %8.2f %6.0f  %s\n", f.path.c_str(), f.libraryNs, f.bareNs, f.ratio,
                    f.goal.ratio, f.allocations, f.goal.allocations, met ? "met" : "OVER");
    }
    std::printf("%s\n", allMet ? "every goal met" : "some goals are not met");
    return 0;
}
