// Texts and string arrays as an Expert Advisor on a current terminal hands
// them to the library: a string goes in as the UTF-8 bytes of its UTF-16
// characters, terminated (StringToCharArray with CP_UTF8); a text result is
// an address read back through the bridge; a string array is an int array of
// fixed size that only the bridge prepares, writes and reads.
#ifndef TRADELIB_TESTS_TERMINAL_TERMINAL_TEXTS_H
#define TRADELIB_TESTS_TERMINAL_TERMINAL_TEXTS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/string_layout.h"
#include "terminal/mql4_imports.h"

namespace terminal {

// The UTF-8 bytes of a UTF-16 text, terminated; a lone surrogate becomes
// U+FFFD, as the terminal's conversion does.
inline std::vector<uint8_t> toChars(std::u16string_view text) {
    std::vector<uint8_t> chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            chars.push_back(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            chars.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            chars.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            chars.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
            chars.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            chars.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            chars.push_back(static_cast<uint8_t>(0xF0 | (c >> 18)));
            chars.push_back(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
            chars.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            chars.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    chars.push_back(0);
    return chars;
}

// The bytes of toChars without the terminator, to compare with what the
// library gives back.
inline std::string utf8(std::u16string_view text) {
    const std::vector<uint8_t> chars = toChars(text);
    return std::string(chars.begin(), chars.end() - 1);
}

// The text at an address an export returned: its length first, then a copy
// into a buffer of exactly that length and its terminator.
inline std::string textAt(const Mql4Imports& dll, TlAddress address) {
    const int32_t length = dll.bridgeTextLength(address);
    std::vector<uint8_t> out(static_cast<std::size_t>(length) + 1, 0xEE);
    const int32_t copied = dll.bridgeCopyText(address, out.data(), static_cast<int32_t>(out.size()));
    if (copied != length || out[static_cast<std::size_t>(length)] != 0) return "<a copy that is not the whole text>";
    return std::string(out.begin(), out.begin() + length);
}

// A string array of `count` elements with slots of `slotInts` ints in an int
// array of `size` ints, a heap block of exactly that size that never moves.
class StringArray {
public:
    StringArray(const Mql4Imports& dll, int32_t count, int32_t slotInts, int32_t size)
        : dll_(dll), count_(count), slotInts_(slotInts), ints_(static_cast<std::size_t>(size), 0x7F7F7F7F) {}
    StringArray(const StringArray&) = delete;
    StringArray& operator=(const StringArray&) = delete;

    int32_t* data() { return ints_.data(); }
    int32_t size() const { return static_cast<int32_t>(ints_.size()); }
    int32_t count() const { return count_; }

    int32_t prepare() { return dll_.bridgePrepareStrings(ints_.data(), size(), count_, slotInts_); }
    int32_t set(int32_t index, std::u16string_view text) {
        const std::vector<uint8_t> chars = toChars(text);
        return dll_.bridgeSetString(ints_.data(), size(), count_, slotInts_, index, chars.data());
    }
    // Element `index`'s text, or "<refused>".
    std::string get(int32_t index) const {
        std::vector<uint8_t> out(layout().slotBytes() + 1);
        const int32_t length = dll_.bridgeGetString(ints_.data(), size(), count_, slotInts_, index, out.data(),
                                                    static_cast<int32_t>(out.size()));
        return length < 0 ? "<refused>" : std::string(out.begin(), out.begin() + length);
    }
    int32_t check() const { return dll_.bridgeCheckStrings(ints_.data(), size(), count_, slotInts_); }

    // The stand-in's own reading of the descriptors.
    bridgetest::StringLayout layout() const {
        return {reinterpret_cast<const unsigned char*>(ints_.data()), count_, slotInts_};
    }
    std::vector<int32_t> image() const { return ints_; }

private:
    const Mql4Imports& dll_;
    int32_t count_;
    int32_t slotInts_;
    std::vector<int32_t> ints_;
};

}  // namespace terminal

#endif
