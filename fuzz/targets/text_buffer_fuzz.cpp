// The text buffer printers at any position, size and maximum length, on a
// buffer of exactly its size on the heap, against a model of the rule: the
// text goes at the position (after the text already there for a negative
// one), at most maxLength characters (all when negative), never into the
// last byte, which ends the text; no other byte changes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tradelib.h"

namespace {

// What the buffer must hold after the print, and the position it returns.
int32_t model(std::vector<unsigned char>& bytes, int32_t position, const std::string& text, int32_t maxLength) {
    const auto size = static_cast<int64_t>(bytes.size());
    if (size <= 0) return position;
    const int64_t limit = size - 1;
    int64_t at = position;
    if (position < 0) {
        at = 0;
        while (at < limit && bytes[static_cast<std::size_t>(at)] != 0) ++at;
    }
    const std::size_t length = std::strlen(text.c_str());
    for (std::size_t i = 0; at < limit && (maxLength < 0 || static_cast<int64_t>(i) < maxLength) && i < length; ++i) {
        bytes[static_cast<std::size_t>(at++)] = static_cast<unsigned char>(text[i]);
    }
    bytes[static_cast<std::size_t>(at < limit ? at : limit)] = 0;
    return static_cast<int32_t>(at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const bool ints = (input.take<uint8_t>() & 1) != 0;
    const int32_t count = input.takeIn(0, 64);  // ints, or bytes
    const int32_t position = input.takeIn(-3, 300);
    const int32_t maxLength = input.takeIn(-2, 300);
    const std::string before = input.takeText(300);
    const std::string text = input.takeText(400);

    const std::size_t bytes = ints ? static_cast<std::size_t>(count) * 4 : static_cast<std::size_t>(count);
    std::unique_ptr<unsigned char[]> buffer(bytes == 0 ? nullptr : new unsigned char[bytes]);
    std::vector<unsigned char> expected(bytes);
    for (std::size_t i = 0; i < bytes; ++i) expected[i] = buffer[i] = i < before.size() ? before[i] : 'x';

    int32_t result;
    if (ints) {
        // An int buffer of `count` elements: the caller's memory is the bytes block.
        auto* elements = reinterpret_cast<int32_t*>(buffer.get());
        result = printToIntBuffer(elements, count, position, text.c_str(), maxLength);
    } else {
        result = printToStringBuffer(reinterpret_cast<char*>(buffer.get()), count, position, text.c_str(), maxLength);
    }
    const int32_t expectedResult = model(expected, position, text, maxLength);
    fuzz::check(result == expectedResult, "the returned position");
    fuzz::check(bytes == 0 || std::memcmp(buffer.get(), expected.data(), bytes) == 0, "the buffer's bytes");
    if (bytes != 0) fuzz::check(std::memchr(buffer.get(), 0, bytes) != nullptr, "a terminator inside the buffer");
    return 0;
}
