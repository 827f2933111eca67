#include "replay/sweep/fault_campaign.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "replay/broker/text_log.h"
#include "replay/session/replay_session.h"
#include "replay/terminal/line_records.h"

namespace replay {

namespace {

// A shell word: as it is when it is plain, else in single quotes.
std::string shellWord(const std::string& text) {
    if (!text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "%+,-./:=@_") == std::string::npos) {
        return text;
    }
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace

std::string seedCommand(const Options& options, uint64_t seed) {
    std::string command = "tradelib-replay --history " + shellWord(options.history) + " --lines " +
                          shellWord(options.lines);
    if (!options.settings.empty()) command += " --settings " + shellWord(options.settings);
    for (const std::string& set : options.sets) command += " --set " + shellWord(set);
    if (!options.ticks.empty()) {
        command += std::string(" --model ") + tickModelName(options.model) + " --ticks " + shellWord(options.ticks);
    } else if (options.model != TickModel::chartOhlc) {
        command += std::string(" --model ") + tickModelName(options.model);
    }
    return command + " --faults " + shellWord(options.faultsText) + " --faults-seed " + std::to_string(seed);
}

CampaignResult runFaultCampaign(const LibraryApi& api, const Options& options) {
    ReplayInputs inputs = loadInputs(api, replayRequest(options));
    inputs.finer.tapePerThread = inputs.finer.model == TickModel::ticks;
    const LinesFile lines = readLinesFile(options.lines, commandNames(api));
    const uint64_t seeds = options.faultsCampaign;
    std::vector<std::string> broken(seeds);
    std::atomic<uint64_t> next{0};
    const auto work = [&] {
        for (uint64_t at = next++; at < seeds; at = next++) {
            const FaultRun run{*options.faults, options.faultsSeed + at};
            try {
                TextLog silent(false, false);
                const Replayed replayed = replayBars(api, inputs.bars, lines.lines, inputs.settings, silent,
                                                     std::nullopt, &run, inputs.firstBar, nullptr, &inputs.finer);
                if (!replayed.result.broken.empty()) broken[at] = replayed.result.broken.front();
            } catch (const std::exception& error) {
                broken[at] = std::string("error: ") + error.what();
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads =
        static_cast<unsigned>(std::min<uint64_t>(options.jobs != 0 ? options.jobs : cores, seeds));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    CampaignResult result;
    result.seeds = seeds;
    for (uint64_t at = 0; at < seeds; ++at) {
        if (!broken[at].empty()) result.broken.push_back(BrokenSeed{options.faultsSeed + at, broken[at]});
    }
    return result;
}

}  // namespace replay
