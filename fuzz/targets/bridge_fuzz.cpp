// The string bridge: int arrays of exactly their size on the heap prepared
// as string arrays of any count, slot size and array size, written, read
// back, rotated by the library's editors (order symbols, line names and
// descriptions) and given descriptors written by hand. Against a model of
// each slot's text and a count of its own of the slots the descriptors
// reference: every slot referenced by exactly one descriptor after the
// bridge or an editor wrote them, a descriptor that points anywhere but at a
// slot's start refused with the whole array unchanged, a write changes its
// slot and its length field only, and every text reads back as it was set,
// cut to its slot and to the reader's buffer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridge/string_ints.h"
#include "bridge/string_layout.h"
#include "fuzz_input.h"
#include "orders/order_book_fixture.h"
#include "tradelib.h"

namespace {

using bridgetest::StringInts;
using bridgetest::StringLayout;

// The text a write stores: cut at its first NUL and to the slot.
// The longest prefix of at most `room` bytes that does not end inside a
// character: when the byte after the cut continues a sequence (10xxxxxx)
// whose lead byte, at most three bytes back, needs more bytes than lie
// before the cut, the prefix ends before that lead.
std::string wholePrefix(const std::string& text, std::size_t room) {
    if (text.size() <= room) return text;
    const auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    if (room == 0 || !continues(room)) return text.substr(0, room);
    for (std::size_t back = 1; back <= 3 && back <= room; ++back) {
        if (continues(room - back)) continue;
        const auto lead = static_cast<unsigned char>(text[room - back]);
        const std::size_t needed = lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                   : lead >= 0xF0 && lead < 0xF8 ? 4 : 0;
        return text.substr(0, needed > back ? room - back : room);
    }
    return text.substr(0, room);
}

std::string stored(const std::string& text, std::size_t slotBytes) {
    return wholePrefix(std::string(text.c_str()), slotBytes - 1);
}

// Reads element `index` into an out buffer of exactly `outSize` bytes and
// checks it against the model; a refusal writes nothing.
// `whole` compares the whole array before and after (the small arrays).
void checkRead(const StringInts& strings, int32_t index, int32_t outSize, const std::vector<std::string>& slotTexts,
               bool whole = true) {
    const StringLayout layout = strings.layout();
    std::unique_ptr<char[]> out(new char[outSize > 0 ? static_cast<std::size_t>(outSize) : 0]);
    if (outSize > 0) std::memset(out.get(), '#', static_cast<std::size_t>(outSize));
    const auto before = whole ? strings.image() : std::vector<unsigned char>();
    const int32_t length = bridgeGetString(strings.data(), strings.size(), strings.count, strings.slotInts, index,
                                           outSize > 0 ? out.get() : nullptr, outSize);
    if (whole) fuzz::check(strings.image() == before, "a read leaves the array alone");
    const int32_t slot = index >= 0 && index < strings.count ? layout.slotOf(index) : -1;
    if (slot < 0) {
        fuzz::check(length == -1, "a read through a foreign descriptor is refused");
        for (int32_t i = 0; i < outSize; ++i) fuzz::check(out[i] == '#', "a refused read writes nothing");
        return;
    }
    if (outSize < 1) {
        fuzz::check(length == 0, "a read into no bytes copies nothing");
        return;
    }
    const std::string& text = slotTexts[static_cast<std::size_t>(slot)];
    const std::string expected = wholePrefix(text, static_cast<std::size_t>(outSize - 1));
    fuzz::check(length == static_cast<int32_t>(expected.size()), "the length read");
    fuzz::check(std::memcmp(out.get(), expected.c_str(), expected.size() + 1) == 0, "the text read back");
    for (int32_t i = length + 1; i < outSize; ++i) fuzz::check(out[i] == '#', "a read writes its text only");
}

// Writes element `index` and checks the bytes that changed.
void checkWrite(StringInts& strings, int32_t index, const std::string& text, std::vector<std::string>& slotTexts,
                bool whole = true) {
    const StringLayout layout = strings.layout();
    const auto before = whole ? strings.image() : std::vector<unsigned char>();
    const int32_t length = strings.set(index, text.c_str());
    const auto after = whole ? strings.image() : std::vector<unsigned char>();
    const int32_t slot = index >= 0 && index < strings.count ? layout.slotOf(index) : -1;
    if (slot < 0) {
        fuzz::check(length == -1, "a write through a foreign descriptor is refused");
        fuzz::check(after == before, "a refused write writes nothing");
        return;
    }
    const std::string expected = stored(text, layout.slotBytes());
    fuzz::check(length == static_cast<int32_t>(expected.size()), "the length written");
    fuzz::check(layout.lengthField(index) == length, "the descriptor's length");
    const std::size_t slotStart = layout.slotOffset(slot);
    const std::size_t lengthStart = StringLayout::descriptorOffset(index) + offsetof(MqlString, length);
    if (whole) {
        const auto same = [&](std::size_t from, std::size_t to) {
            return from >= to || std::memcmp(after.data() + from, before.data() + from, to - from) == 0;
        };
        fuzz::check(same(0, lengthStart) && same(lengthStart + sizeof(int32_t), slotStart) &&
                        same(slotStart + expected.size() + 1, after.size()),
                    "a write changes its slot and length only");
    }
    fuzz::check(std::memcmp(layout.bytes + slotStart, expected.c_str(), expected.size() + 1) == 0, "the slot's text");
    slotTexts[static_cast<std::size_t>(slot)] = expected;
}

bool checkMatchesOwnCount(const StringInts& strings) {
    const bool once = strings.layout().everySlotOnce();
    fuzz::check(strings.check() == (once ? 1 : 0), "the bridge's check agrees with the count of references");
    return once;
}

// Any count, slot size and array size; descriptors written by hand.
void freeArray(fuzz::FuzzInput& in) {
    const int32_t count = in.takeIn(-1, 40);
    const int32_t slotInts = in.takeIn(-1, 12);
    const int32_t needed = bridgeStringsSize(count, slotInts);
    fuzz::check(needed == (count >= 1 && slotInts >= 1 ? count * (slotInts + int32_t{sizeof(MqlString) / 4}) : 0),
                "the size asked for");
    const int32_t extra = in.takeIn(-3, 3);
    StringInts strings(count, slotInts, 0);
    strings.ints.assign(static_cast<std::size_t>(needed + extra > 0 ? needed + extra : 0), bridgetest::kFill);
    strings.ints.shrink_to_fit();
    const auto before = strings.image();
    const int32_t prepared = strings.prepare();
    if (needed == 0 || extra < 0) {
        fuzz::check(prepared == 0, "an array that does not fit is refused");
        fuzz::check(strings.image() == before, "a refused preparation writes nothing");
        return;
    }
    fuzz::check(prepared == count, "a preparation returns the count");
    fuzz::check(checkMatchesOwnCount(strings), "a prepared array references every slot once");
    const StringLayout layout = strings.layout();
    std::vector<std::string> slotTexts(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        fuzz::check(layout.slotOf(i) == i && layout.lengthField(i) == 0, "element k starts empty in slot k");
    }

    const int32_t steps = in.takeIn(0, 24);
    for (int32_t s = 0; s < steps && in.remaining() > 0; ++s) {
        const int32_t index = in.takeIn(-2, count + 1);
        const int32_t valid = index >= 0 && index < count ? index : 0;
        switch (in.takeIn(0, 4)) {
            case 0:
                checkWrite(strings, index, in.takeText(static_cast<std::size_t>(in.takeIn(0, 60))), slotTexts);
                break;
            case 1:
                checkRead(strings, index, in.takeIn(-1, slotInts * 4 + 2), slotTexts);
                break;
            case 2: {
                // The caller swaps two descriptors, as an editor would.
                const int32_t other = in.takeIn(0, count - 1);
                auto* bytes = reinterpret_cast<unsigned char*>(strings.data());
                unsigned char a[sizeof(MqlString)], b[sizeof(MqlString)];
                std::memcpy(a, bytes + StringLayout::descriptorOffset(valid), sizeof a);
                std::memcpy(b, bytes + StringLayout::descriptorOffset(other), sizeof b);
                std::memcpy(bytes + StringLayout::descriptorOffset(valid), b, sizeof b);
                std::memcpy(bytes + StringLayout::descriptorOffset(other), a, sizeof a);
                break;
            }
            case 3: {
                // A hand-written address: a slot's start, near one, or any bits.
                const int32_t slot = in.takeIn(-2, count + 1);
                const auto near = static_cast<intptr_t>(in.takeIn(-6, 6));
                const uint8_t how = in.take<uint8_t>();
                uintptr_t address = layout.slotAddress(0) + static_cast<uintptr_t>(slot) * layout.slotBytes();
                if (how % 3 == 1) address += static_cast<uintptr_t>(near);
                if (how % 3 == 2) address = in.take<uintptr_t>();
                bridgetest::writeAddress(strings.data(), valid, address);
                break;
            }
            default: {
                // Random bytes over a whole descriptor.
                auto* bytes = reinterpret_cast<unsigned char*>(strings.data());
                for (std::size_t b = 0; b < sizeof(MqlString); ++b) {
                    bytes[StringLayout::descriptorOffset(valid) + b] = in.take<uint8_t>();
                }
                break;
            }
        }
        checkMatchesOwnCount(strings);
    }
    for (int32_t i = -1; i <= count; ++i) checkRead(strings, i, slotInts * 4 + 1, slotTexts);
}

// A prepared array rotated by an editor pair; `model` holds each element's
// text, every inserted element is written, as an Expert Advisor does.
template <typename Insert, typename Remove>
void rotated(fuzz::FuzzInput& in, StringInts& strings, int32_t capacity, int32_t columns, Insert insert,
             Remove remove) {
    fuzz::check(strings.prepare() == strings.count, "the editors' array is prepared");
    std::vector<std::string> slotTexts(static_cast<std::size_t>(strings.count));
    std::vector<std::string> model;  // the texts of the elements in use, in order
    const std::size_t slotBytes = strings.layout().slotBytes();
    int32_t used = 0;
    const int32_t steps = in.takeIn(0, 200);
    for (int32_t s = 0; s < steps; ++s) {
        const bool adding = used == 0 || (in.take<uint8_t>() % 3 != 0 && used < capacity);
        if (adding) {
            const int32_t pos = in.takeIn(0, used);
            fuzz::check(insert(pos, used) == 1, "an insertion into room");
            ++used;
            for (int32_t c = 0; c < columns; ++c) {
                const std::string text = in.takeText(static_cast<std::size_t>(in.takeIn(0, 40)));
                checkWrite(strings, pos * columns + c, text, slotTexts, false);
                model.insert(model.begin() + pos * columns + c, stored(text, slotBytes));
            }
        } else {
            const int32_t pos = in.takeIn(0, used - 1);
            fuzz::check(remove(pos, used) == 1, "a removal of a used entry");
            --used;
            model.erase(model.begin() + pos * columns, model.begin() + (pos + 1) * columns);
        }
    }
    // The bridge's own check compares every pair of descriptors, too slow
    // for a thousand of them on every input: here the count of references
    // alone (the small arrays run the bridge's check after every step).
    fuzz::check(strings.layout().everySlotOnce(), "the editors keep every slot referenced once");
    for (int32_t i = 0; i < strings.count; ++i) checkRead(strings, i, strings.slotInts * 4 + 1, slotTexts, false);
    // Each entry in use reads the texts written for it, wherever the editors
    // moved its descriptors.
    std::vector<char> out(slotBytes + 1);
    for (std::size_t i = 0; i < model.size(); ++i) {
        const int32_t length = bridgeGetString(strings.data(), strings.size(), strings.count, strings.slotInts,
                                               static_cast<int32_t>(i), out.data(), static_cast<int32_t>(out.size()));
        fuzz::check(length >= 0 && std::string(out.data(), static_cast<std::size_t>(length)) == model[i],
                    "an entry keeps its texts through the editors");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    switch (in.takeIn(0, 3)) {
        case 0:
        case 1:
            freeArray(in);
            break;
        case 2: {
            StringInts symbols(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS);
            ordertest::OrderBook book;
            int32_t tck = 1;
            rotated(
                in, symbols, TL_ORDER_MAX, 1,
                [&](int32_t pos, int32_t) { return book.insertAt(pos, {.tck = tck++}, symbols.elements()); },
                [&](int32_t pos, int32_t) {
                    return removeOrderAt(0, book.stats.data(), symbols.elements(), book.table.data(), pos);
                });
            break;
        }
        default: {
            StringInts strings(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS);
            std::vector<double> table(TL_TR_TABLE_DOUBLES, 0.0);
            rotated(
                in, strings, TL_TR_RECORDS, TL_TR_STRING_COLUMNS,
                [&](int32_t pos, int32_t used) { return _TR_insertEmpty(strings.elements(), table.data(), used, pos); },
                [&](int32_t pos, int32_t used) { return _TR_removeAt(strings.elements(), table.data(), used, pos); });
            break;
        }
    }
    return 0;
}
