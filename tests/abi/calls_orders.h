// Representative calls of the order book.
#ifndef TRADELIB_TESTS_ABI_CALLS_ORDERS_H
#define TRADELIB_TESTS_ABI_CALLS_ORDERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_ORDERS(X) \
    X(getOrderSymbol)      \
    X(getOrderTck)         \
    X(getOrderSL)          \
    X(setOrderSL)          \
    X(getOrderExpTime)     \
    X(setOrderExpTime)     \
    X(getOrdersCountAll)   \
    X(getOrdersCount)      \
    X(getOrdersLots)       \
    X(addOrdersLots)       \
    X(getOrdersIndexFirst) \
    X(getOrdersIndexLast)  \
    X(getOrdersIndexLimit) \
    X(getOrdersIndexStop)  \
    X(initArrays)          \
    X(updateArrayIndexes)  \
    X(indexOfTck)          \
    X(insertIndexOfTck)    \
    X(insertOrderAt)       \
    X(removeOrderAt)       \
    X(infoArraySave)       \
    X(isInfoArrayEqual)    \
    X(_printArrays)        \
    X(getOrderInfo)        \
    X(getOrderInfoParams)

namespace loadcheck {

// Builds one small order set through api, then checks the exports that search, count, print,
// compare and edit it. The results go to check, which records a mismatch and lets the run
// continue. Three orders are inserted in ticket order, and the reading checks rely on exactly that
// content; a snapshot of the set record, direct edits and a removal follow. The calls share stats,
// table and symbols, and later checks expect the state that earlier calls left, so moving a call
// or adding an order changes the expected values further down.
template <typename Api>
void checkOrders(const Api& api, Checker& check) {
    // One set as the Expert Advisor declares it: the slots, the set record
    // and a symbol element a slot.
    std::vector<unsigned char> table(TL_ORDER_SET_BYTES), stats(TL_STATS_BYTES), saved(TL_STATS_BYTES);
    std::vector<std::string> names;
    for (int i = 0; i < TL_ORDER_SET_SLOTS; ++i) {
        names.push_back(std::to_string(i));
        names.back().insert(0, 1, 'A');
    }
    // The pointers are taken only once names is complete: growing that vector moves its strings,
    // and with them the characters of short ones.
    std::vector<MqlString> symbols(TL_ORDER_SET_SLOTS);
    for (int i = 0; i < TL_ORDER_SET_SLOTS; ++i) symbols[i] = MqlString{static_cast<int32_t>(names[i].size()), names[i].data()};
    api.initArrays(0, stats.data());

    struct Order {
        int32_t cmd, tck;
        double lots, open, sl, tp;
        int32_t openTime, magic;
    };
    // Tickets arrive as 30, 10, 20, so the insertion positions are 0, 0 and 1. The buy limit has
    // no stop loss or take profit, which keeps it out of the risk figures below.
    const Order orders[] = {
        {2, 30, 0.25, 90, 0, 0, 500, 0},
        {0, 10, 0.5, 100, 95, 110, 1000, 7},
        {1, 20, 1.0, 100, 105, 95, 2000, 0},
    };
    for (const Order& o : orders) {
        const int32_t pos = api.insertIndexOfTck(0, stats.data(), table.data(), o.tck, 1);
        check.expectInt("insertOrderAt", api.insertOrderAt(0, stats.data(), symbols.data(), table.data(), pos, 0, o.cmd,
                                                           o.tck, o.lots, o.open, 0.0, o.sl, o.tp, 0.0, o.openTime,
                                                           o.magic, o.tck, 0.0),
                        1);
    }
    check.expectInt("insertOrderAt(cmd 6)", api.insertOrderAt(0, stats.data(), symbols.data(), table.data(), 0, 0, 6, 40,
                                                              0.1, 1.0, 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0.0),
                    0);
    // With three orders held, position 3 would append, while 4 would leave a gap and is refused.
    // The count of 3 below also shows that neither refused call added an order.
    check.expectInt("insertOrderAt(pos past the end)",
                    api.insertOrderAt(0, stats.data(), symbols.data(), table.data(), 4, 0, 0, 40, 0.1, 1.0, 0.0, 0.0,
                                      0.0, 0.0, 0, 0, 0, 0.0),
                    0);
    check.expectInt("getOrdersCountAll", api.getOrdersCountAll(0, stats.data()), 3);
    // Counts and lots go by side, not by exact type: #10 (buy) and #30 (buy limit) give 2 orders
    // and 0.5 + 0.25 = 0.75 lots.
    check.expectInt("getOrdersCount(buy limit)", api.getOrdersCount(0, stats.data(), 2), 2);
    check.expectDouble("getOrdersLots(buy)", api.getOrdersLots(0, stats.data(), 0), 0.75);
    // Here -1 gives the sell side's 1.0, not the 1.75 of the whole set, although _printArrays
    // takes -1 as all orders.
    check.expectDouble("getOrdersLots(-1)", api.getOrdersLots(0, stats.data(), -1), 1.0);
    for (int32_t slot = 0; slot < 3; ++slot) {
        const std::string what = "getOrderTck(slot " + std::to_string(slot) + ")";
        check.expectInt(what.c_str(), api.getOrderTck(0, table.data(), slot), 10 * (slot + 1));
    }
    // Each insertion took the element past the old last order.
    check.expectText("getOrderSymbol(0)", api.getOrderSymbol(0, symbols.data(), 0), "A1");
    // Starting from A0 A1 A2, #30 takes A0, #10 brings A1 to the front and #20 brings A2 to slot
    // 1, which leaves A1 A2 A0.
    check.expectText("getOrderSymbol(3, .., 1)", api.getOrderSymbol(3, symbols.data(), 1), "A2");
    check.expectText("getOrderSymbol(2)", api.getOrderSymbol(0, symbols.data(), 2), "A0");
    check.expectInt("getOrderSymbol(null)", api.getOrderSymbol(0, nullptr, 2) == nullptr, 1);

    check.expectInt("indexOfTck(20, exact)", api.indexOfTck(0, stats.data(), table.data(), 20, 0, 1), 1);
    check.expectInt("indexOfTck(25, exact)", api.indexOfTck(0, stats.data(), table.data(), 25, 0, 1), -1);
    // 25 sorts between 20 and 30, hence position 2. With the last argument 0 the result is 0,
    // whatever the ticket.
    check.expectInt("insertIndexOfTck(25)", api.insertIndexOfTck(0, stats.data(), table.data(), 25, 1), 2);
    check.expectInt("insertIndexOfTck(25, no search)", api.insertIndexOfTck(0, stats.data(), table.data(), 25, 0), 0);

    // The index getters below receive stats but not the table, so this call, which sees both,
    // comes first. They give -1 where the side has no such order.
    api.updateArrayIndexes(0, stats.data(), table.data(), 0);
    check.expectInt("getOrdersIndexFirst(buy)", api.getOrdersIndexFirst(0, stats.data(), 0), 0);
    check.expectInt("getOrdersIndexLast(sell)", api.getOrdersIndexLast(0, stats.data(), 1), 1);
    check.expectInt("getOrdersIndexLimit(buy)", api.getOrdersIndexLimit(0, stats.data(), 2), 2);
    check.expectInt("getOrdersIndexStop(buy)", api.getOrdersIndexStop(0, stats.data(), 4), -1);

    // The nonzero fill holds no terminator, so a text that a call leaves unterminated cannot match
    // by luck.
    std::vector<int32_t> out(256, 0x7F7F7F7F);
    const auto text = [&] { return reinterpret_cast<const char*>(out.data()); };
    api._printArrays(0, stats.data(), symbols.data(), table.data(), -1, 0, out.data(), 256, 0);
    check.expectText("_printArrays(-1)", text(),
                     " **ALL**  c=3/1.75 | #10@100.00000, #20@100.00000, #30@90.00000\n"
                     " 0. BUY      #10 A1@100.00000 | sl=95.00000 | tp=110.00000 | lots=0.50 (0.50) | magic=7 | tpIndex=-1\n"
                     " 1. SELL     #20 A2@100.00000 | sl=105.00000 | tp=95.00000 | lots=1.00 (1.00) | magic=0 | tpIndex=-1\n"
                     " 2. BUYLIMIT #30 A0@90.00000 | sl=0.00000 | tp=0.00000 | lots=0.25 (0.25) | magic=0 | tpIndex=-1\n");
    // The summary lists no symbols, so a null symbol array is accepted. Its text replaces the
    // longer one still in out.
    api._printArrays(0, stats.data(), nullptr, table.data(), 1, 0, out.data(), 256, 1);
    check.expectText("_printArrays(sell, summary)", text(), "SELL      c= 1/1.00 | #20@100.00000");
    api._printArrays(0, stats.data(), symbols.data(), table.data(), -1, 0, nullptr, 0, 0);

    api.getOrderInfo(0, stats.data(), table.data(), out.data(), 256, -1);
    // #10 risks 5 to gain 10 (1:2 at 0.5 lots) and #20 risks 5 to gain 5 (1:1 at 1.0 lots).
    // Weighted by lots that is (0.5*2 + 1.0*1) / 1.5 = 1.33.
    check.expectText("getOrderInfo(-1)", text(),
                     "SELL      c= 1/1.00 | #20@100.00000"
                     "\n **ALL**  orders: Risk/Reward=0.50*1:2.00, 1.00*1:1.00  (Weighted: 1.50*1:1.33)");

    std::vector<double> params(10, 0.0);
    std::vector<int32_t> entries(1, 0);
    // params and entries also serve as the previous state: the zeros differ from the new figures,
    // so the result is 1, and repeating the call on the filled arrays gives 0.
    check.expectInt("getOrderInfoParams", api.getOrderInfoParams(0, stats.data(), table.data(), -1, params.data(),
                                                                 entries.data()),
                    1);
    check.expectInt("getOrderInfoParams entries", entries[0], 2);
    const double expected[6] = {0.5, 2.0, 1.0, 1.0, 1.5, 2.0 / 1.5};
    for (int i = 0; i < 6; ++i) {
        const std::string what = "getOrderInfoParams value " + std::to_string(i);
        check.expectDouble(what.c_str(), params[i], expected[i]);
    }
    check.expectInt("getOrderInfoParams unchanged",
                    api.getOrderInfoParams(0, stats.data(), table.data(), -1, params.data(), entries.data()), 0);

    api.infoArraySave(0, stats.data(), saved.data());
    check.expectInt("isInfoArrayEqual(saved)", api.isInfoArrayEqual(0, stats.data(), saved.data()), 1);
    // Command 3 adds to the sell side, 1.0 + 0.5 = 1.5. No order in the table backs the extra
    // volume, so later checks of sell lots must allow for it.
    api.addOrdersLots(0, stats.data(), 3, 0.5);
    check.expectDouble("addOrdersLots(sell limit)", api.getOrdersLots(0, stats.data(), 1), 1.5);
    check.expectInt("isInfoArrayEqual(changed)", api.isInfoArrayEqual(0, stats.data(), saved.data()), 0);

    api.setOrderSL(0, table.data(), 2, 89.5);
    check.expectDouble("getOrderSL", api.getOrderSL(0, table.data(), 2), 89.5);
    api.setOrderExpTime(0, table.data(), 2, -7);
    check.expectInt("getOrderExpTime", api.getOrderExpTime(0, table.data(), 2), -7);

    check.expectInt("removeOrderAt(set 1)", api.removeOrderAt(1, stats.data(), symbols.data(), table.data(), 0), 0);
    check.expectInt("removeOrderAt(pos 3)", api.removeOrderAt(0, stats.data(), symbols.data(), table.data(), 3), 0);
    check.expectInt("removeOrderAt(0)", api.removeOrderAt(0, stats.data(), symbols.data(), table.data(), 0), 1);
    check.expectInt("count after removal", api.getOrdersCountAll(0, stats.data()), 2);
    check.expectInt("ticket after removal", api.getOrderTck(0, table.data(), 0), 20);
    check.expectInt("old last slot cleared", api.getOrderTck(0, table.data(), 2), 0);
    // The removed order's symbol element rotates to the old last slot instead of being dropped: A1
    // A2 A0 becomes A2 A0 A1.
    check.expectText("removed symbol moved last", api.getOrderSymbol(0, symbols.data(), 2), "A1");
    check.expectDouble("buy lots after removal", api.getOrdersLots(0, stats.data(), 0), 0.25);
}

}  // namespace loadcheck

#endif
