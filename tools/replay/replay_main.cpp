// tradelib-replay: an offline replay of trend-line commands through the
// library, bound at run time as the terminal binds it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "replay/bound_library.h"
#include "replay/input_error.h"
#include "replay/library_api.h"
#include "replay/options.h"
#include "replay/replay_session.h"

namespace {

// The outputs of one run, written whole or not at all: each goes first to a
// temporary file beside its place, and only when every one is written are
// they renamed into place, so that a failed run leaves the previous outputs
// as they were and says which file it could not write.
class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~OutputFolder() {
        std::error_code ignored;
        for (const Pending& file : pending_) std::filesystem::remove(file.temporary, ignored);
    }

    void add(const std::string& name, const std::string& content) {
        const std::filesystem::path final = folder_ / name;
        const std::filesystem::path temporary = folder_ / ("." + name + ".partial");
        pending_.push_back({temporary, final});
        std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
        if (file == nullptr) throw std::runtime_error("cannot write " + final.string() + "; the previous outputs are kept");
        const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
        if (std::fclose(file) != 0 || !written) {
            throw std::runtime_error("cannot write " + final.string() + "; the previous outputs are kept");
        }
    }

    // Renames every written file into place; `stale` names an output of an
    // earlier run that this one does not make.
    void commit(const std::string& stale) {
        // A rename fails where a folder stands in an output's place: find
        // that out before the first rename, while nothing is replaced yet.
        for (const Pending& file : pending_) {
            if (std::filesystem::is_directory(file.final)) {
                throw std::runtime_error("cannot write " + file.final.string() +
                                         ", a folder of that name is in the way; the previous outputs are kept");
            }
        }
        for (const Pending& file : pending_) {
            std::error_code error;
            std::filesystem::rename(file.temporary, file.final, error);
            if (error) throw std::runtime_error("cannot replace " + file.final.string() + ": " + error.message());
        }
        pending_.clear();
        if (!stale.empty()) std::filesystem::remove(folder_ / stale);
    }

private:
    struct Pending {
        std::filesystem::path temporary;
        std::filesystem::path final;
    };
    std::filesystem::path folder_;
    std::vector<Pending> pending_;
};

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
    const bool texts = options.info || options.debug;
    OutputFolder out(folder);
    out.add("trades.csv", outputs.trades);
    out.add("summary.txt", outputs.summary);
    out.add("chart.svg", outputs.chart);
    if (texts) out.add("texts.txt", outputs.texts);
    out.commit(texts ? "" : "texts.txt");  // a texts.txt not from this run goes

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
