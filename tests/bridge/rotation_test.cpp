// The library's own editors move whole descriptors of a prepared string
// array: after many insertions and removals every element still reads its
// own text, a write lands in the slot its element points at now, and every
// slot stays referenced by exactly one descriptor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/string_ints.h"
#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using bridgetest::StringInts;

// `prefix` followed by the number (appended, not by operator+ on a literal,
// which the 32-bit mingw compiler warns about wrongly).
std::string numbered(const char* prefix, int32_t number) {
    std::string text = prefix;
    text += std::to_string(number);
    return text;
}

// Each element reads what the model says; elements past the model are not
// compared (they hold texts of removed entries).
void expectTexts(const StringInts& strings, const std::vector<std::string>& model) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(strings.get(static_cast<int32_t>(i)), model[i]) << "element " << i;
    }
    EXPECT_EQ(strings.check(), 1);
    EXPECT_TRUE(strings.layout().everySlotOnce());
}

// After the rotations element `index` points at some other slot; a write
// reaches that slot and no other.
void expectWriteFollowsTheDescriptor(StringInts& strings, int32_t index) {
    const bridgetest::StringLayout layout = strings.layout();
    const int32_t slot = layout.slotOf(index);
    ASSERT_NE(slot, index) << "the editors left element " << index << " in its own slot";
    const std::vector<unsigned char> before = strings.image();
    ASSERT_EQ(strings.set(index, "moved"), 5);
    const std::vector<unsigned char> after = strings.image();
    for (std::size_t b = 0; b < after.size(); ++b) {
        const bool written = (b >= layout.slotOffset(slot) && b < layout.slotOffset(slot) + 6) ||
                             (b >= layout.descriptorOffset(index) && b < layout.descriptorOffset(index) + 4);
        if (!written) {
            ASSERT_EQ(after[b], before[b]) << "byte " << b;
        }
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(layout.bytes + layout.slotOffset(slot))), "moved");
}

TEST(BridgeRotation, OrderSymbolsFollowTheirOrders) {
    ordertest::OrderBook book;
    StringInts symbols(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS);
    ASSERT_EQ(symbols.prepare(), TL_ORDER_SET_SLOTS);
    std::vector<std::string> model;  // the symbol of the order in each slot

    auto open = [&](int32_t tck) {
        const int32_t pos = insertIndexOfTck(0, book.stats.data(), book.table.data(), tck, 1);
        ASSERT_EQ(book.insertAt(pos, {.tck = tck}, symbols.elements()), 1);
        const std::string symbol = numbered("T", tck) + (tck % 3 == 0 ? "-a-name-longer-than-its-slot" : "");
        ASSERT_EQ(symbols.set(pos, symbol.c_str()), static_cast<int32_t>(symbol.size() < 31 ? symbol.size() : 31));
        model.insert(model.begin() + pos, symbol.substr(0, 31));
    };
    auto remove = [&](int32_t pos) {
        ASSERT_EQ(removeOrderAt(0, book.stats.data(), symbols.elements(), book.table.data(), pos), 1);
        model.erase(model.begin() + pos);
    };

    // The set filled in a scrambled ticket order, every insertion moving
    // descriptors up, then half of it removed from all over and refilled.
    for (int32_t k = 0; k < TL_ORDER_MAX; ++k) ASSERT_NO_FATAL_FAILURE(open(k * 7919 % 1009 + 1));
    ASSERT_EQ(book.count(), TL_ORDER_MAX);
    expectTexts(symbols, model);
    for (int32_t k = 0; k < TL_ORDER_MAX / 2; ++k) ASSERT_NO_FATAL_FAILURE(remove(k * 37 % book.count()));
    for (int32_t k = 0; k < 200; ++k) ASSERT_NO_FATAL_FAILURE(open(2000 + k * 13 % 200));
    expectTexts(symbols, model);
    for (int32_t slot = 0; slot < book.count(); ++slot) {
        ASSERT_STREQ(getOrderSymbol(0, symbols.elements(), slot), model[static_cast<std::size_t>(slot)].c_str())
            << slot;
    }
    expectWriteFollowsTheDescriptor(symbols, 0);
}

TEST(BridgeRotation, LineNamesAndDescriptionsFollowTheirRecords) {
    std::vector<double> table(TL_TR_TABLE_DOUBLES, 0.0);
    StringInts strings(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS);
    ASSERT_EQ(strings.prepare(), TL_TR_STRING_ELEMENTS);
    std::vector<std::string> model;  // name, description of each record
    int32_t count = 0;

    auto insert = [&](int32_t pos, int32_t line) {
        ASSERT_EQ(_TR_insertEmpty(strings.elements(), table.data(), count, pos), 1);
        ++count;
        const std::string name = numbered("line ", line);
        const std::string description = numbered("buyStart ", line) + std::string(line % 300, '.');
        ASSERT_EQ(strings.set(2 * pos, name.c_str()), static_cast<int32_t>(name.size()));
        ASSERT_EQ(strings.set(2 * pos + 1, description.c_str()),
                  static_cast<int32_t>(description.size() < 255 ? description.size() : 255));
        model.insert(model.begin() + 2 * pos, {name, description.substr(0, 255)});
    };
    auto remove = [&](int32_t pos) {
        ASSERT_EQ(_TR_removeAt(strings.elements(), table.data(), count, pos), 1);
        --count;
        model.erase(model.begin() + 2 * pos, model.begin() + 2 * pos + 2);
    };

    for (int32_t line = 0; line < TL_TR_RECORDS; ++line) ASSERT_NO_FATAL_FAILURE(insert(line * 7 % (count + 1), line));
    ASSERT_EQ(_TR_insertEmpty(strings.elements(), table.data(), count, 0), 0);  // full
    expectTexts(strings, model);
    for (int32_t k = 0; k < 300; ++k) ASSERT_NO_FATAL_FAILURE(remove(k * 11 % count));
    for (int32_t line = 1000; line < 1100; ++line) ASSERT_NO_FATAL_FAILURE(insert(line % (count + 1), line));
    expectTexts(strings, model);
    expectWriteFollowsTheDescriptor(strings, 1);
}

}  // namespace
