// Offsets past 2 GB on every target: 64-bit file offsets on 32-bit Linux.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "replay/base/spill_file.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <atomic>
#include <process.h>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

namespace replay {

namespace {

bool seekTo(std::FILE* file, uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

// The system's folder for temporary files: TMPDIR (else /tmp) on Linux, the
// user's temporary folder on Windows; empty when there is none.
std::string temporaryFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

// A new file in the temporary folder that is gone once closed, however the
// program ends: on Linux it leaves the folder at once, on Windows it is made
// to be deleted on close. nullptr when none can be made there.
std::FILE* openInTemporaryFolder() {
    const std::string folder = temporaryFolder();
    if (folder.empty()) return nullptr;
#ifdef _WIN32
    static std::atomic<unsigned> made{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = (std::filesystem::path(folder) / ("tradelib-replay-" + std::to_string(_getpid()) + "-" +
                                                                  std::to_string(made++) + ".tmp"))
                                     .string();
        if (std::filesystem::exists(path)) continue;
        // "D": deleted when closed.
        if (std::FILE* file = std::fopen(path.c_str(), "w+bD")) return file;
    }
    return nullptr;
#else
    std::string path = (std::filesystem::path(folder) / "tradelib-replay-XXXXXX").string();
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) return nullptr;
    unlink(path.c_str());
    std::FILE* file = fdopen(descriptor, "w+b");
    if (file == nullptr) close(descriptor);
    return file;
#endif
}

}  // namespace

SpillFile::~SpillFile() {
    if (file_) std::fclose(file_);
}

bool SpillFile::ready() {
    if (!file_ && !failed_) {
        file_ = openInTemporaryFolder();
        if (!file_) file_ = std::tmpfile();
        failed_ = file_ == nullptr;
    }
    return file_ != nullptr;
}

uint64_t SpillFile::append(const void* data, std::size_t bytes) {
    if (!ready()) throw std::runtime_error("cannot make a temporary file for the replay's results");
    const uint64_t at = size_;
    if (!seekTo(file_, at) || std::fwrite(data, 1, bytes, file_) != bytes)
        throw std::runtime_error("cannot write the replay's temporary file in " + temporaryFolder() +
                                 " (is the disk full? TMPDIR chooses the folder)");
    size_ += bytes;
    return at;
}

void SpillFile::read(uint64_t offset, void* data, std::size_t bytes) const {
    if (!file_ || offset + bytes > size_ || !seekTo(file_, offset) || std::fread(data, 1, bytes, file_) != bytes)
        throw std::runtime_error("cannot read back the replay's temporary file");
}

}  // namespace replay
