// The order book under random sequences of insertions at the searched
// position, removals, field updates, index updates and ticket searches, on
// one set (a table of exactly TL_ORDER_SET_BYTES, a set record of exactly
// TL_STATS_BYTES and TL_ORDER_SET_SLOTS symbol elements, all on the heap),
// against a model: a map of ticket -> the slot's expected bytes, the symbol
// elements moved the same way and the set record's expected bytes. After
// every step the slots in use equal the model's in ticket order, the slots
// after them are empty (the first of them ends the set), the record holds
// the model's counts, totals and indexes and its other cells are untouched,
// and every symbol element is where the model put it; a refused call thus
// shows if it changes any byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "tradelib.h"

namespace {

constexpr int32_t kSlots = TL_ORDER_SET_SLOTS;
constexpr int32_t kCapacity = TL_ORDER_MAX;
constexpr std::size_t kSlotBytes = TL_ORDER_SLOT_BYTES;
using Slot = std::array<unsigned char, kSlotBytes>;
using Stats = std::array<unsigned char, TL_STATS_BYTES>;

char gCharacters[kSlots];

template <typename T, std::size_t N>
void put(std::array<unsigned char, N>& bytes, int32_t cell, T value) {
    std::memcpy(bytes.data() + cell * TL_CELL_BYTES, &value, sizeof value);
}
template <typename T, std::size_t N>
T get(const std::array<unsigned char, N>& bytes, int32_t cell) {
    T value;
    std::memcpy(&value, bytes.data() + cell * TL_CELL_BYTES, sizeof value);
    return value;
}

bool buySide(int32_t cmd) { return cmd == TL_OP_BUY || cmd == TL_OP_BUYLIMIT || cmd == TL_OP_BUYSTOP; }
int32_t sideCell(int32_t cmd, int32_t field) { return (buySide(cmd) ? TL_STATS_BUY : TL_STATS_SELL) + field; }
int32_t lotsCell(int32_t cmd) { return buySide(cmd) ? TL_STATS_BUY_LOTS : TL_STATS_SELL_LOTS; }
int32_t lotsStartCell(int32_t cmd) { return buySide(cmd) ? TL_STATS_BUY_LOTS_START : TL_STATS_SELL_LOTS_START; }

// Lots in 64ths: every sum of them is exact, so totals compare exactly.
double takeLots(fuzz::FuzzInput& input) { return input.takeIn(0, 6400) / 64.0; }
double takePrice(fuzz::FuzzInput& input) {
    return input.take<uint8_t>() < 240 ? input.takeIn(0, 2000000) / 1024.0 : input.take<double>();
}

struct Model {
    std::map<int32_t, Slot> book;  // ticket -> the slot's bytes
    std::vector<int32_t> symbols;  // element -> the descriptor it holds
    Stats stats{};
    bool totalsFollowBook = true;  // no lots or command changed behind the counters

    int32_t count() const { return static_cast<int32_t>(book.size()); }
    Slot& at(int32_t slot) { return std::next(book.begin(), slot)->second; }
    int32_t slotOf(int32_t tck) const { return static_cast<int32_t>(std::distance(book.begin(), book.lower_bound(tck))); }

    // Inserts at `pos`, the ticket's place among the tickets held.
    void insert(int32_t pos, int32_t cmd, int32_t tck, double lots, double open, double close, double sl, double tp,
                double swap, int32_t openTime, int32_t magic, int32_t tckStart, double lotsStart) {
        std::rotate(symbols.begin() + pos, symbols.begin() + count(), symbols.begin() + count() + 1);
        Slot slot{};
        const double start = lots > lotsStart ? lots : lotsStart;
        put(slot, TL_ORDER_TCK, tck);
        put(slot, TL_ORDER_TCK_START, tckStart);
        put(slot, TL_ORDER_CMD, cmd);
        put(slot, TL_ORDER_MAGIC, magic);
        put(slot, TL_ORDER_COVER_IDX, int32_t{-1});
        put(slot, TL_ORDER_LOTS, lots);
        put(slot, TL_ORDER_LOTS_START, start);
        put(slot, TL_ORDER_OPEN, open);
        put(slot, TL_ORDER_CLOSE, close);
        put(slot, TL_ORDER_SL, sl);
        put(slot, TL_ORDER_TP, tp);
        put(slot, TL_ORDER_SWAP, swap);
        put(slot, TL_ORDER_OPEN_TIME, openTime);
        book.emplace_hint(book.end(), tck, slot);
        count(cmd, +1, lots, start);
    }
    void remove(int32_t pos) {
        const auto it = std::next(book.begin(), pos);
        const int32_t cmd = get<int32_t>(it->second, TL_ORDER_CMD);
        const double lots = get<double>(it->second, TL_ORDER_LOTS);
        const double lotsStart = get<double>(it->second, TL_ORDER_LOTS_START);
        std::rotate(symbols.begin() + pos, symbols.begin() + pos + 1, symbols.begin() + count());
        book.erase(it);
        count(cmd, -1, -lots, -lotsStart);
    }
    void count(int32_t cmd, int32_t delta, double lots, double lotsStart) {
        put(stats, TL_STATS_COUNT_ALL, count());
        const int32_t side = sideCell(cmd, TL_STATS_SIDE_COUNT);
        put(stats, side, static_cast<int32_t>(static_cast<uint32_t>(get<int32_t>(stats, side)) + static_cast<uint32_t>(delta)));
        put(stats, lotsCell(cmd), get<double>(stats, lotsCell(cmd)) + lots);
        put(stats, lotsStartCell(cmd), get<double>(stats, lotsStartCell(cmd)) + lotsStart);
    }
    // The earliest and latest market order of each side by open time,
    // unsigned and against the sentinels 0xFFFFFFFF and 0 with strict tests,
    // ties to the highest slot; the lowest slot of each pending command.
    void updateIndexes() {
        uint32_t earliest[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
        uint32_t latest[2] = {0, 0};
        int32_t first[2] = {-1, -1}, last[2] = {-1, -1}, limit[2] = {-1, -1}, stop[2] = {-1, -1};
        int32_t slot = 0;
        for (const auto& entry : book) {
            const int32_t cmd = get<int32_t>(entry.second, TL_ORDER_CMD);
            const auto time = static_cast<uint32_t>(get<int32_t>(entry.second, TL_ORDER_OPEN_TIME));
            const int s = buySide(cmd) ? 0 : 1;
            if (cmd == TL_OP_BUY || cmd == TL_OP_SELL) {
                if (time <= earliest[s] && !(first[s] < 0 && time == 0xFFFFFFFFu)) earliest[s] = time, first[s] = slot;
                if (time >= latest[s] && !(last[s] < 0 && time == 0)) latest[s] = time, last[s] = slot;
            } else if ((cmd == TL_OP_BUYLIMIT || cmd == TL_OP_SELLLIMIT) && limit[s] < 0) {
                limit[s] = slot;
            } else if ((cmd == TL_OP_BUYSTOP || cmd == TL_OP_SELLSTOP) && stop[s] < 0) {
                stop[s] = slot;
            }
            ++slot;
        }
        for (int s = 0; s < 2; ++s) {
            const int32_t base = s == 0 ? TL_STATS_BUY : TL_STATS_SELL;
            put(stats, base + TL_STATS_SIDE_INDEX_FIRST, first[s]);
            put(stats, base + TL_STATS_SIDE_INDEX_LAST, last[s]);
            put(stats, base + TL_STATS_SIDE_INDEX_LIMIT, limit[s]);
            put(stats, base + TL_STATS_SIDE_INDEX_STOP, stop[s]);
        }
    }
};

struct Arrays {
    std::unique_ptr<unsigned char[]> table{new unsigned char[TL_ORDER_SET_BYTES]};
    std::unique_ptr<unsigned char[]> stats{new unsigned char[TL_STATS_BYTES]};
    std::unique_ptr<MqlString[]> symbols{new MqlString[kSlots]};
};

// With `stale`, the slots after the last order hold what the caller left
// there, and only the end mark, a ticket of 0 in the slot after the last
// order, is checked of them.
void compare(const Arrays& arrays, const Model& model, int32_t emptyUpTo, bool stale) {
    int32_t slot = 0;
    int32_t previous = 0;
    for (const auto& entry : model.book) {
        fuzz::check(std::memcmp(arrays.table.get() + slot * kSlotBytes, entry.second.data(), kSlotBytes) == 0,
                    "the slots in use hold the model's orders in ticket order");
        fuzz::check(slot == 0 || previous < entry.first, "tickets ascend");
        previous = entry.first;
        ++slot;
    }
    static const Slot kEmpty{};
    if (stale && slot < kCapacity) {
        int32_t mark;
        std::memcpy(&mark, arrays.table.get() + slot * kSlotBytes + TL_ORDER_TCK * TL_CELL_BYTES, sizeof mark);
        fuzz::check(mark == 0, "the slot after the last order ends the set");
    }
    for (; !stale && slot < std::min(emptyUpTo, kSlots); ++slot) {
        fuzz::check(std::memcmp(arrays.table.get() + slot * kSlotBytes, kEmpty.data(), kSlotBytes) == 0,
                    "the slots after the last order are empty, the first ends the set");
    }
    fuzz::check(std::memcmp(arrays.stats.get(), model.stats.data(), TL_STATS_BYTES) == 0,
                "the set record holds the model's counts, totals and indexes");
    for (int32_t i = 0; i < std::min(emptyUpTo, kSlots); ++i) {
        const MqlString& element = arrays.symbols[static_cast<std::size_t>(i)];
        const int32_t id = model.symbols[static_cast<std::size_t>(i)];
        fuzz::check(element.length == id && element.text == gCharacters + id, "the symbol elements moved with their orders");
    }
    if (model.totalsFollowBook) {
        double lots[2] = {0, 0}, lotsStart[2] = {0, 0};
        int32_t counts[2] = {0, 0};
        for (const auto& entry : model.book) {
            const int s = buySide(get<int32_t>(entry.second, TL_ORDER_CMD)) ? 0 : 1;
            ++counts[s];
            lots[s] += get<double>(entry.second, TL_ORDER_LOTS);
            lotsStart[s] += get<double>(entry.second, TL_ORDER_LOTS_START);
        }
        fuzz::check(getOrdersCountAll(0, arrays.stats.get()) == model.count(), "CountAll is the number of orders");
        for (int s = 0; s < 2; ++s) {
            const int32_t cmd = s == 0 ? TL_OP_BUY : TL_OP_SELL;
            fuzz::check(getOrdersCount(0, arrays.stats.get(), cmd) == counts[s], "a side's count");
            fuzz::check(getOrdersLots(0, arrays.stats.get(), cmd) == lots[s], "a side's lots");
            fuzz::check(getOrdersLotsStart(0, arrays.stats.get(), cmd) == lotsStart[s], "a side's starting lots");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    static Arrays& arrays = *new Arrays;  // allocated once, set whole by every input
    Model model;
    std::memset(arrays.table.get(), 0, TL_ORDER_SET_BYTES);
    const bool stale = input.take<uint8_t>() < 64;
    if (stale) {
        // Slots left by the caller after the end mark of an empty set.
        for (std::size_t i = TL_CELL_BYTES; i < TL_ORDER_SET_BYTES; ++i) arrays.table[i] = static_cast<unsigned char>(i % 251 + 1);
    }
    // The caller's fields and the spare cells hold a pattern that must stay.
    for (std::size_t i = 0; i < model.stats.size(); ++i) model.stats[i] = static_cast<unsigned char>(i * 7 + 3);
    put(model.stats, TL_STATS_COUNT_ALL, int32_t{0});
    for (int32_t base : {TL_STATS_BUY, TL_STATS_SELL}) {
        put(model.stats, base + TL_STATS_SIDE_COUNT, int32_t{0});
        for (int32_t index : {TL_STATS_SIDE_INDEX_FIRST, TL_STATS_SIDE_INDEX_LAST, TL_STATS_SIDE_INDEX_LIMIT,
                              TL_STATS_SIDE_INDEX_STOP}) {
            put(model.stats, base + index, int32_t{-1});
        }
    }
    for (int32_t cell : {TL_STATS_BUY_LOTS, TL_STATS_BUY_LOTS_START, TL_STATS_SELL_LOTS, TL_STATS_SELL_LOTS_START}) {
        put(model.stats, cell, 0.0);
    }
    std::memcpy(arrays.stats.get(), model.stats.data(), TL_STATS_BYTES);
    model.symbols.resize(kSlots);
    for (int32_t i = 0; i < kSlots; ++i) {
        model.symbols[static_cast<std::size_t>(i)] = i;
        arrays.symbols[static_cast<std::size_t>(i)] = MqlString{i, gCharacters + i};
    }
    void* const table = arrays.table.get();
    void* const stats = arrays.stats.get();
    MqlString* const symbols = arrays.symbols.get();

    for (int step = 0; step < 64 && input.remaining() > 0; ++step) {
        const int32_t count = model.count();
        const uint8_t op = input.take<uint8_t>() % 10;
        switch (op) {
            case 0:
            case 1:
            case 2: {  // insert at the searched position
                const int32_t tck = input.take<uint8_t>() < 240 ? input.takeIn(1, 3000) : input.take<int32_t>();
                const int32_t cmd = input.take<uint8_t>() < 240 ? input.takeIn(0, 5) : input.takeIn(-3, 8);
                const double lots = takeLots(input), lotsStart = takeLots(input);
                const double open = takePrice(input), close = takePrice(input), sl = takePrice(input),
                             tp = takePrice(input), swap = takePrice(input);
                const int32_t openTime = input.take<int32_t>(), magic = input.take<int32_t>();
                const int32_t tckStart = input.take<int32_t>();
                if (model.book.count(tck) != 0) {
                    fuzz::check(indexOfTck(0, stats, table, tck, 0, 1) == model.slotOf(tck), "an exact search finds the ticket");
                    break;
                }
                const int32_t pos = insertIndexOfTck(0, stats, table, tck, 1);
                fuzz::check(pos == model.slotOf(tck), "the insertion position keeps tickets ascending");
                const int32_t result = insertOrderAt(0, stats, symbols, table, pos, 0, cmd, tck, lots, open, close, sl, tp,
                                                     swap, openTime, magic, tckStart, lotsStart);
                const bool accepted = cmd >= 0 && cmd <= 5 && count < kCapacity;
                fuzz::check(result == (accepted ? 1 : 0), "insertOrderAt's result");
                if (accepted) model.insert(pos, cmd, tck, lots, open, close, sl, tp, swap, openTime, magic, tckStart, lotsStart);
                break;
            }
            case 3: {  // insertions refused: another set, a position outside 0..CountAll
                const int32_t set = input.takeIn(-1, 2);
                int32_t pos = input.takeIn(-3, count + 3);
                if (set == 0 && pos >= 0 && pos <= count) pos = input.take<uint8_t>() % 2 ? -1 - pos : count + 1 + pos;
                const int32_t result =
                    insertOrderAt(set, stats, symbols, table, pos, 0, TL_OP_BUY, 7, 1.0, 1, 1, 1, 1, 1, 1, 1, 7, 1.0);
                fuzz::check(result == 0, "an insertion outside the set or its positions is refused");
                break;
            }
            case 4:
            case 5: {  // remove
                const int32_t set = input.take<uint8_t>() < 240 ? 0 : input.takeIn(-1, 2);
                const int32_t pos = input.takeIn(-2, count + 1);
                const int32_t result = removeOrderAt(set, stats, symbols, table, pos);
                const bool accepted = set == 0 && pos >= 0 && pos < count;
                fuzz::check(result == (accepted ? 1 : 0), "removeOrderAt's result");
                if (accepted) model.remove(pos);
                break;
            }
            case 6: {  // a field of an order in use, no counter changes
                if (count == 0) break;
                const int32_t index = input.takeIn(0, count - 1);
                Slot& slot = model.at(index);
                const int32_t field = input.takeIn(0, TL_ORDER_SPARE - 1);
                const int32_t intValue = input.take<uint8_t>() < 128 ? input.takeIn(-1, 8) : input.take<int32_t>();
                const double value = field == TL_ORDER_LOTS || field == TL_ORDER_LOTS_START ? takeLots(input) : takePrice(input);
                switch (field) {
                    case TL_ORDER_TCK: {  // a ticket that keeps them ascending
                        const auto it = model.book.find(get<int32_t>(slot, TL_ORDER_TCK));
                        const int64_t low = it == model.book.begin() ? INT32_MIN - int64_t{1} : std::prev(it)->first;
                        const int64_t high = std::next(it) == model.book.end() ? INT32_MAX + int64_t{1} : std::next(it)->first;
                        if (intValue <= low || intValue >= high) break;
                        setOrderTck(0, table, index, intValue);
                        Slot moved = it->second;
                        put(moved, TL_ORDER_TCK, intValue);
                        model.book.erase(it);
                        model.book.emplace(intValue, moved);
                        break;
                    }
                    case TL_ORDER_TCK_START: setOrderTckStart(0, table, index, intValue); put(slot, field, intValue); break;
                    case TL_ORDER_CMD:
                        setOrderCmd(0, table, index, intValue);
                        put(slot, field, intValue);
                        model.totalsFollowBook = false;
                        break;
                    case TL_ORDER_MAGIC: setOrderMagic(0, table, index, intValue); put(slot, field, intValue); break;
                    case TL_ORDER_COVER_IDX: setOrderCoverIdx(0, table, index, intValue); put(slot, field, intValue); break;
                    case TL_ORDER_LOTS:
                        setOrderLots(0, table, index, value);
                        put(slot, field, value);
                        model.totalsFollowBook = false;
                        break;
                    case TL_ORDER_LOTS_START:
                        setOrderLotsStart(0, table, index, value);
                        put(slot, field, value);
                        model.totalsFollowBook = false;
                        break;
                    case TL_ORDER_OPEN: setOrderOpen(0, table, index, value); put(slot, field, value); break;
                    case TL_ORDER_CLOSE: setOrderClose(0, table, index, value); put(slot, field, value); break;
                    case TL_ORDER_SL: setOrderSL(0, table, index, value); put(slot, field, value); break;
                    case TL_ORDER_TP: setOrderTP(0, table, index, value); put(slot, field, value); break;
                    case TL_ORDER_SWAP: setOrderSwap(0, table, index, value); put(slot, field, value); break;
                    case TL_ORDER_OPEN_TIME: setOrderOpenTime(0, table, index, intValue); put(slot, field, intValue); break;
                    case TL_ORDER_CLOSE_TIME: setOrderCloseTime(0, table, index, intValue); put(slot, field, intValue); break;
                    default: setOrderExpTime(0, table, index, intValue); put(slot, field, intValue); break;
                }
                break;
            }
            case 7:
                updateArrayIndexes(0, stats, table, 0);
                model.updateIndexes();
                break;
            case 8: {  // searches, for tickets held and not held
                const int32_t tck = input.take<uint8_t>() < 128 && count > 0
                                        ? get<int32_t>(model.at(input.takeIn(0, count - 1)), TL_ORDER_TCK)
                                        : input.takeIn(-5, 3005);
                const bool held = model.book.count(tck) != 0;
                fuzz::check(indexOfTck(0, stats, table, tck, 0, 1) == (held ? model.slotOf(tck) : -1), "an exact search");
                fuzz::check(indexOfTck(0, stats, table, tck, 0, 0) == model.slotOf(tck), "a search for the position");
                fuzz::check(insertIndexOfTck(0, stats, table, tck, 1) == model.slotOf(tck), "insertIndexOfTck");
                fuzz::check(insertIndexOfTck(0, stats, table, tck, 0) == 0, "insertIndexOfTck without searching");
                break;
            }
            default: {  // many orders after the last ticket, up to a full set
                const int32_t n = input.take<uint8_t>() < 224 ? input.takeIn(1, 32) : input.takeIn(kCapacity - 40, kCapacity + 2);
                int32_t tck = model.book.empty() ? 1 : model.book.rbegin()->first;
                for (int32_t i = 0; i < n && tck < INT32_MAX; ++i) {
                    ++tck;
                    const int32_t at = model.count();
                    const int32_t cmd = i % 6;
                    const double lots = (i % 50) / 64.0;
                    const int32_t result =
                        insertOrderAt(0, stats, symbols, table, at, 0, cmd, tck, lots, 1.5, 0, 0, 0, 0, i, 9, tck, 0.5);
                    fuzz::check(result == (at < kCapacity ? 1 : 0), "insertOrderAt at the end's result");
                    if (result == 1) model.insert(at, cmd, tck, lots, 1.5, 0, 0, 0, 0, i, 9, tck, 0.5);
                }
                break;
            }
        }
        // A large set is compared every eighth step and at the end.
        if (model.count() <= 128 || step % 8 == 7) compare(arrays, model, model.count() + 2, stale);
    }
    compare(arrays, model, kSlots, stale);
    // Every symbol element is still in the array, once.
    std::vector<const char*> texts;
    for (int32_t i = 0; i < kSlots; ++i) texts.push_back(arrays.symbols[static_cast<std::size_t>(i)].text);
    std::sort(texts.begin(), texts.end());
    fuzz::check(std::adjacent_find(texts.begin(), texts.end()) == texts.end(), "each symbol element present once");
    return 0;
}
