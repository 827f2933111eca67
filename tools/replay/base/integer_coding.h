// The one way whole numbers are packed in the replay's compact stores (level
// samples, bucket starts) and in the report's packed runs: zigzag coding
// folds signed numbers onto unsigned ones (0, -1, 1, -2, ... as 0, 1, 2, 3,
// ...) so that small changes of either sign stay small, and a varint writes
// an unsigned number seven bits a byte, least significant first, the high
// bit set on every byte but the last.
#ifndef TRADELIB_REPLAY_BASE_INTEGER_CODING_H
#define TRADELIB_REPLAY_BASE_INTEGER_CODING_H

#include <cstddef>
#include <cstdint>

namespace replay {

constexpr uint64_t zigzag(int64_t value) {
    return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value < 0 ? -1 : 0);
}

constexpr int64_t unzigzag(uint64_t value) {
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Appends `value` to `bytes` (any sequence of unsigned char with push_back).
template <class Bytes>
void putVarint(Bytes& bytes, uint64_t value) {
    while (value >= 0x80) {
        bytes.push_back(static_cast<unsigned char>(value | 0x80));
        value >>= 7;
    }
    bytes.push_back(static_cast<unsigned char>(value));
}

// The varint at `at` in `bytes`, moving `at` past it; a varint cut short by
// the end of `bytes` gives the bits it has.
template <class Bytes>
uint64_t getVarint(const Bytes& bytes, std::size_t& at) {
    uint64_t value = 0;
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const unsigned char byte = bytes[at++];
        value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return value;
}

}  // namespace replay

#endif
