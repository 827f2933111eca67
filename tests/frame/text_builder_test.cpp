// The text builder composes the same text as a std::string fed by the same
// pieces: formatted in place, formatted again where a piece outgrows the
// room, cut at 4095 characters a piece, and printed with the same cut at the
// first NUL and at the buffer's end.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "frame/formatter.h"
#include "frame/text_buffer.h"
#include "frame/text_builder.h"

namespace {

using tradelib::TextBuilder;

TEST(TextBuilder, FormatsThePiecesAStringGets) {
    struct Case {
        const char* what;
        std::size_t before;  // characters already in the text
        std::size_t piece;   // characters of the formatted piece
    };
    constexpr std::size_t kInline = TextBuilder::kInlineCapacity;
    const Case cases[] = {
        {"short, in the inline room", 3, 10},
        {"fills the inline room exactly", 0, kInline - 1},
        {"one past the inline room", 0, kInline},
        {"crosses the inline room", kInline - 20, 100},
        {"a whole line", 10, 4095},
        {"cut at 4095 characters", 0, 6000},
        {"cut, after a heap text", 5000, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextBuilder built;
        std::string expected;
        const std::string before(c.before, 'b');
        built += before;
        expected += before;
        const std::string piece(c.piece, 'p');
        tradelib::appendFormatted(built, "%s|%d", piece.c_str(), 42);
        tradelib::appendFormatted(expected, "%s|%d", piece.c_str(), 42);
        tradelib::appendFormatted(built, "%.5f", -1.5);
        tradelib::appendFormatted(expected, "%.5f", -1.5);
        EXPECT_EQ(built.view(), expected);
        EXPECT_EQ(built.c_str()[built.size()], '\0');
    }
}

TEST(TextBuilder, AReserveKeepsTheTextInPlace) {
    TextBuilder text;
    text.reserve(400 * 13);
    const char* start = text.c_str();
    for (int i = 0; i < 400; ++i) tradelib::appendFormatted(text, "%05d|%s", i, "xxxxxxx");
    EXPECT_EQ(text.size(), 400u * 13);
    EXPECT_EQ(text.c_str(), start);
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(text.c_str(), "");
}

TEST(TextBuilder, EraseCutsASpan) {
    TextBuilder text;
    text += "buySL 20 sellTP 30";
    text.erase(0, 9);
    EXPECT_EQ(text.view(), "sellTP 30");
    text.erase(6, 3);
    EXPECT_STREQ(text.c_str(), "sellTP");
}

TEST(TextBuilder, FlushPrintsOnceAndStopsAtANul) {
    int32_t cells[4];
    std::memset(cells, 'x', sizeof cells);
    tradelib::TextBufferWriter writer = tradelib::TextBufferWriter::replacing(cells, 4);
    TextBuilder text;
    text += std::string_view("ab\0cd", 5);
    writer.flush(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(writer.position(), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(cells), "ab");
    text += "0123456789abcdef";
    writer.flush(text);
    EXPECT_EQ(writer.position(), 15);
    EXPECT_STREQ(reinterpret_cast<const char*>(cells), "ab0123456789abc");
}

}  // namespace
