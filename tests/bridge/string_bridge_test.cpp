// The string bridge on caller int arrays of exactly the size it asks for:
// preparing, writing and reading elements, refusing descriptors that are not
// the array's own without writing anything, texts at result addresses, and
// the library's string-array readers on a prepared array.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/string_ints.h"
#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using bridgetest::kFill;
using bridgetest::StringInts;

// Drives the bridge exports over int arrays owned by the test and judges them by return values, by
// the texts read back and by the raw bytes before and after each call. StringInts holds the array
// with its geometry and must be prepared before elements are set or read; StringLayout decodes the
// same bytes without the bridge, so a bridge error cannot hide itself. Case tables feed most of
// the loops, and the last two tests pass a prepared array to the order and line exports.
constexpr int32_t kDescriptorInts = static_cast<int32_t>(sizeof(MqlString) / sizeof(int32_t));

TEST(BridgeStringsSize, IsTheTerminalsSizeOfEachWordSize) {
    EXPECT_EQ(bridgeStringsSize(3, 8), 3 * (kDescriptorInts + 8));
    if (sizeof(void*) == 4) {
        EXPECT_EQ(bridgeStringsSize(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS), TL_SYMBOLS_INTS);
        EXPECT_EQ(bridgeStringsSize(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS), TL_TR_STRINGS_INTS);
        EXPECT_EQ(kDescriptorInts, TL_STRING_DESCRIPTOR_INTS);
    } else {
        EXPECT_EQ(bridgeStringsSize(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS), TL_SYMBOLS_INTS_64);
        EXPECT_EQ(bridgeStringsSize(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS), TL_TR_STRINGS_INTS_64);
        EXPECT_EQ(kDescriptorInts, TL_STRING_DESCRIPTOR_INTS_64);
    }
}

struct PrepareCase {
    const char* what;
    int32_t count;
    int32_t slotInts;
    int32_t shortBy;  // ints the caller's size is below the one asked for
    int32_t expected;
};

// In the 2^31 - 1 row the slots alone need 2^28 * 8 = 2^31 ints, one more than int32_t can hold,
// before any descriptor is counted.
const PrepareCase kPrepareCases[] = {
    {"exact fit", 3, 8, 0, 3},
    {"one int short", 3, 8, 1, 0},
    {"no element", 0, 8, 0, 0},
    {"a negative count", -1, 8, 0, 0},
    {"slots of no int", 3, 0, 0, 0},
    {"slots of a negative size", 3, -2, 0, 0},
    {"a size past 2^31 - 1", 1 << 28, 8, 0, 0},
    {"both at their largest", INT32_MAX, INT32_MAX, 0, 0},
};

TEST(BridgePrepareStrings, FitsExactlyOrRefusesWritingNothing) {
    for (const PrepareCase& c : kPrepareCases) {
        SCOPED_TRACE(c.what);
        // A geometry without a size gets a small array, claimed to be of
        // 2^31 - 1 ints, that no call may write.
        const int32_t asked = bridgeStringsSize(c.count, c.slotInts);
        std::vector<int32_t> ints(static_cast<std::size_t>(asked > 0 ? asked : 16), kFill);
        const std::vector<int32_t> before = ints;
        // The vector keeps its full length and only the claimed size shrinks, so the refusal must
        // come from the size argument.
        const int32_t arraySize = asked > 0 ? asked - c.shortBy : INT32_MAX;
        ASSERT_EQ(bridgePrepareStrings(ints.data(), arraySize, c.count, c.slotInts), c.expected);
        if (c.expected == 0) {
            // The whole array must still hold kFill, which shows that a refusal comes before the
            // first write.
            EXPECT_EQ(ints, before);
            continue;
        }
        const bridgetest::StringLayout layout{reinterpret_cast<const unsigned char*>(ints.data()), c.count, c.slotInts};
        // A prepared array starts with element k on slot k, length 0 and an empty text.
        for (int32_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(layout.lengthField(k), 0) << k;
            EXPECT_EQ(layout.slotOf(k), k) << k;
            EXPECT_EQ(layout.bytes[layout.slotOffset(k)], 0) << k;
        }
        EXPECT_EQ(bridgeCheckStrings(ints.data(), arraySize, c.count, c.slotInts), 1);
    }
    // 100 ints are ample for this geometry, which leaves the null pointer as the reason to refuse.
    EXPECT_EQ(bridgePrepareStrings(nullptr, 100, 3, 8), 0);
}

TEST(BridgePrepareStrings, RefusesAnArrayLargerThanTheAddressSpace) {
    if (sizeof(void*) != 4) GTEST_SKIP() << "every size below 2^31 ints is addressable here";
    // Slots of 2^30 ints are 2^32 bytes: the caller's size cannot be true.
    std::vector<int32_t> ints(16, kFill);
    const std::vector<int32_t> before = ints;
    // The size in ints still fits int32_t, but the slot's size in bytes would wrap to 0 in a
    // 32-bit size_t, so a check made in ints alone would miss it.
    EXPECT_EQ(bridgePrepareStrings(ints.data(), INT32_MAX, 1, 1 << 30), 0);
    EXPECT_EQ(bridgeSetString(ints.data(), INT32_MAX, 1, 1 << 30, 0, "a"), -1);
    EXPECT_EQ(ints, before);
}

// The length of stored doubles as the expected return value and the expected length field.
struct SetCase {
    const char* what;
    const char* text;
    const char* stored;
};

// Slots of 2 ints hold 7 characters and the terminator.
const SetCase kSetCases[] = {
    {"a text that fits", "EURUSD", "EURUSD"},
    {"a text that fills the slot", "EURUSDx", "EURUSDx"},
    {"one character too long", "EURUSDxy", "EURUSDx"},
    {"far too long", "EURUSD.a-symbol-name-far-longer-than-its-slot", "EURUSD."},
    {"an empty text", "", ""},
    {"a null text", nullptr, ""},
};

TEST(BridgeSetString, CutsToTheSlotTerminatesAndStoresTheLength) {
    for (const SetCase& c : kSetCases) {
        for (int32_t index : {1, 2}) {  // a middle element, and the last slot at the array's end
            SCOPED_TRACE(std::string(c.what) + ", element " + std::to_string(index));
            StringInts s(3, 2);
            ASSERT_EQ(s.prepare(), 3);
            // Ten characters are cut to seven, so the slot is full and leftovers of this text show
            // up if a shorter one is not terminated.
            ASSERT_EQ(s.set(index, "ABCDEFGHIJ"), 7);  // an earlier text, replaced whole
            const std::vector<unsigned char> before = s.image();
            const auto length = static_cast<int32_t>(std::strlen(c.stored));
            EXPECT_EQ(s.set(index, c.text), length);
            EXPECT_EQ(s.layout().lengthField(index), length);
            EXPECT_EQ(s.get(index), c.stored);
            // Read from the raw bytes because a bridge read also stops at the slot's end and could
            // hide a missing terminator.
            EXPECT_EQ(s.layout().bytes[s.layout().slotOffset(index) + static_cast<std::size_t>(length)], 0);
            // Nothing but the element's length and its slot's text changed.
            const std::vector<unsigned char> after = s.image();
            for (std::size_t b = 0; b < after.size(); ++b) {
                // The allowed range is the text plus its terminator. For the empty text that is
                // one byte, and the old BCDEFG behind it must stay.
                const bool inSlot = b >= s.layout().slotOffset(index) &&
                                    b <= s.layout().slotOffset(index) + static_cast<std::size_t>(length);
                // Only the length at the start of the descriptor may change; a changed address
                // field would fail the comparison.
                const bool inLength =
                    b >= s.layout().descriptorOffset(index) && b < s.layout().descriptorOffset(index) + sizeof(int32_t);
                if (!inSlot && !inLength) {
                    EXPECT_EQ(after[b], before[b]) << "byte " << b;
                }
            }
        }
    }
}

struct GetCase {
    int32_t outSize;
    int32_t expected;
    const char* text;  // null: `out` stays as it was
};

// Size 7 is the smallest that holds EURUSD with its terminator, size 1 has room for the terminator
// alone, and sizes of 0 or less must leave the buffer untouched.
const GetCase kGetCases[] = {
    {16, 6, "EURUSD"}, {7, 6, "EURUSD"}, {4, 3, "EUR"}, {1, 0, ""}, {0, 0, nullptr}, {-5, 0, nullptr},
};

TEST(BridgeGetString, CutsToTheBufferAndLeavesABufferOfNoBytesAlone) {
    StringInts s(3, 2);
    ASSERT_EQ(s.prepare(), 3);
    ASSERT_EQ(s.set(2, "EURUSD"), 6);
    for (const GetCase& c : kGetCases) {
        SCOPED_TRACE(c.outSize);
        std::vector<char> out(16, '#');
        EXPECT_EQ(bridgeGetString(s.data(), s.size(), 3, 2, 2, out.data(), c.outSize), c.expected);
        if (c.text != nullptr) {
            EXPECT_STREQ(out.data(), c.text);
        } else {
            EXPECT_EQ(out, std::vector<char>(16, '#'));
        }
    }
    // A null buffer gives 0, not the -1 of a refused descriptor.
    EXPECT_EQ(bridgeGetString(s.data(), s.size(), 3, 2, 2, nullptr, 16), 0);
}

TEST(BridgeGetString, ReadsNoFurtherThanASlotWhoseTerminatorWasOverwritten) {
    StringInts s(3, 2);
    ASSERT_EQ(s.prepare(), 3);
    // The last two ints are slot 2, so all 8 bytes lose their terminator. The length field is
    // still 0 from prepare, yet 8 characters are expected: the read goes by the slot's bytes and
    // is bounded by its width.
    std::memset(s.ints.data() + s.size() - 2, 'x', 8);  // the last slot, at the end of the heap block
    EXPECT_EQ(s.get(2), "xxxxxxxx");
}

// The address is computed by a function because it depends on where each test array lies on the
// heap.
struct ForeignAddress {
    const char* what;
    uintptr_t (*address)(const StringInts&);
};

// Slots here are 8 bytes wide. Measured from slot 0, the addresses 12 and 7 bytes in are within
// range but not on a slot start, while -8, 24 and 8000 are multiples of 8 but out of range, so
// neither an alignment check nor a range check is enough alone.
const ForeignAddress kForeignAddresses[] = {
    {"null", [](const StringInts&) -> uintptr_t { return 0; }},
    {"the array's first descriptor",
     [](const StringInts& s) { return s.layout().slotAddress(0) - s.layout().slotOffset(0); }},
    {"another descriptor", [](const StringInts& s) { return s.layout().slotAddress(0) - sizeof(MqlString); }},
    {"the middle of a slot", [](const StringInts& s) { return s.layout().slotAddress(1) + 4; }},
    {"the last byte of a slot", [](const StringInts& s) { return s.layout().slotAddress(1) - 1; }},
    {"just past the array", [](const StringInts& s) { return s.layout().slotAddress(3); }},
    {"a slot's width before the slots",
     [](const StringInts& s) { return s.layout().slotAddress(0) - s.layout().slotBytes(); }},
    {"a slot's width far past the array",
     [](const StringInts& s) { return s.layout().slotAddress(0) + 1000 * s.layout().slotBytes(); }},
};

TEST(BridgeDescriptors, OneWrittenByHandIsRefusedAndNothingIsWritten) {
    for (const ForeignAddress& f : kForeignAddresses) {
        SCOPED_TRACE(f.what);
        StringInts s(3, 2);
        ASSERT_EQ(s.prepare(), 3);
        for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(s.set(i, "abc"), 3);
        bridgetest::writeAddress(s.data(), 1, f.address(s));
        // Taken after the descriptor was overwritten, so the later comparison covers only what the
        // bridge calls do.
        const std::vector<unsigned char> before = s.image();
        EXPECT_EQ(s.set(1, "written"), -1);
        // A null text normally empties the element and returns 0; the bad descriptor must be
        // refused before that.
        EXPECT_EQ(s.set(1, nullptr), -1);
        std::vector<char> out(16, '#');
        EXPECT_EQ(bridgeGetString(s.data(), s.size(), 3, 2, 1, out.data(), 16), -1);
        EXPECT_EQ(out, std::vector<char>(16, '#'));
        EXPECT_EQ(s.check(), 0);
        EXPECT_EQ(s.image(), before);
        EXPECT_EQ(s.get(0), "abc");  // the others stay readable
    }
}

TEST(BridgeDescriptors, AnIndexOutsideTheArrayOrAWrongGeometryIsRefused) {
    StringInts s(3, 2);
    ASSERT_EQ(s.prepare(), 3);
    const std::vector<unsigned char> before = s.image();
    // Index 3 equals the count and is the first one outside; the two extremes would overflow a
    // careless offset calculation.
    for (int32_t index : {-1, 3, INT32_MAX, INT32_MIN}) EXPECT_EQ(s.set(index, "x"), -1) << index;
    // The same ints read with another geometry: no descriptor is a slot start.
    EXPECT_EQ(bridgeSetString(s.data(), s.size() - 1, 3, 2, 0, "x"), -1);
    // Read as 2 elements, the slots would begin one descriptor earlier and be 12 bytes wide, so
    // the stored addresses no longer match slot starts.
    EXPECT_EQ(bridgeSetString(s.data(), s.size(), 2, 3, 0, "x"), -1);
    EXPECT_EQ(bridgeSetString(nullptr, s.size(), 3, 2, 0, "x"), -1);
    EXPECT_EQ(s.image(), before);
}

TEST(BridgeCheckStrings, FailsWhenTwoDescriptorsShareASlot) {
    StringInts s(3, 2);
    ASSERT_EQ(s.prepare(), 3);
    ASSERT_EQ(s.check(), 1);
    // Elements 0 and 2 now both use slot 0, and slot 2 is referenced by none.
    bridgetest::writeAddress(s.data(), 2, s.layout().slotAddress(0));
    EXPECT_EQ(s.check(), 0);
    EXPECT_FALSE(s.layout().everySlotOnce());
    // Each descriptor still addresses a slot of the array, so writing is allowed.
    EXPECT_EQ(s.set(2, "shared"), 6);
    // The write through element 2 stored its length in that descriptor only, but element 0 reads
    // the new text because it shares the slot.
    EXPECT_EQ(s.get(0), "shared");
}

struct AddressCase {
    const char* what;
    const char* address;
    int32_t outSize;
    int32_t expected;
    const char* text;  // null: `out` stays as it was
};

TEST(BridgeTexts, ATextResultIsReadThroughItsAddress) {
    const char* buy = getCmdStr(0);
    // Address 0 reads as an empty text, so a buffer with room gets a terminator, while a buffer of
    // no bytes stays as it was.
    const AddressCase cases[] = {
        {"whole", buy, 16, 9, "BUY      "},
        {"cut", buy, 4, 3, "BUY"},
        {"into no bytes", buy, 0, 0, nullptr},
        {"address 0", nullptr, 16, 0, ""},
        {"address 0 into no bytes", nullptr, 0, 0, nullptr},
    };
    EXPECT_EQ(bridgeTextLength(buy), 9);
    EXPECT_EQ(bridgeTextLength(nullptr), 0);
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> out(16, '#');
        EXPECT_EQ(bridgeCopyText(c.address, out.data(), c.outSize), c.expected);
        if (c.text != nullptr) {
            EXPECT_STREQ(out.data(), c.text);
        } else {
            EXPECT_EQ(out, std::vector<char>(16, '#'));
        }
    }
    EXPECT_EQ(bridgeCopyText(buy, nullptr, 16), 0);
}

TEST(BridgeVersion, IsTheVersionTheHandshakeAccepts) {
    const GetCase cases[] = {{16, 7, "1.00825"}, {8, 7, "1.00825"}, {4, 3, "1.0"}, {0, 0, nullptr}};
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.outSize);
        std::vector<char> out(16, '#');
        EXPECT_EQ(bridgeVersion(out.data(), c.outSize), c.expected);
        if (c.text != nullptr) {
            EXPECT_STREQ(out.data(), c.text);
            // Only the uncut text is passed on to libInit; the shortened 1.0 is not a version to
            // test.
            if (c.expected == 7) {
                EXPECT_EQ(libInit(out.data()), 0);
            }
        } else {
            EXPECT_EQ(out, std::vector<char>(16, '#'));
        }
    }
}

TEST(BridgeReaders, TheOrderExportsSeeThePreparedSymbols) {
    ordertest::OrderBook book;
    StringInts symbols(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS);
    ASSERT_EQ(symbols.prepare(), TL_ORDER_SET_SLOTS);
    ASSERT_EQ(book.insertAt(0, {.cmd = 0, .tck = 1001, .lots = 0.2, .open = 1.20162}, symbols.elements()), 1);
    // The symbol is written after the insertion, since inserting an order can move descriptors to
    // other elements.
    ASSERT_EQ(symbols.set(0, "EURUSD"), 6);
    EXPECT_STREQ(getOrderSymbol(0, symbols.elements(), 0), "EURUSD");
    ordertest::TextOut text(128);
    _printArrays(0, book.stats.data(), symbols.elements(), book.table.data(), -1, 0, text.data(), text.size(), 0);
    EXPECT_EQ(text.text(),
              " **ALL**  c=1/0.20 | #1001@1.20162\n"
              " 0. BUY      #1001 EURUSD@1.20162 | sl=0.00000 | tp=0.00000 | lots=0.20 (0.20) | magic=0 | "
              "tpIndex=-1\n");
}

TEST(BridgeReaders, TheLineParserSeesThePreparedDescriptions) {
    _TR_init_common();
    std::vector<double> table(TL_TR_TABLE_DOUBLES, 0.0);
    StringInts strings(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS);
    ASSERT_EQ(strings.prepare(), TL_TR_STRING_ELEMENTS);
    ASSERT_EQ(_TR_insertEmpty(strings.elements(), table.data(), 0, 0), 1);
    // Record 0 owns elements 0 and 1, its name and its description, which are filled next.
    ASSERT_EQ(strings.set(0, "L1"), 2);
    ASSERT_EQ(strings.set(1, "Support buyStart 10, 30 buySL 50"), 32);
    setTRProperties(table.data(), 0, TL_TR_TYPE_HLINE, 0.0, 1.2, 0.0, 0.0);
    std::vector<int32_t> debug(256, 0), parsed(64, 0);
    ASSERT_EQ(_TR_parseParams(strings.elements(), table.data(), debug.data(), 256, 10, 0, parsed.data(), 64, -1, 0), 1);
    // The 10 and 30 after buyStart come back tenfold, as 100.0 and 300.0.
    EXPECT_EQ(getTRParam(table.data(), 0, 0, TL_TR_PARAM_DISTANCE), 100.0);
    EXPECT_EQ(getTRParam(table.data(), 0, 0, TL_TR_PARAM_SECOND), 300.0);
    // Inserting and parsing must leave the descriptors pointing at the array's own slots.
    EXPECT_EQ(strings.check(), 1);
}

}  // namespace
