// tradelib-replay: an offline replay of trend-line commands through the
// library, bound at run time as the terminal binds it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/bound_library.h"
#include "replay/input_error.h"
#include "replay/library_api.h"
#include "replay/options.h"
#include "replay/replay_session.h"

namespace {

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path.string());
}

int replayMain(const std::vector<std::string>& arguments) {
    const replay::Options options = replay::parseOptions(arguments, TRADELIB_REPLAY_DATA_DIR);
    if (options.help) {
        std::fputs(replay::usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tradelib-replay %s\n", replay::kLibraryVersion);
        return 0;
    }
    if (options.showSettings) {
        std::fputs(replay::describeSettings(replay::loadSettings(options.settings, options.sets)).c_str(), stdout);
        return 0;
    }
    const replay::BoundLibrary bound =
        replay::bindLibrary(options.library.empty() ? binding::defaultLibraryPath() : options.library);
    const replay::SessionOutputs outputs = replay::runSession(bound.api, options);

    const std::filesystem::path folder(options.out);
    std::filesystem::create_directories(folder);
    writeFile(folder / "trades.csv", outputs.trades);
    writeFile(folder / "summary.txt", outputs.summary);
    writeFile(folder / "chart.svg", outputs.chart);
    const bool texts = options.info || options.debug;
    if (texts) {
        writeFile(folder / "texts.txt", outputs.texts);
    } else {
        std::filesystem::remove(folder / "texts.txt");  // not from this run
    }

    std::fputs(outputs.texts.c_str(), stdout);
    std::fputs(outputs.summary.c_str(), stdout);
    std::printf("outputs in %s: trades.csv, summary.txt, chart.svg%s\n", folder.string().c_str(),
                texts ? ", texts.txt" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return replayMain(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const replay::UsageError& error) {
        std::fprintf(stderr, "error: %s\n\n%s", error.what(), replay::usageText().c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
