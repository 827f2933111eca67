// What the baselines are written in: loads and stores of caller cells by
// memcpy, and the library's rounding arithmetic (halves away from zero at a
// power of ten) spelled out, so that a baseline computes the very doubles
// the library does without calling it.
#ifndef TRADELIB_BENCHMARKS_BARE_H
#define TRADELIB_BENCHMARKS_BARE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bare {

template <typename T>
T load(const void* base, std::ptrdiff_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
    return value;
}

template <typename T>
void store(void* base, std::ptrdiff_t offset, T value) {
    std::memcpy(static_cast<unsigned char*>(base) + offset, &value, sizeof value);
}

// 10^digits for the digits a quote has (0 to 9).
inline double powerOfTen(int digits) {
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0, 10000000.0,
                                         100000000.0, 1000000000.0};
    return kPowers[digits];
}

inline double round(double value, double power) {
    const double scaled = value * power;
    const double rounded = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
    return rounded / power;
}

// Copies a text into a caller's byte buffer of `size` bytes after the text
// it holds, cut before the last byte, and ends it.
inline void appendText(void* buffer, std::size_t size, const char* text, std::size_t length) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    const auto* end = static_cast<const unsigned char*>(std::memchr(bytes, 0, size - 1));
    const std::size_t at = end == nullptr ? size - 1 : static_cast<std::size_t>(end - bytes);
    const std::size_t copied = length < size - 1 - at ? length : size - 1 - at;
    std::memcpy(bytes + at, text, copied);
    bytes[at + copied] = 0;
}

}  // namespace bare

#endif
