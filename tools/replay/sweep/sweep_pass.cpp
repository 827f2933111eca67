#include "replay/sweep/sweep_pass.h"

#include <cstdio>
#include <filesystem>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/session/replay_session.h"
#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_plan.h"
#include "replay/sweep/sweep_table.h"

namespace replay {

namespace {

struct RecordedSweep {
    std::string folder;  // where it ran, which its relative paths start from
    std::vector<std::string> arguments;
};

RecordedSweep readArguments(const std::string& path) {
    RecordedSweep recorded;
    const std::string text = readWholeFile(path);
    for (const TextLine& line : splitLines(text)) {
        if (line.text.empty() || line.text.front() == '#') continue;
        const std::size_t equals = line.text.find(" = ");
        const std::string_view key = line.text.substr(0, equals);
        const std::string value(equals == std::string_view::npos ? "" : line.text.substr(equals + 3));
        if (key == "folder") {
            recorded.folder = value;
        } else if (key == "argument") {
            recorded.arguments.push_back(value);
        } else {
            throw InputError(path, line.number, "", "expected folder = PATH or argument = TEXT");
        }
    }
    if (recorded.folder.empty()) throw InputError(path, 0, "", "the folder the sweep ran in is missing");
    return recorded;
}

// The grid index of a row: its history and the index of each value, in mixed radix.
uint64_t gridIndexOf(const SweepTable& table, const std::vector<std::string>& row, const SweepDescription& description,
                     const std::string& file) {
    const std::string& history = row[table.column("history")];
    std::size_t market = description.histories.size();
    for (std::size_t i = 0; i < description.histories.size(); ++i) {
        if (description.histories[i] == history) market = i;
    }
    if (market == description.histories.size()) throw InputError(file, 0, "history", "no history of the sweep is " + quoted(history));
    uint64_t index = market;
    for (const SweepDescription::Axis& axis : description.axes) {
        const std::string& value = row[table.column(axis.key)];
        std::size_t at = axis.values.size();
        for (std::size_t i = 0; i < axis.values.size(); ++i) {
            if (axis.values[i] == value) at = i;
        }
        if (at == axis.values.size()) throw InputError(file, 0, axis.key, quoted(value) + " is no value the sweep varies it over");
        index = index * axis.values.size() + at;
    }
    return index;
}

}  // namespace

std::string sweepArgumentsText(const Options& options) {
    std::string text = "# The sweep's command line, one argument a line, and the folder it ran in:\n"
                       "# tradelib-replay --pass K FOLDER replays any pass of it in full.\n";
    text += "folder = " + std::filesystem::current_path().string() + "\n";
    for (const std::string& argument : options.arguments) text += "argument = " + argument + "\n";
    return text;
}

void replaySweepPass(const LibraryApi& api, const Options& options, const std::string& defaultData) {
    const std::filesystem::path folder = std::filesystem::absolute(options.passFolder);
    const std::string csvPath = (folder / "sweep.csv").string(), txtPath = (folder / "sweep.txt").string();
    const SweepTable table = readTableCsv(readWholeFile(csvPath), csvPath);
    const SweepDescription description = readDescription(readWholeFile(txtPath), txtPath);
    const std::vector<std::string>* row = nullptr;
    for (const std::vector<std::string>& candidate : table.rows) {
        if (candidate[table.column("pass")] == std::to_string(options.pass)) row = &candidate;
    }
    if (row == nullptr) {
        throw InputError(csvPath, 0, "pass", "the sweep holds no pass " + std::to_string(options.pass) +
                                                 " (a shard's folder holds only its own passes)");
    }
    const RecordedSweep recorded = readArguments((folder / kSweepArgumentsFile).string());
    const std::filesystem::path out =
        std::filesystem::absolute(options.outGiven ? options.out : (folder / ("pass-" + std::to_string(options.pass))).string());
    // The sweep's relative paths are its folder's.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(recorded.folder);
    try {
        const Options sweep = parseOptions(recorded.arguments, defaultData);
        SweepPlan plan = planSweep(sweep);
        plan.passes.resize(std::max<std::size_t>(plan.passes.size(), options.pass));
        plan.passes[options.pass - 1] = gridIndexOf(table, *row, description, csvPath);
        const SessionOutputs outputs = writeSession(api, passRequest(sweep, plan, options.pass), out.string());
        std::filesystem::current_path(here);
        for (const std::string& warning : outputs.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());
        std::fputs(outputs.summary.c_str(), stdout);
        std::printf("pass %llu of the sweep in %s: outputs in %s\n", static_cast<unsigned long long>(options.pass),
                    folder.string().c_str(), out.string().c_str());
    } catch (...) {
        std::filesystem::current_path(here);
        throw;
    }
}

}  // namespace replay
