// Reading a fuzzer's bytes as the arguments of a call: numbers first, the
// rest as text. Every read past the end gives zeros, so each input is a call.
#ifndef TRADELIB_FUZZ_FUZZ_INPUT_H
#define TRADELIB_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename Number>
    Number take() {
        Number value{};
        const std::size_t n = remaining() < sizeof value ? remaining() : sizeof value;
        if (n != 0) std::memcpy(&value, data_ + offset_, n);
        offset_ += n;
        return value;
    }
    // A whole number in [low, high].
    int32_t takeIn(int32_t low, int32_t high) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(high) - low + 1);
        return static_cast<int32_t>(low + static_cast<int64_t>(take<uint32_t>() % (span == 0 ? 1 : span)));
    }
    // Up to `most` bytes as a text (NULs inside end it early, as in C).
    std::string takeText(std::size_t most) {
        const std::size_t n = remaining() < most ? remaining() : most;
        std::string text(reinterpret_cast<const char*>(data_ + offset_), n);
        offset_ += n;
        return text;
    }
    std::size_t remaining() const { return size_ - offset_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// Stops the run with a message: a check beyond "no crash" failed.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
inline void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace fuzz

#endif
