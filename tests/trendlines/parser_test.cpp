/*
 * Checks how command words and their numbers are read from a line's description. In add mode a
 * found word sets the bit of its kind and writes its two parameters; in remove mode the word and
 * its arguments are cut from the text, the bit is cleared and each cut is logged. Tests call
 * _TR_init_common before _TR_parseParams, because the parser needs the lengths of the command
 * words. Tables of cases fix the grammar, guarded buffers show that short outputs are truncated,
 * and a randomised test compares the parser with a plain substring search.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tradelib.h"
#include "trendlines/trend_fixture.h"
#include "trendlines/trend_parser.h"

namespace {

using trendtest::TextBuf;
using trendtest::TrendStorage;

// Negative, and unlike any value the cases below expect, so a parameter that was written can't be
// mistaken for one that was left alone.
constexpr double kUntouched = -7.0;

struct Param {
    int32_t kind;
    double distance;
    double second;
};

struct AddCase {
    const char* description;
    // Multiplies the distance, and the second value too where the cases show it, as for buyStart,
    // buyProfitSL and sellReversal. For the add, close, stop and limit kinds the second value is
    // taken as written.
    int32_t factor;
    // One bit for each kind: 65 is 1 + 64, kinds 0 and 6.
    int32_t commands;
    // Kinds not listed here must still hold the marker in both values.
    std::vector<Param> params;
};

// A record whose parameters all hold a marker, so that every write shows.
struct ParserFixture : TrendStorage {
    // Both values of all 18 kinds get the marker, but only in record 0, the one that parse() works
    // on.
    ParserFixture() {
        _TR_init_common();
        for (int kind = 0; kind < 18; ++kind) {
            setTRParam(table.data(), 0, kind, 0, kUntouched);
            setTRParam(table.data(), 0, kind, 1, kUntouched);
        }
        setName(0, "L1");
    }
    // A kind of -1 handles all kinds. The buffer sizes passed on count int32 elements, not
    // characters, so 64 means 256 bytes.
    int32_t parse(const std::string& description, int32_t factor, int32_t kind, int32_t remove) {
        setDescription(0, description);
        return _TR_parseParams(strings.data(), table.data(), debug.cells, 256, factor, 0, textOut.cells, 64, kind,
                               remove);
    }
    TextBuf<256> debug;
    TextBuf<64> textOut;
};

TEST(TrendParser, AddModeReadsDistancesAndDefaults) {
    // Without a number the defaults apply: "sellAdd" with factor 10 gives 5 * 10 = 50 and a second
    // value of 100. A number ends at the first character that doesn't fit, so "1.2.3" reads as 1.2
    // and becomes 12. In "buyTP , 7" no distance comes before the comma, so the distance is the
    // default 10 and 7 is the second value.
    const AddCase cases[] = {
        {"Support buyStart 5, 20", 10, 1, {{0, 50, 200}}},
        {"buyStart 30, 20", 1, 1, {{0, 30, 0}}},             // the limit below the distance is dropped
        {"buyStart 20, 20", 10, 1, {{0, 200, 200}}},         // an equal limit is kept
        {"sellAdd", 10, 8, {{3, 50, 100}}},                   // second value not multiplied
        {"buySL 15, 40", 1, 64, {{6, 15, 0}}},
        {"buyProfitSL 10 30", 10, 1024, {{10, 100, 300}}},
        {"BuyTP(12)", 10, 256, {{8, 120, 0}}},
        {"buytp ( 12 )", 10, 256, {{8, 120, 0}}},
        {"buySL -", 10, 64, {{6, 0, 0}}},                     // no digit: 0, not the default
        {"buySL +-5", 1, 64, {{6, 0, 0}}},
        {"buyTP 1.2.3", 10, 256, {{8, 12, 0}}},
        {"buyTP .5", 10, 256, {{8, 5, 0}}},
        {"buyTP 20%", 1, 256, {{8, 20, 0}}},
        {"buyTP , 7", 1, 256, {{8, 10, 7}}},                  // blanks and commas before the second value
        {"buyAdd 5, 50%", 1, 4, {{2, 5, 50}}},
        {"buyadd(5,50)", 1, 4, {{2, 5, 50}}},
        {"BUYADD5 50", 1, 4, {{2, 5, 50}}},
        {"buyAdd 5 x 50", 1, 4, {{2, 5, 100}}},               // other text ends the number reading
        {"buyAdd(5 x 50)", 1, 4, {{2, 5, 100}}},
        {"buySL 9999999", 1, 64, {{6, 10, 0}}},               // the marker counts as not given
        {"buyStart buySL 20", 1, 65, {{0, 5, 0}, {6, 20, 0}}},
        {"buySL 5 buySL 7", 1, 64, {{6, 5, 0}}},              // only the first occurrence counts
        {"sellReversal 10 15", 2, 8192, {{13, 20, 30}}},
        {"buyReversal", 1, 4096, {{12, 20, 0}}},
        {"buyCloseSL 7 3", 10, 16, {{4, 70, 3}}},
        {"sellStop 8 4", 10, 32768, {{15, 80, 4}}},
        {"SELLLIMIT\t3", 1, 131072, {{17, 3, 0}}},
        {"sellSL(3) buyLimit 4, 2 sellTP", 10, 128 + 65536 + 512, {{7, 30, 0}, {16, 40, 2}, {9, 100, 0}}},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.description);
        ParserFixture f;
        // 2 is the bit of kind 1, which no case uses, so a set that wasn't cleared would show up
        // in the comparison below.
        f.cell(0, TL_TR_COMMANDS) = 2.0;  // cleared when all kinds are handled
        EXPECT_EQ(f.parse(c.description, c.factor, -1, 0), 1);
        EXPECT_EQ(getTRCmds(f.table.data(), 0), c.commands);
        for (int kind = 0; kind < 18; ++kind) {
            double distance = kUntouched;
            double second = kUntouched;
            for (const Param& p : c.params) {
                if (p.kind == kind) distance = p.distance, second = p.second;
            }
            EXPECT_EQ(getTRParam(f.table.data(), 0, kind, 0), distance) << kind;
            EXPECT_EQ(getTRParam(f.table.data(), 0, kind, 1), second) << kind;
        }
        EXPECT_EQ(f.debug.text(), "");
        EXPECT_EQ(f.textOut.cells[1], 0x7F7F7F7F);  // add mode never writes textOut
    }
}

TEST(TrendParser, AddModeForOneKindKeepsTheOtherBits) {
    ParserFixture f;
    f.cell(0, TL_TR_COMMANDS) = 1.0;
    EXPECT_EQ(f.parse("buySL 5 buyTP 6", 1, 8, 0), 1);
    // buySL stands in the text too, but only the requested kind is read. Bit 0 from before stays,
    // as the set is cleared only when all kinds are handled.
    EXPECT_EQ(getTRCmds(f.table.data(), 0), 1 + 256);
    EXPECT_EQ(getTRParam(f.table.data(), 0, 8, 0), 6.0);
    EXPECT_EQ(getTRParam(f.table.data(), 0, 6, 0), kUntouched);

    // An absent word leaves the record as it is.
    EXPECT_EQ(f.parse("buySL 5", 1, 9, 0), 0);
    EXPECT_EQ(getTRCmds(f.table.data(), 0), 1 + 256);
}

TEST(TrendParser, NothingFoundOrNoSuchKind) {
    // Numbers from 18 up match no kind, while negative ones mean all kinds.
    for (int32_t kind : {18, 19, 1000, INT32_MAX}) {
        ParserFixture f;
        // The bit of buySL, which is also in the text: removing it would clear the bit, so an
        // unchanged 64 shows that the record was left alone.
        f.cell(0, TL_TR_COMMANDS) = 64.0;
        f.debug.cells[0] = 0x41414141;
        EXPECT_EQ(f.parse("buySL 20", 1, kind, 0), 0) << kind;
        EXPECT_EQ(f.parse("buySL 20", 1, kind, 1), 0) << kind;
        EXPECT_EQ(f.cell(0, TL_TR_COMMANDS), 64.0);
        EXPECT_EQ(f.debug.cells[0], 0);  // emptied all the same
        EXPECT_EQ(f.textOut.cells[1], 0x7F7F7F7F);
    }
    ParserFixture f;
    f.cell(0, TL_TR_COMMANDS) = 64.0;
    EXPECT_EQ(f.parse("just a support line", 1, -1, 0), 0);
    EXPECT_EQ(f.cell(0, TL_TR_COMMANDS), 0.0);  // all kinds: the set is cleared
}

// The expected text is what remains after all cuts, and the line count is the number of cuts,
// since each cut logs one line.
struct RemoveCase {
    const char* description;
    int32_t kind;
    const char* textOut;
    int32_t debugLines;
};

TEST(TrendParser, RemoveModeCutsEveryOccurrenceInTheCallersCase) {
    // Words are found regardless of case, but the rest keeps its own: "BuyTP(12) keep Me" leaves
    // "keep Me". The search starts over on the shortened text, so "buybuySL 5SL 1" first loses
    // "buySL 5", becomes "buySL 1" and is then cut to nothing.
    const RemoveCase cases[] = {
        {"Support buySL 20", 6, "Support", 1},
        {"buySL 20 support", 6, "support", 1},
        {"a buySL 20 b buySL 5", 6, "a b", 2},
        {"BuyTP(12) keep Me", -1, "keep Me", 1},
        {"x BUYADD(5 x 50) y", 2, "x y", 1},
        {"Line\t buySL", 6, "Line", 1},
        {"buyStart 5 sellSL(3) Zone buyTP 20%", -1, "Zone", 3},
        {"buybuySL 5SL 1", 6, "", 2},  // a cut that forms the word again is cut too
        {"buySL(unclosed 5", 6, "", 1},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.description);
        ParserFixture f;
        // Bits of kinds 6, 8 and 0.
        f.cell(0, TL_TR_COMMANDS) = 64.0 + 256.0 + 1.0;
        EXPECT_EQ(f.parse(c.description, 10, c.kind, 1), 1);
        EXPECT_EQ(f.textOut.text(), c.textOut);
        int lines = 0;
        for (char ch : f.debug.text()) lines += ch == '\n' ? 1 : 0;
        EXPECT_EQ(lines, c.debugLines);
        for (int kind = 0; kind < 18; ++kind) {
            EXPECT_EQ(getTRParam(f.table.data(), 0, kind, 0), kUntouched);  // remove mode never writes params
        }
        EXPECT_TRUE(f.textOut.guardIntact());
        EXPECT_TRUE(f.debug.guardIntact());
    }
    ParserFixture f;
    f.cell(0, TL_TR_COMMANDS) = 64.0 + 256.0;
    f.parse("Support buySL 20", 1, 6, 1);
    // Only the bit of the requested kind goes; 256, kind 8, stays.
    EXPECT_EQ(getTRCmds(f.table.data(), 0), 256);
}

TEST(TrendParser, RemoveModeDebugLinesAreExact) {
    ParserFixture f;
    f.setName(0, "N");
    // end is the position behind the cut. The first cut covers 2 to 10 and takes the blank after
    // the number, leaving one blank between a and b. The second reaches the end of the text, so it
    // takes the blank before the word instead and starts at 3. Positions refer to the text as it
    // stands before that cut.
    EXPECT_EQ(f.parse("a buySL 20 b buySL 5", 1, 6, 1), 1);
    EXPECT_EQ(f.debug.text(),
              " --- debug: _TR_parseParams/remove: N / buySL  |  'a buysl 20 b buysl 5'  |  pos/end=2/11  |  'buysl 20 '"
              "  =>  'a b buySL 5'\n"
              " --- debug: _TR_parseParams/remove: N / buySL  |  'a b buysl 5'  |  pos/end=3/11  |  ' buysl 5'  =>  'a b'\n");

    ParserFixture g;
    EXPECT_EQ(g.parse("Support buySL 20", 1, 6, 1), 1);
    EXPECT_EQ(g.debug.text(),
              " --- debug: _TR_parseParams/remove: L1 / buySL  |  'support buysl 20'  |  pos/end=7/16  |  ' buysl 20'  =>  "
              "'Support'\n");
}

TEST(TrendParser, RemoveModeWithoutTheWordWritesNothing) {
    ParserFixture f;
    // A result of 0 leaves the caller's text buffer as it was, so the caller has to check the
    // result before reading it.
    f.textOut.cells[0] = 0x41414141;
    EXPECT_EQ(f.parse("Support buyTP 20", 1, 6, 1), 0);
    EXPECT_EQ(f.textOut.cells[0], 0x41414141);
    EXPECT_EQ(f.debug.text(), "");
}

TEST(TrendParser, SmallAndEmptyBuffersAreNeverOverrun) {
    TrendStorage s;
    _TR_init_common();
    s.setName(0, "L1");
    s.setDescription(0, "Support buySL 20");
    // textOut of 2 elements holds 7 characters; the debug line shows what it holds.
    TextBuf<2> small;
    // 8 elements are 32 bytes, room for 31 characters and the terminating zero.
    TextBuf<8> debug;
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), debug.cells, 8, 1, 0, small.cells, 2, 6, 1), 1);
    EXPECT_EQ(small.text(), "Support");
    EXPECT_TRUE(small.guardIntact());
    EXPECT_EQ(debug.text(), std::string(" --- debug: _TR_parseParams/remove: L1 / buySL").substr(0, 31));
    EXPECT_TRUE(debug.guardIntact());

    s.setDescription(0, "Long support line buySL 20");
    TextBuf<64> full;
    // The debug buffer is large this time, so its line is complete and shows the text after
    // truncation, not the full remainder.
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), full.cells, 64, 1, 0, small.cells, 2, 6, 1), 1);
    EXPECT_EQ(small.text(), "Long su");
    EXPECT_NE(full.text().find("=>  'Long su'\n"), std::string::npos);

    // Buffers of no elements, even null ones, are never written.
    int32_t untouched = 0x41414141;
    // The result tells whether the word was found and doesn't depend on having room for the
    // output.
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), nullptr, 0, 1, 0, nullptr, 0, 6, 1), 1);
    // Here the pointers are valid but the counts are 0, so the count alone must prevent the write.
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), &untouched, 0, 1, 0, &untouched, 0, 6, 1), 1);
    EXPECT_EQ(untouched, 0x41414141);
}

TEST(TrendParser, NullTextsAreEmpty) {
    TrendStorage s;
    _TR_init_common();
    TextBuf<64> debug;
    TextBuf<16> out;
    // Neither name nor description has been assigned, so no word can be found.
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), debug.cells, 64, 1, 0, out.cells, 16, -1, 0), 0);
    s.setDescription(0, "buySL 3");  // the name stays a null pointer
    // A missing name leaves an empty place in the debug line. The command is the whole text, so
    // the cut runs from 0 to 7 and nothing remains.
    EXPECT_EQ(_TR_parseParams(s.strings.data(), s.table.data(), debug.cells, 64, 1, 0, out.cells, 16, -1, 1), 1);
    EXPECT_EQ(debug.text(),
              " --- debug: _TR_parseParams/remove:  / buySL  |  'buysl 3'  |  pos/end=0/7  |  'buysl 3'  =>  ''\n");
}

TEST(TrendParser, WithoutNameLengthsTheWordIsNotSteppedOverAndRemovalEnds) {
    // Before the length table is filled the scan starts on the word itself.
    const tradelib::TrendCommandLengths unfilled;
    TrendStorage s;
    s.setDescription(0, "x buySL 20");
    TextBuf<64> debug;
    TextBuf<16> out;
    // Calls the parser below the exported function, as only there can a length table be passed in.
    // The braces hold the record index, factor, kind and mode, then each buffer with its element
    // count.
    const auto parse = [&](bool remove) {
        return tradelib::parseTrendLineParams(tradelib::ConstTrendLineStrings(s.strings.data()),
                                              tradelib::TrendLineTable(s.table.data()), {0, 1, 6, remove},
                                              {debug.cells, 64}, {out.cells, 16}, unfilled);
    };
    EXPECT_TRUE(parse(false));
    // With a length of 0 the number is looked for at the "b" of the word. That is not a digit, so
    // the default 10 is stored instead of 20.
    EXPECT_EQ(getTRParam(s.table.data(), 0, 6, 0), 10.0);
    EXPECT_TRUE(parse(true));
    // Nothing is cut, so the word is still there afterwards; the removal must stop instead of
    // finding it again forever. The command bit is cleared all the same.
    EXPECT_EQ(out.text(), "x buySL 20");
    EXPECT_EQ(getTRCmds(s.table.data(), 0), 0);
}

// Descriptions of every shape: command words in any case, numbers, brackets
// that never close, separators, high bytes, long runs.
std::string randomDescription(std::mt19937& random) {
    // The first 18 pieces are the command words, one for each kind; the long runs below rely on
    // that position.
    static const char* const kPieces[] = {
        "buyStart", "SELLSTART", "buyAdd", "sellAdd", "buyCloseSL", "sellclosesl", "BuySL", "sellSL", "buyTP",
        "sellTP", "buyProfitSL", "sellProfitSL", "buyReversal", "sellReversal", "buyStop", "sellStop", "buyLimit",
        "sellLimit", "(", ")", "((", ",", ", ", "%", " ", "\t", "  ", "-", "+", ".", "1.2.3", "+-5", "9999999",
        "12", "0", "-3", "5.", ".5", "x", "Support", "buy", "sell", "SL", "\xff", "\x80\xe9", "(5, 20)", "( 7 ,",
    };
    std::uniform_int_distribution<int> pieceCount(0, 40);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    // Four of the twenty values choose a special shape, and the other sixteen append one ordinary
    // piece.
    std::uniform_int_distribution<int> shape(0, 19);
    std::string text;
    const int pieces = pieceCount(random);
    for (int i = 0; i < pieces; ++i) {
        switch (shape(random)) {
            case 0:
                // The string has 13 characters, hence the remainder. One character is repeated up
                // to 3000 times, which gives very long numbers.
                text.append(std::uniform_int_distribution<int>(1, 3000)(random), "0123456789.-+"[random() % 13]);
                break;
            case 1:
                text.append(std::uniform_int_distribution<int>(1, 500)(random), static_cast<char>(0x80 + random() % 128));
                break;
            case 2:
                // Ranges from 1 to 255: a zero byte would end the text early for the parser.
                text += static_cast<char>(1 + random() % 255);
                break;
            case 3:
                // A run of command words with nothing between them, so one word directly follows
                // another.
                for (int n = std::uniform_int_distribution<int>(1, 300)(random); n > 0; --n) text += kPieces[pick(random) % 18];
                break;
            default:
                text += kPieces[pick(random)];
        }
    }
    return text;
}

// The independent answer that the parser is compared with: a plain search for the lower case
// words. A negative kind accepts any word, and a number outside 0 to 17 matches none.
bool containsAnyWord(const std::string& text, int32_t kind) {
    std::string lower = text;
    for (char& c : lower) {
        // Lowers ASCII letters only, so the high bytes in the random texts stay as they are and no
        // locale is involved.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (int32_t k = 0; k < 18; ++k) {
        if ((kind < 0 || kind == k) && lower.find(getTRCmdStrLower(k)) != std::string::npos) return true;
    }
    return false;
}

// A caller buffer of exactly `count` elements (null for 0) and one guard.
struct SizedBuffer {
    // The guard is one more element behind the count that the parser is told, so writing a single
    // element too many changes it.
    explicit SizedBuffer(int32_t count) : cells(static_cast<std::size_t>(count) + 1, 0x7F7F7F7F), count(count) {
        cells.back() = 0x5A5A5A5A;
    }
    int32_t* data() { return count == 0 ? nullptr : cells.data(); }
    bool intact() const {
        if (cells.back() != 0x5A5A5A5A) return false;
        // Once written, the text ends inside the buffer.
        const auto* bytes = reinterpret_cast<const unsigned char*>(cells.data());
        // The fill value in the first element means that nothing was written. A written buffer
        // must have its terminating zero within count * 4 bytes.
        const bool written = count > 0 && cells[0] != 0x7F7F7F7F;
        return !written || std::memchr(bytes, 0, static_cast<std::size_t>(count) * 4) != nullptr;
    }
    bool untouched() const {
        for (int32_t i = 0; i < count; ++i) {
            if (cells[i] != 0x7F7F7F7F) return false;
        }
        return true;
    }
    // Reads up to the first zero byte, so it may be used only after the parser has written a text.
    std::string text() const { return std::string(reinterpret_cast<const char*>(cells.data())); }
    std::vector<int32_t> cells;
    int32_t count;
};

TEST(TrendParser, SurvivesAnyDescription) {
    _TR_init_common();
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions may give other values in another one.
    std::mt19937 random(20240611u);
    // Counts of elements. The largest holds 19999 characters, so shorter descriptions fit
    // untruncated, which the check of the cut text at the end depends on.
    const int32_t sizes[] = {0, 1, 2, 7, 64, 5000};
    for (int round = 0; round < 1500; ++round) {
        std::string description = randomDescription(random);
        // Rounds 0, 500 and 1000 end in 60000 digits, and rounds 250, 750 and 1250 in as many open
        // brackets.
        if (round % 250 == 0) description.append(60000, round % 500 == 0 ? '7' : '(');
        const int32_t index = static_cast<int32_t>(random() % 3);
        // From -2 to 19, so the negative numbers for all kinds and two numbers past the last kind
        // come up as well.
        const int32_t kind = static_cast<int32_t>(random() % 22) - 2;
        const int32_t remove = static_cast<int32_t>(random() % 2);
        const int32_t factor = static_cast<int32_t>(random() % 21) - 5;
        SCOPED_TRACE(::testing::Message() << "round " << round << " kind " << kind << " remove " << remove);

        // Exactly three records and rows: anything beyond them is outside.
        std::vector<double> table(3 * TL_TR_RECORD, 0.5);
        // Three rows of two. The rows that are not used keep null pointers.
        std::vector<MqlString> strings(6, MqlString{0, nullptr});
        std::string name = std::to_string(round);
        strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = MqlString{0, name.data()};
        strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] = MqlString{0, description.data()};
        const std::vector<double> before = table;
        SizedBuffer debug(sizes[random() % 6]);
        SizedBuffer out(sizes[random() % 6]);

        const int32_t result = _TR_parseParams(strings.data(), table.data(), debug.data(), debug.count, factor, index,
                                               out.data(), out.count, kind, remove);

        ASSERT_TRUE(debug.intact());
        ASSERT_TRUE(out.intact());
        // 99 names no kind, so a word is never expected when the kind is out of range.
        EXPECT_EQ(result, containsAnyWord(description, kind < TL_TR_KINDS ? kind : 99) ? 1 : 0);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::size_t offset = i % TL_TR_RECORD;
            const bool own = static_cast<int32_t>(i / TL_TR_RECORD) == index;
            // Add mode may change the commands and parameters of its own record, remove mode only
            // the commands. Type, times and prices, and the other two records, must stay as they
            // were.
            const bool writable =
                own && (offset == TL_TR_COMMANDS || (remove == 0 && offset >= TL_TR_PARAMS && offset < TL_TR_PRICES));
            if (writable) continue;
            ASSERT_EQ(table[i], before[i]) << i;
        }
        if (remove == 0) {
            EXPECT_TRUE(out.untouched());
            if (kind < 0) {
                int32_t expected = 0;
                // The set holds exactly the words found, as handling all kinds clears it first.
                for (int32_t k = 0; k < TL_TR_KINDS; ++k) expected |= containsAnyWord(description, k) ? 1 << k : 0;
                EXPECT_EQ(getTRCmds(table.data(), index), expected);
            }
        } else if (kind >= 0 && result == 1 && out.count == 5000 && description.size() < 19999) {
            // Every occurrence of the kind is gone, also those that a cut formed.
            EXPECT_FALSE(containsAnyWord(out.text(), kind));
        }
    }
}

}  // namespace
