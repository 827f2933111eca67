// Runs the benchmarks, then prints every path's figures beside its goals,
// and the census of the calls that write no text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "side_by_side.h"

namespace {

std::vector<bench::Figures>& figures() {
    static std::vector<bench::Figures> kept;
    return kept;
}

std::vector<bench::CensusEntry>& censusEntries() {
    static std::vector<bench::CensusEntry> kept;
    return kept;
}

// The framework runs a benchmark more than once while it settles the
// iterations; the last run of a path is the measured one.
template <typename Entry, typename Name>
void keepLast(std::vector<Entry>& kept, const Entry& entry, Name name) {
    for (Entry& old : kept) {
        if (name(old) == name(entry)) {
            old = entry;
            return;
        }
    }
    kept.push_back(entry);
}

}  // namespace

void bench::record(const Figures& measured) {
    keepLast(figures(), measured, [](const Figures& f) { return f.path; });
}
const std::vector<bench::Figures>& bench::recorded() { return figures(); }

void bench::recordCensus(const std::string& call, double allocations) {
    keepLast(censusEntries(), CensusEntry{call, allocations}, [](const CensusEntry& e) { return e.call; });
}
const std::vector<bench::CensusEntry>& bench::census() { return censusEntries(); }

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    bool allMet = true;
    std::printf("\n%-46s %12s %12s %7s %6s %8s %6s\n", "path", "library ns", "bare ns", "ratio", "goal", "allocs",
                "goal");
    for (const bench::Figures& f : bench::recorded()) {
        const bool met = f.ratio <= f.goal.ratio && f.allocations <= f.goal.allocations;
        allMet = allMet && met;
        std::printf("%-46s %12.1f %12.1f %7.2f %6.2f %8.2f %6.0f  %s\n", f.path.c_str(), f.libraryNs, f.bareNs, f.ratio,
                    f.goal.ratio, f.allocations, f.goal.allocations, met ? "met" : "OVER");
    }
    if (!bench::census().empty()) {
        std::printf("\n%-66s %8s %6s\n", "call that writes no text", "allocs", "goal");
        for (const bench::CensusEntry& entry : bench::census()) {
            const bool met = entry.allocations == 0.0;
            allMet = allMet && met;
            std::printf("%-66s %8.2f %6d  %s\n", entry.call.c_str(), entry.allocations, 0, met ? "met" : "OVER");
        }
    }
    std::printf("%s\n", allMet ? "every goal met" : "some goals are not met");
    return allMet ? 0 : 2;
}
