#include "replay/sweep/sweep_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "replay/base/input_error.h"
#include "replay/base/output_folder.h"
#include "replay/base/plain_text.h"
#include "replay/session/replay_session.h"
#include "replay/sweep/genetic_search.h"
#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_neighbourhood.h"
#include "replay/sweep/sweep_pass.h"
#include "replay/sweep/sweep_page.h"
#include "replay/sweep/sweep_plan.h"
#include "replay/sweep/sweep_progress.h"
#include "replay/sweep/sweep_run.h"
#include "replay/sweep/sweep_table.h"

namespace replay {

namespace {

constexpr const char* kBestFolder = "best";

std::string sweepFolder(const Options& options) { return options.outGiven ? options.out : "out/sweep"; }

// The results, written whole or not at all. The page is made from the text
// of the description as a merge reads it, so that both show the same.
void writeResults(const std::string& folder, const SweepDescription& description, const SweepTable& table,
                  const std::string& arguments) {
    const std::string descriptionFile = descriptionText(description);
    makeOutputFolder(folder);
    OutputFolder out(folder);
    if (!arguments.empty()) out.add(kSweepArgumentsFile, arguments);
    out.add("sweep.csv", tableCsv(table));
    out.add("sweep.txt", descriptionFile);
    out.add("sweep.html", renderSweepPage(readDescription(descriptionFile, "sweep.txt"), table));
    out.commit();
}

void printBest(const SweepDescription& description, const SweepTable& table) {
    if (table.rows.empty() || failedRow(table, table.rows.front())) {
        std::printf("no pass ran\n");
        return;
    }
    const auto& best = table.rows.front();
    std::string settings;
    for (const SweepDescription::Axis& axis : description.axes) {
        settings += " " + axis.key + "=" + best[table.column(axis.key)];
    }
    std::printf("best pass %s (%s%s): %s %s\n", best[table.column("pass")].c_str(), best[table.column("history")].c_str(),
                settings.c_str(), description.order.key.c_str(), best[table.column(description.order.key)].c_str());
}

void removeStaleBest(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder) / kBestFolder, ignored);
}

}  // namespace

// A genetic search's passes, generation by generation: each generation's
// grid indexes become the next passes, run on `jobs` threads, and their
// figure of the ranking (higher better, a failed pass NaN) breeds the next.
std::vector<PassResult> runGeneticSearch(const LibraryApi& api, const Options& options, SweepPlan& plan,
                                         const SweepInputs& inputs, unsigned jobs, std::vector<uint64_t>& passes) {
    std::vector<uint64_t> sizes{plan.grid.markets.size()};
    for (const SweepAxis& axis : plan.grid.axes) sizes.push_back(axis.values.size());
    const std::vector<std::string>& keys = summaryKeys();
    const std::size_t column = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), plan.order.key) - keys.begin());
    std::vector<PassResult> results;
    geneticSearch(sizes, plan.budget, plan.seed, [&](const std::vector<uint64_t>& batch) {
        std::vector<uint64_t> numbers;
        for (const uint64_t index : batch) {
            plan.passes.push_back(index);
            numbers.push_back(plan.passes.size());
        }
        std::vector<PassResult> generation = runPasses(api, options, plan, inputs, numbers, jobs, false);
        std::vector<double> figures;
        for (PassResult& result : generation) {
            double figure = std::nan("");
            if (result.error.empty() && column < result.figures.size()) {
                const std::string& text = result.figures[column];
                figure = text == "inf" ? INFINITY : parseDecimal(text).value_or(std::nan(""));
            }
            figures.push_back(plan.order.descending ? figure : -figure);
            passes.push_back(result.pass);
            results.push_back(std::move(result));
        }
        return figures;
    });
    return results;
}

void runSweep(const LibraryApi& api, const Options& options) {
    SweepPlan plan = planSweep(options);
    const SweepInputs inputs(api, options, plan);
    for (const std::string& warning : inputs.warnings()) std::fprintf(stderr, "warning: %s\n", warning.c_str());

    std::vector<uint64_t> passes;
    for (uint64_t pass = 1; pass <= plan.passes.size(); ++pass) {
        if (inShard(pass, plan.shard, plan.shards)) passes.push_back(pass);
    }
    const unsigned jobs =
        options.jobs != 0 ? options.jobs : defaultSweepJobs(std::thread::hardware_concurrency(), plan.shards);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PassResult> results = plan.genetic
                                                ? runGeneticSearch(api, options, plan, inputs, jobs, passes)
                                                : runPasses(api, options, plan, inputs, passes, jobs, stderrIsTerminal());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Each warning once, in the order of the passes.
    std::set<std::string> warned;
    std::size_t failed = 0;
    for (const PassResult& result : results) {
        failed += result.error.empty() ? 0 : 1;
        for (const std::string& warning : result.warnings) {
            if (warned.insert(warning).second) std::fprintf(stderr, "warning: %s\n", warning.c_str());
        }
    }
    SweepTable table = resultTable(plan, results);
    const SweepDescription description = describeSweep(plan);
    addNeighbourhood(table, description);
    rankRows(table, plan.order);
    const std::string folder = sweepFolder(options);

    // The best pass again, as an ordinary replay with every output.
    removeStaleBest(folder);
    if (!table.rows.empty() && !failedRow(table, table.rows.front())) {
        const uint64_t best = std::stoull(table.rows.front()[table.column("pass")]);
        writeSession(api, passRequest(options, plan, best), (std::filesystem::path(folder) / kBestFolder).string());
    }
    writeResults(folder, description, table, sweepArgumentsText(options));

    std::printf("sweep of %zu passes", passes.size());
    if (plan.shards > 1) {
        std::printf(" (shard %d of %d, of %zu passes)", plan.shard, plan.shards, plan.passes.size());
    }
    const unsigned threads = std::min<unsigned>(jobs, static_cast<unsigned>(std::max<std::size_t>(1, passes.size())));
    std::printf(" on %u %s: %.2f s, %.1f passes a second, %zu failed\n", threads, threads == 1 ? "thread" : "threads",
                seconds, seconds > 0.0 ? static_cast<double>(passes.size()) / seconds : 0.0, failed);
    printBest(description, table);
    std::printf("outputs in %s: sweep.csv, sweep.html, sweep.txt, %s%s\n", folder.c_str(), kSweepArgumentsFile,
                table.rows.empty() || failedRow(table, table.rows.front()) ? "" : ", best/");
}

namespace {

// One shard's results, as its folder holds them.
struct Shard {
    std::string folder;
    SweepDescription description;
    SweepTable table;
    std::string file(const char* name) const { return (std::filesystem::path(folder) / name).string(); }
};

std::vector<Shard> readShards(const std::vector<std::string>& folders) {
    std::vector<Shard> shards;
    for (const std::string& folder : folders) {
        Shard shard{folder, {}, {}};
        shard.description = readDescription(readWholeFile(shard.file("sweep.txt")), shard.file("sweep.txt"));
        shard.table = readTableCsv(readWholeFile(shard.file("sweep.csv")), shard.file("sweep.csv"));
        shards.push_back(std::move(shard));
    }
    return shards;
}

// The sweep the shards are parts of: the first one's, as one shard.
SweepDescription wholeSweep(const Shard& shard) {
    SweepDescription whole = shard.description;
    whole.shard = whole.shards = 1;
    return whole;
}

// Every shard of one sweep, once each: the shards by part, 1 to N.
std::vector<const Shard*> shardsByPart(const std::vector<Shard>& shards) {
    const Shard& first = shards.front();
    const std::string identity = descriptionText(wholeSweep(first));
    std::vector<const Shard*> byPart(static_cast<std::size_t>(first.description.shards), nullptr);
    for (const Shard& shard : shards) {
        const std::string file = shard.file("sweep.txt");
        if (descriptionText(wholeSweep(shard)) != identity || shard.description.shards != first.description.shards) {
            throw InputError(file, 0, "", "not a shard of the sweep of " + first.folder);
        }
        if (shard.table.header != first.table.header) {
            throw InputError(shard.file("sweep.csv"), 1, "", "other columns than those of " + first.folder);
        }
        const Shard*& slot = byPart[static_cast<std::size_t>(shard.description.shard - 1)];
        if (slot != nullptr) {
            throw InputError(file, 0, "", "shard " + std::to_string(shard.description.shard) + " again (also in " +
                                              slot->folder + ")");
        }
        slot = &shard;
    }
    for (std::size_t part = 0; part < byPart.size(); ++part) {
        if (byPart[part] == nullptr) {
            throw InputError(first.folder, 0, "", "shard " + std::to_string(part + 1) + " of " +
                                                      std::to_string(byPart.size()) + " is missing from the merge");
        }
    }
    return byPart;
}

// Every pass of the sweep from the shard that ran it, each once: the joined
// table, and for each pass (1 to passes) the shard that holds it.
struct JoinedPasses {
    SweepTable table;
    std::vector<const Shard*> holder;
};

JoinedPasses joinPasses(const std::vector<Shard>& shards, const std::vector<const Shard*>& byPart, uint64_t passes) {
    JoinedPasses joined{SweepTable{shards.front().table.header, {}}, std::vector<const Shard*>(passes + 1, nullptr)};
    const std::size_t passColumn = joined.table.column("pass");
    for (const Shard& shard : shards) {
        for (const auto& row : shard.table.rows) {
            const uint64_t pass = std::strtoull(row[passColumn].c_str(), nullptr, 10);
            const std::string file = shard.file("sweep.csv");
            if (pass < 1 || pass > passes || !inShard(pass, shard.description.shard, shard.description.shards)) {
                throw InputError(file, 0, "", "pass " + quoted(row[passColumn]) + " is not one of this shard's");
            }
            if (joined.holder[pass] != nullptr) throw InputError(file, 0, "", "pass " + row[passColumn] + " twice");
            joined.holder[pass] = &shard;
            joined.table.rows.push_back(row);
        }
    }
    if (joined.table.rows.size() != passes) {
        for (uint64_t pass = 1; pass <= passes; ++pass) {
            if (joined.holder[pass] == nullptr) {
                throw InputError(byPart[static_cast<std::size_t>((pass - 1) % byPart.size())]->folder, 0, "",
                                 "pass " + std::to_string(pass) + " is missing from its shard's sweep.csv");
            }
        }
    }
    return joined;
}

// The best pass's full replay is that of the shard that ran it.
void copyBestReplay(const Shard& holder, const std::string& folder) {
    const std::filesystem::path from = std::filesystem::path(holder.folder) / kBestFolder;
    const std::filesystem::path to = std::filesystem::path(folder) / kBestFolder;
    if (!std::filesystem::is_directory(from)) {
        throw InputError(from.string(), 0, "", "the folder of the best pass's full replay is missing");
    }
    makeOutputFolder(to);
    OutputFolder out(to);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(from)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) out.add(file.filename().string(), readWholeFile(file.string()));
    out.commit();
}

}  // namespace

void mergeSweep(const Options& options) {
    const std::vector<Shard> shards = readShards(options.mergeFolders);
    const std::vector<const Shard*> byPart = shardsByPart(shards);
    const SweepDescription whole = wholeSweep(shards.front());
    JoinedPasses joined = joinPasses(shards, byPart, whole.passes);
    SweepTable& table = joined.table;
    // The neighbourhoods of the whole grid, a shard's having seen its own passes only.
    addNeighbourhood(table, whole);
    rankRows(table, whole.order);
    const std::string folder = sweepFolder(options);

    removeStaleBest(folder);
    if (!table.rows.empty() && !failedRow(table, table.rows.front())) {
        const uint64_t best = std::strtoull(table.rows.front()[table.column("pass")].c_str(), nullptr, 10);
        copyBestReplay(*joined.holder[best], folder);
    }
    // Any shard's command line plans every pass.
    const std::filesystem::path arguments = std::filesystem::path(shards.front().folder) / kSweepArgumentsFile;
    writeResults(folder, whole, table, std::filesystem::exists(arguments) ? readWholeFile(arguments.string()) : "");
    std::printf("merged %zu shards: %zu passes\n", shards.size(), table.rows.size());
    printBest(whole, table);
    std::printf("outputs in %s: sweep.csv, sweep.html, sweep.txt%s\n", folder.c_str(),
                table.rows.empty() || failedRow(table, table.rows.front()) ? "" : ", best/");
}

}  // namespace replay
