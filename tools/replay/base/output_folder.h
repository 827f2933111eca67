// The outputs of one run, written whole or not at all: each goes first to a
// temporary file beside its place, and only when every one is written are
// they renamed into place, so that a failed run leaves the previous outputs
// as they were and says which file it could not write.
#ifndef TRADELIB_REPLAY_BASE_OUTPUT_FOLDER_H
#define TRADELIB_REPLAY_BASE_OUTPUT_FOLDER_H

#include <filesystem>
#include <string>
#include <vector>

namespace replay {

// Makes `folder` and the folders above it; throws a plain message when a file
// stands where a folder must be, or the folder cannot be made.
void makeOutputFolder(const std::filesystem::path& folder);

class OutputFolder {
public:
    explicit OutputFolder(std::filesystem::path folder);
    // Removes the temporary files of a run that did not commit.
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // Writes `content` to the temporary file of output `name`, after what
    // earlier calls for the same output wrote; throws std::runtime_error
    // naming the output when it cannot.
    void add(const std::string& name, const std::string& content);

    // Renames every written file into place; `stale` names outputs of an
    // earlier run that this one does not make, which go.
    void commit(const std::vector<std::string>& stale = {});

private:
    struct Pending {
        std::filesystem::path temporary;
        std::filesystem::path final;
    };
    std::filesystem::path folder_;
    std::vector<Pending> pending_;
};

}  // namespace replay

#endif
