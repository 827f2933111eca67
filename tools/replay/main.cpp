// tradelib-replay: an offline replay of trend-line commands through the
// library, bound at run time as the terminal binds it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "replay/base/input_error.h"
#include "replay/base/library_api.h"
#include "replay/session/options.h"
#include "replay/session/replay_session.h"
#include "replay/session/run_file.h"
#include "replay/sweep/fault_campaign.h"
#include "replay/sweep/sweep_command.h"
#include "replay/sweep/sweep_pass.h"
#include "replay/sweep/walk_forward.h"

namespace {

void printWarnings(const replay::Warnings& warnings) {
    for (const std::string& warning : warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
}

int replayMain(const std::vector<std::string>& arguments) {
    // A --settings file written beside a replay's outputs gives its options too.
    const replay::Options options = replay::parseOptions(replay::withRunFileOptions(arguments), TRADELIB_REPLAY_DATA_DIR);
    if (options.help) {
        std::fputs(replay::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tradelib-replay %s\n", replay::kLibraryVersion);
        return 0;
    }
    if (options.merge) {
        replay::mergeSweep(options);
        return 0;
    }
    // The trader's settings and their defaults are the library's.
    const replay::BoundLibrary bound =
        replay::bindLibrary(options.library.empty() ? binding::defaultLibraryPath() : options.library);
    if (options.showSettings) {
        // The settings in effect for the history: its symbol and digits where no setting gives them.
        const replay::ReplayInputs inputs = replay::loadInputs(bound.api, replay::replayRequest(options));
        printWarnings(inputs.warnings);
        std::fputs(replay::describeSettings(inputs.settings).c_str(), stdout);
        return 0;
    }
    if (options.pass != 0) {
        replay::replaySweepPass(bound.api, options, TRADELIB_REPLAY_DATA_DIR);
        return 0;
    }
    if (!options.walkForward.empty()) {
        replay::runWalkForward(bound.api, options);
        return 0;
    }
    if (options.sweep) {
        replay::runSweep(bound.api, options);
        return 0;
    }
    if (options.faultsCampaign != 0) {
        const replay::CampaignResult campaign = replay::runFaultCampaign(bound.api, options);
        for (const replay::BrokenSeed& seed : campaign.broken) {
            std::printf("seed %llu broke a rule: %s\n  %s\n", static_cast<unsigned long long>(seed.seed),
                        seed.what.c_str(), replay::seedCommand(options, seed.seed).c_str());
        }
        std::printf("fault campaign: %llu seeds from %llu, %zu broke a rule\n",
                    static_cast<unsigned long long>(campaign.seeds),
                    static_cast<unsigned long long>(options.faultsSeed), campaign.broken.size());
        return campaign.broken.empty() ? 0 : 3;
    }
    const std::filesystem::path folder(options.out);
    const bool texts = options.info || options.debug;
    const replay::SessionOutputs outputs = replay::writeSession(bound.api, replay::replayRequest(options), options.out);
    printWarnings(outputs.warnings);

    std::fputs(outputs.texts.c_str(), stdout);
    std::fputs(outputs.summary.c_str(), stdout);
    std::printf("outputs in %s: trades.csv, orders.csv, equity.csv, summary.txt, summary.json, settings.txt, chart.svg, report.html%s%s%s\n",
                folder.string().c_str(), options.monteCarlo > 0 ? ", monte_carlo.csv" : "",
                options.linePrices ? ", line_prices.csv" : "", texts ? ", texts.txt" : "");
    // A replay with faults that broke a rule says which and when.
    for (const std::string& broken : outputs.broken) std::fprintf(stderr, "broken: %s\n", broken.c_str());
    return outputs.broken.empty() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Blocks of 256 KB and more (the outputs' pieces, the tracks, growing
    // lists) are mapped on their own, so that each goes back to the system
    // when freed and the peak memory is what the replay holds at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    try {
        return replayMain(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const replay::UsageError& error) {
        // One line, so that the error does not scroll away behind the options.
        std::fprintf(stderr, "error: %s\nsee tradelib-replay --help\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
