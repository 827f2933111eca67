// A text cut to a slot or buffer ends on a whole UTF-8 character: through
// bridgeSetString into a slot, bridgeGetString and bridgeCopyText into a
// smaller buffer. Bytes that form no character are kept as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/string_ints.h"
#include "tradelib.h"

namespace {

using bridgetest::StringInts;

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string kEuro = "\xE2\x82\xAC";   // U+20AC, 3 bytes
const std::string kUUmlaut = "\xC3\xBC";    // U+00FC, 2 bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // U+1D11E, 4 bytes

struct CutCase {
    const char* what;
    int32_t slotInts;  // the slot holds 4 * slotInts - 1 bytes and the terminator
    std::string text;
    std::string stored;
};

const std::vector<CutCase> kCutCases = {
    {"11 euro signs in a symbol slot", TL_SYMBOL_SLOT_INTS, repeat(kEuro, 11), repeat(kEuro, 10)},
    {"abc, euro, u-umlaut in 7 bytes", 2, "abc" + kEuro + kUUmlaut, "abc" + kEuro},
    {"ASCII past the slot", 2, "EURUSD.pro", "EURUSD."},
    {"exactly fitting non-ASCII", 2, "a" + kEuro + "bcd", "a" + kEuro + "bcd"},
    {"a 4-byte character at the cut", 2, "abcde" + kClef, "abcde"},
    {"a 4-byte character that fits", 2, "abc" + kClef + "z", "abc" + kClef},
    {"a stray continuation byte is kept", 2, "abcdef\x80" "x", "abcdef\x80"},
    {"an invalid lead byte is kept", 2, "abcdef\xFF" "\x80", "abcdef\xFF"},
    {"continuation bytes without a lead", 2, "abc\x80\x80\x80\x80\x80", "abc\x80\x80\x80\x80"},
    {"a lead byte cut before its sequence", 2, "abcdef\xE2\x82\xAC", "abcdef"},
};

TEST(Utf8Cut, SetStringKeepsAWholeCharacterPrefix) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.what);
        StringInts s(2, c.slotInts);
        ASSERT_EQ(s.prepare(), 2);
        EXPECT_EQ(s.set(1, c.text.c_str()), static_cast<int32_t>(c.stored.size()));
        EXPECT_EQ(s.get(1), c.stored);
        EXPECT_EQ(s.layout().lengthField(1), static_cast<int32_t>(c.stored.size()));
    }
}

TEST(Utf8Cut, GetStringAndCopyTextCutAtAWholeCharacter) {
    StringInts s(1, 4);
    ASSERT_EQ(s.prepare(), 1);
    const std::string text = "x" + kEuro + kUUmlaut + "y";  // 1 + 3 + 2 + 1 bytes
    ASSERT_EQ(s.set(0, text.c_str()), 7);
    // Room for the terminator and n bytes: the whole characters among them.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1, ""}, {2, "x"}, {3, "x"}, {4, "x"}, {5, "x" + kEuro}, {6, "x" + kEuro},
        {7, "x" + kEuro + kUUmlaut}, {8, text}, {9, text},
    };
    for (const auto& [outSize, expected] : cases) {
        SCOPED_TRACE(outSize);
        std::vector<char> out(16, '#');
        EXPECT_EQ(bridgeGetString(s.data(), s.size(), 1, 4, 0, out.data(), outSize), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::string(out.data()), expected);
        std::vector<char> copy(16, '#');
        EXPECT_EQ(bridgeCopyText(text.c_str(), copy.data(), outSize), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::string(copy.data()), expected);
    }
}

}  // namespace
