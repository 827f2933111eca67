#include "replay/session/run_file.h"

#include <algorithm>
#include <filesystem>

#include "replay/base/input_error.h"
#include "replay/base/json_reader.h"
#include "replay/base/plain_text.h"
#include "replay/base/sha256.h"
#include "replay/session/options.h"

namespace replay {

namespace {

const RunKey* findRunKey(std::string_view key) {
    for (const RunKey& runKey : runKeys()) {
        if (key == runKey.key) return &runKey;
    }
    return nullptr;
}

constexpr std::string_view kDigestMark = " SHA-256 ";
constexpr std::size_t kDigestDigits = 64;

// "# ROLE NAME SHA-256 HEX", as runSettingsText writes it.
void readDigest(std::string_view comment, RunFile& file) {
    for (const char* role : {"history", "lines"}) {
        const std::string start = std::string("# ") + role + " ";
        const std::size_t mark = comment.rfind(kDigestMark);
        if (comment.starts_with(start) && mark != std::string_view::npos &&
            comment.size() == mark + kDigestMark.size() + kDigestDigits) {
            file.digests.emplace_back(role, std::string(comment.substr(mark + kDigestMark.size())));
        }
    }
}

RunFile settingsFileRows(std::string_view text) {
    RunFile file;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.starts_with("#")) readDigest(content, file);
        const std::size_t equals = content.find('=');
        const bool row = !content.empty() && content.front() != '#' && equals != std::string_view::npos;
        if (row && findRunKey(trimBlanks(content.substr(0, equals))) != nullptr) {
            file.options.push_back(RunFileRow{std::string(trimBlanks(content.substr(0, equals))),
                                              std::string(trimBlanks(content.substr(equals + 1))), line.number});
            file.settingsText += "\n";
        } else {
            file.settingsText += std::string(line.text) + "\n";
        }
    }
    return file;
}

// An option row of a settings file whose value is refused on its own is
// named where it stands rather than as an option; rows that only go
// together with others are left to the whole command line.
void refuseUnreadRows(const std::vector<std::string>& options, const RunFile& file, const std::string& path) {
    try {
        parseOptions(options, "");
        return;
    } catch (const UsageError&) {
        for (std::size_t at = 0; at + 1 < options.size(); at += 2) {
            try {
                parseOptions({options[at], options[at + 1]}, "");
            } catch (const UsageError& alone) {
                const RunFileRow* row = nullptr;
                for (const RunFileRow& candidate : file.options) {
                    if (findRunKey(candidate.key)->option == options[at]) row = &candidate;
                }
                throw InputError(path, row ? row->line : 0, row ? row->key : "", alone.what());
            }
        }
    }
}

const JsonValue& object(const JsonValue* value, const char* what, const std::string& path) {
    if (value == nullptr || value->kind != JsonValue::Kind::kObject) {
        throw InputError(path, 0, "", std::string("a summary.json without its run's ") + what);
    }
    return *value;
}

RunFile summaryRows(std::string_view text, const std::string& path) {
    const JsonValue summary = readJson(text, path);
    const JsonValue& run = object(summary.find("run"), "record (\"run\")", path);
    RunFile file;
    if (const JsonValue* inputs = run.find("inputs")) {
        for (const char* role : {"history", "lines"}) {
            const JsonValue* input = inputs->find(role);
            const JsonValue* given = input == nullptr ? nullptr : input->find("path");
            if (given != nullptr && !given->text.empty()) file.options.push_back(RunFileRow{role, given->text, 0});
            const JsonValue* digest = input == nullptr ? nullptr : input->find("sha256");
            if (digest != nullptr) file.digests.emplace_back(role, digest->text);
        }
    }
    for (const auto& [key, value] : object(run.find("options"), "options", path).members) {
        file.options.push_back(RunFileRow{key, value.text, 0});
    }
    for (const auto& [key, value] : object(run.find("settings"), "settings", path).members) {
        file.settingsText += key + " = " + value.text + "\n";
    }
    return file;
}

}  // namespace

const std::vector<RunKey>& runKeys() {
    static const std::vector<RunKey> kKeys = {
        {"history", "--history"},   {"lines", "--lines"},         {"from", "--from"},
        {"to", "--to"},             {"duplicates", "--duplicates"}, {"bar_width", "--bar-width"},
        {"faults", "--faults"},     {"faults_seed", "--faults-seed"}, {"monte_carlo", "--monte-carlo"},
        {"seed", "--seed"},         {"model", "--model"},         {"ticks", "--ticks"},
    };
    return kKeys;
}

RunFile readRunFile(const std::string& path) {
    const std::string text = readWholeFile(path);
    const std::string_view start = trimBlanks(text);
    return !start.empty() && start.front() == '{' ? summaryRows(text, path) : settingsFileRows(text);
}

Warnings changedInputs(const RunFile& file, const std::string& fileName,
                       const std::vector<std::pair<std::string, std::string>>& inputs) {
    Warnings warnings;
    for (const auto& [role, path] : inputs) {
        for (const auto& [recorded, digest] : file.digests) {
            if (recorded != role) continue;
            const std::string now = fileSha256(path);
            if (now != digest) {
                warnings.push_back(inputWarning(fileName, 0, "", "the " + role + " " + path + " has the SHA-256 " + now +
                                                                     ", not the " + digest + " of the run it records"));
            }
        }
    }
    return warnings;
}

std::vector<std::string> withRunFileOptions(const std::vector<std::string>& arguments) {
    const auto settings = std::find(arguments.rbegin(), arguments.rend(), "--settings");
    if (settings == arguments.rend() || settings == arguments.rbegin()) return arguments;
    const std::string& path = *(settings - 1);
    std::vector<std::string> withFile;
    const RunFile file = readRunFile(path);
    for (const RunFileRow& row : file.options) {
        const RunKey* key = findRunKey(row.key);
        if (key == nullptr) throw InputError(path, row.line, row.key, "not an option a settings file sets");
        // The command line's own option stands, and a sweep's periods stand for the run's.
        const bool period = (row.key == "from" || row.key == "to") &&
                            std::find(arguments.begin(), arguments.end(), "--period") != arguments.end();
        if (period || std::find(arguments.begin(), arguments.end(), key->option) != arguments.end()) continue;
        const bool isPath = row.key == "history" || row.key == "lines" || row.key == "ticks";
        withFile.insert(withFile.end(), {key->option, isPath ? pathFromSettingsFile(row.value, path) : row.value});
    }
    refuseUnreadRows(withFile, file, path);
    withFile.insert(withFile.end(), arguments.begin(), arguments.end());
    return withFile;
}

std::string recordedPath(const std::string& path, const std::string& folder) {
    if (folder.empty()) return path;
    const std::filesystem::path file = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path into = std::filesystem::absolute(folder).lexically_normal();
    // Folders that share no more than the root lie apart: the path stays whole.
    const auto top = [](const std::filesystem::path& at) { return *at.relative_path().begin(); };
    const bool apart = file.root_path() != into.root_path() || file.relative_path().empty() ||
                       into.relative_path().empty() || top(file) != top(into);
    const std::filesystem::path relative = apart ? std::filesystem::path() : file.lexically_relative(into);
    return (relative.empty() ? file : relative).generic_string();
}

std::string pathFromSettingsFile(const std::string& value, const std::string& settingsFile) {
    const std::filesystem::path path(value);
    if (path.is_absolute()) return value;
    return (std::filesystem::path(settingsFile).parent_path() / path).lexically_normal().generic_string();
}

std::string runSettingsText(const RunRecord& record) {
    std::string text =
        "# The options and settings of a replay: tradelib-replay --settings settings.txt replays it.\n"
        "# tradelib " + record.libraryVersion + ", tick model " + record.tickModel + "\n";
    for (const RunInput& input : record.inputs) text += "# " + input.role + " " + input.name + " SHA-256 " + input.sha256 + "\n";
    for (const RunInput& input : record.inputs) {
        if (!input.path.empty()) text += input.role + " = " + input.path + "\n";
    }
    for (const auto& [key, value] : record.options) text += key + " = " + value + "\n";
    for (const auto& [key, value] : record.settings) text += key + " = " + value + "\n";
    return text;
}

}  // namespace replay
