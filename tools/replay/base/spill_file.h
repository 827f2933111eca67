// A temporary file that lists too long to hold in memory write their
// older records to, and read back from. It is made on first use in the
// system's temporary folder (TMPDIR, else /tmp, on Linux; the user's
// temporary folder on Windows), leaves the folder at once on Linux and is
// deleted on close on Windows, so that nothing is left behind however the
// program ends. Several lists may share one file, each keeping where its
// blocks lie.
#ifndef TRADELIB_REPLAY_BASE_SPILL_FILE_H
#define TRADELIB_REPLAY_BASE_SPILL_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace replay {

class SpillFile {
public:
    SpillFile() = default;
    ~SpillFile();
    SpillFile(const SpillFile&) = delete;
    SpillFile& operator=(const SpillFile&) = delete;

    // Makes the file if it is not there yet; false when none can be made,
    // and the callers then keep their records in memory.
    bool ready();

    // Appends `bytes` bytes and returns the offset they start at. Throws
    // std::runtime_error when the file cannot take them (a full disk).
    uint64_t append(const void* data, std::size_t bytes);

    // Reads `bytes` bytes written at `offset`. Throws std::runtime_error
    // when they cannot be read back.
    void read(uint64_t offset, void* data, std::size_t bytes) const;

    uint64_t size() const { return size_; }

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;  // no file could be made: do not try again
    uint64_t size_ = 0;
};

}  // namespace replay

#endif
