#include "replay/base/output_folder.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace replay {

namespace {

std::runtime_error cannotWrite(const std::filesystem::path& output, const std::string& why) {
    return std::runtime_error("cannot write " + output.string() + why + "; the previous outputs are kept");
}

}  // namespace

void makeOutputFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return;
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::exists(at, error) && !std::filesystem::is_directory(at, error)) {
            throw std::runtime_error("cannot make the output folder " + folder.string() + ": " + at.string() +
                                     " is a file (give --out a folder)");
        }
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make the output folder " + folder.string() + ": " + error.message());
}

OutputFolder::OutputFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

OutputFolder::~OutputFolder() {
    std::error_code ignored;
    for (const Pending& file : pending_) std::filesystem::remove(file.temporary, ignored);
}

void OutputFolder::add(const std::string& name, const std::string& content) {
    const std::filesystem::path final = folder_ / name;
    const std::filesystem::path temporary = folder_ / ("." + name + ".partial");
    // An output given again goes on where its text so far ends.
    bool again = false;
    for (const Pending& file : pending_) again = again || file.final == final;
    if (!again) pending_.push_back({temporary, final});
    std::FILE* file = std::fopen(temporary.string().c_str(), again ? "ab" : "wb");
    if (file == nullptr) throw cannotWrite(final, "");
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) throw cannotWrite(final, "");
}

void OutputFolder::commit(const std::vector<std::string>& stale) {
    // A rename fails where a folder stands in an output's place: find that
    // out before the first rename, while nothing is replaced yet.
    for (const Pending& file : pending_) {
        if (std::filesystem::is_directory(file.final)) throw cannotWrite(file.final, ", a folder of that name is in the way");
    }
    for (const Pending& file : pending_) {
        std::error_code error;
        std::filesystem::rename(file.temporary, file.final, error);
        if (error) throw std::runtime_error("cannot replace " + file.final.string() + ": " + error.message());
    }
    pending_.clear();
    for (const std::string& name : stale) std::filesystem::remove(folder_ / name);
}

}  // namespace replay
