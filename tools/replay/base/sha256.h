// SHA-256 (FIPS 180-4) of a file or a text, as 64 lower-case hex digits:
// the digest a run's record gives of each input file, so that a reader can
// tell whether the file at hand is the one that was replayed.
#ifndef TRADELIB_REPLAY_BASE_SHA256_H
#define TRADELIB_REPLAY_BASE_SHA256_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace replay {

class Sha256 {
public:
    Sha256();
    // Adds the next bytes of the message.
    void add(std::string_view bytes);
    // The digest of everything added; the object is spent.
    std::string hex();

private:
    void block(const unsigned char* bytes);

    std::array<uint32_t, 8> state_;
    std::array<unsigned char, 64> pending_{};
    std::size_t pendingSize_ = 0;
    uint64_t length_ = 0;  // bytes added
};

std::string sha256Hex(std::string_view bytes);

// The digest of the file at `path`, read a megabyte at a time. Throws
// InputError naming the file when it cannot be read.
std::string fileSha256(const std::string& path);

}  // namespace replay

#endif
