// Writes the report of a synthetic replay (synthetic_replay.h) for the
// browser test: report_sample OUT.html BARS ORDER_EVERY
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "replay/inputs/settings.h"
#include "replay/outputs/report_html.h"
#include "replay/replay_api.h"
#include "report/synthetic_replay.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: report_sample OUT.html BARS ORDER_EVERY\n");
        return 2;
    }
    const reporttest::SyntheticReplay replay =
        reporttest::syntheticReplay(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10));
    const replay::Settings settings;
    const std::string page = replay::renderReport(replay::ReportInput{{replay.bars, replay.lines, replay.result,
                                                                      replaytest::commandWords(), settings,
                                                                      "A synthetic replay of " + std::string(argv[2]) + " bars"},
                                                                      replay.summaryJson});
    std::ofstream out(argv[1], std::ios::binary);
    out << page;
    if (!out) {
        std::fprintf(stderr, "report_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[1], page.size());
    return 0;
}
