// Offsets past 2 GB on every target: 64-bit file offsets on 32-bit Linux.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif

#include "replay/spill_file.h"

#include <cstdio>
#include <stdexcept>

namespace replay {

namespace {

bool seekTo(std::FILE* file, uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

SpillFile::~SpillFile() {
    if (file_) std::fclose(file_);
}

bool SpillFile::ready() {
    if (!file_ && !failed_) {
        // tmpfile() removes the file from its folder as it makes it (or,
        // on Windows, when it is closed), so that nothing is left behind
        // however the program ends.
        file_ = std::tmpfile();
        failed_ = file_ == nullptr;
    }
    return file_ != nullptr;
}

uint64_t SpillFile::append(const void* data, std::size_t bytes) {
    if (!ready()) throw std::runtime_error("cannot make a temporary file for the replay's results");
    const uint64_t at = size_;
    if (!seekTo(file_, at) || std::fwrite(data, 1, bytes, file_) != bytes)
        throw std::runtime_error("cannot write the replay's temporary file (is the disk full?)");
    size_ += bytes;
    return at;
}

void SpillFile::read(uint64_t offset, void* data, std::size_t bytes) const {
    if (!file_ || offset + bytes > size_ || !seekTo(file_, offset) || std::fread(data, 1, bytes, file_) != bytes)
        throw std::runtime_error("cannot read back the replay's temporary file");
}

}  // namespace replay
