#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "frame/formatter.h"
#include "tradelib.h"

namespace {

// A text buffer with a guard element on each side, so that any write outside
// the caller's elements shows.
template <int N>
struct GuardedBuffer {
    static constexpr int32_t kGuard = 0x5A5A5A5A;
    int32_t before = kGuard;
    int32_t cells[N];
    int32_t after = kGuard;

    GuardedBuffer() {
        for (int32_t& cell : cells) cell = 0x7F7F7F7F;
    }
    std::string text() const { return std::string(reinterpret_cast<const char*>(cells)); }
    bool guardsIntact() const { return before == kGuard && after == kGuard; }
};

TEST(TextBuffer, PrintsAtPositionsAndAppends) {
    GuardedBuffer<8> buf;
    int32_t pos = resetIntBuffer(buf.cells);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(buf.text(), "");
    pos = printToIntBuffer(buf.cells, 8, pos, "abc", -1);
    EXPECT_EQ(pos, 3);
    pos = printToIntBuffer(buf.cells, 8, pos, "def", -1);
    EXPECT_EQ(pos, 6);
    EXPECT_EQ(buf.text(), "abcdef");

    EXPECT_EQ(printToIntBuffer(buf.cells, 8, continueIntBuffer(), "xyz", -1), 9);
    EXPECT_EQ(buf.text(), "abcdefxyz");
    EXPECT_EQ(printToIntBuffer(buf.cells, 8, 2, "xyz", -1), 5);
    EXPECT_EQ(buf.text(), "abxyz");
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(TextBuffer, ResetTouchesOnlyElementZero) {
    GuardedBuffer<3> buf;
    EXPECT_EQ(resetIntBuffer(buf.cells), 0);
    EXPECT_EQ(buf.cells[0], 0);
    EXPECT_EQ(buf.cells[1], 0x7F7F7F7F);
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(TextBuffer, CutsAtTheLastByteAndLaterAppendsAddNothing) {
    GuardedBuffer<2> buf;
    int32_t pos = printToIntBuffer(buf.cells, 2, 0, "abcdefghij", -1);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(buf.text(), "abcdefg");
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, pos, "more", -1), 7);
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, -1, "more", -1), 7);
    EXPECT_EQ(buf.text(), "abcdefg");
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(TextBuffer, AppendToAFullBufferWithoutTerminatorStopsAtTheLimit) {
    GuardedBuffer<2> buf;  // no NUL anywhere in the 8 bytes
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, -1, "x", -1), 7);
    EXPECT_EQ(reinterpret_cast<const char*>(buf.cells)[7], '\0');
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(TextBuffer, StartBeyondTheEndTerminatesTheLastByteAndKeepsThePosition) {
    GuardedBuffer<2> buf;
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, 100, "abc", -1), 100);
    EXPECT_EQ(reinterpret_cast<const char*>(buf.cells)[7], '\0');
    EXPECT_EQ(buf.cells[0], 0x7F7F7F7F);
    EXPECT_TRUE(buf.guardsIntact());
}

TEST(TextBuffer, MaxLengthLimitsOneCall) {
    GuardedBuffer<4> buf;
    EXPECT_EQ(printToIntBuffer(buf.cells, 4, 0, "hello", 2), 2);
    EXPECT_EQ(buf.text(), "he");
    EXPECT_EQ(printToIntBuffer(buf.cells, 4, 2, "hello", 0), 2);
    EXPECT_EQ(buf.text(), "he");
}

TEST(TextBuffer, NullTextWritesNothingAndKeepsThePosition) {
    GuardedBuffer<2> buf;
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, 5, nullptr, -1), 5);
    EXPECT_EQ(printToIntBuffer(buf.cells, 2, -1, nullptr, -1), -1);
    EXPECT_EQ(buf.cells[0], 0x7F7F7F7F);
    EXPECT_EQ(buf.cells[1], 0x7F7F7F7F);
}

TEST(TextBuffer, BufferOfNoElementsIsNeverWritten) {
    GuardedBuffer<1> buf;
    EXPECT_EQ(printToIntBuffer(buf.cells, 0, 3, "abc", -1), 3);
    EXPECT_EQ(printToIntBuffer(buf.cells, -4, -1, "abc", -1), -1);
    EXPECT_EQ(printToIntBuffer(nullptr, 0, 0, "abc", -1), 0);
    char bytes[1] = {'q'};
    EXPECT_EQ(printToStringBuffer(bytes, 0, 0, "abc", -1), 0);
    EXPECT_EQ(bytes[0], 'q');
    EXPECT_EQ(buf.cells[0], 0x7F7F7F7F);
}

TEST(TextBuffer, StringBufferOfOneByteHoldsOnlyTheTerminator) {
    char bytes[2] = {'q', 'r'};
    EXPECT_EQ(printToStringBuffer(bytes, 1, 0, "abc", -1), 0);
    EXPECT_EQ(bytes[0], '\0');
    EXPECT_EQ(bytes[1], 'r');
}

TEST(TextBuffer, PrintAndClearLetsAProducerKeepAppending) {
    GuardedBuffer<4> buf;
    std::string text = "ab";
    int32_t pos = printToIntBufferAndClear(buf.cells, 4, 0, text, -1);
    EXPECT_TRUE(text.empty());
    text += "cd";
    pos = printToIntBufferAndClear(buf.cells, 4, pos, text, -1);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(buf.text(), "abcd");
}

TEST(TextBuffer, IntBufferToStringIsTheBuffersOwnAddress) {
    int32_t cells[2] = {0, 0};
    printToIntBuffer(cells, 2, 0, "EUR", -1);
    EXPECT_EQ(static_cast<const void*>(intBufferToString(cells)), static_cast<const void*>(cells));
    EXPECT_STREQ(intBufferToString(cells), "EUR");
}

TEST(Strings, CaseConversionChangesOnlyAsciiLettersInPlace) {
    char text[] = "eurUSD1 \xE4\xC4-z[";
    EXPECT_EQ(strToUpper(text), text);
    EXPECT_STREQ(text, "EURUSD1 \xE4\xC4-Z[");
    EXPECT_EQ(strToLower(text), text);
    EXPECT_STREQ(text, "eurusd1 \xE4\xC4-z[");
    char edges[] = "@AZ[`az{";
    strToLower(edges);
    EXPECT_STREQ(edges, "@az[`az{");
    strToUpper(edges);
    EXPECT_STREQ(edges, "@AZ[`AZ{");
    EXPECT_EQ(strToLower(nullptr), nullptr);
    EXPECT_EQ(strToUpper(nullptr), nullptr);
}

TEST(Strings, IsStrNullTellsNullFromEmpty) {
    EXPECT_EQ(isStrNull(nullptr), 1);
    EXPECT_EQ(isStrNull(""), 0);
    EXPECT_EQ(isStrNull("x"), 0);
}

TEST(Formatter, FormatsAndCutsAt4095Characters) {
    tradelib::FormattedLine line;
    EXPECT_EQ(tradelib::formatLine(line, "%d/%.2f | ", 3, 1.5), 9);
    EXPECT_STREQ(line, "3/1.50 | ");

    const std::string longText(5000, 'x');
    EXPECT_EQ(tradelib::formatLine(line, "%s", longText.c_str()), 4095);
    EXPECT_EQ(std::strlen(line), 4095u);

    std::string text = "a";
    tradelib::appendFormatted(text, "%s", longText.c_str());
    EXPECT_EQ(text.size(), 4096u);
    tradelib::appendFormatted(text, "|%5.1f|", -2.25);
    EXPECT_EQ(text.substr(4096), "| -2.2|");
}

}  // namespace
