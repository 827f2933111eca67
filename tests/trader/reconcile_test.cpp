// The book brought to the terminal's orders: orders the trader did not open
// come in, orders gone leave, stops moved by hand and the rest of a partial
// close by hand keep the trader's state, an unclear open is settled, and the
// trader's part of an order survives a restart as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "trader/trader_road.h"
#include "tradelib.h"

namespace {

struct TerminalOrder {
    int32_t ticket, cmd;
    double lots, open, sl, tp;
    int32_t openTime, magic, from;
};

class Reconcile : public tradertest::TraderRoad {
protected:
    int32_t reconcile(const std::vector<TerminalOrder>& held) {
        std::vector<double> rows(held.size() * TL_TERM_CELLS);
        for (std::size_t i = 0; i < held.size(); ++i) {
            double* row = rows.data() + i * TL_TERM_CELLS;
            const TerminalOrder& o = held[i];
            row[TL_TERM_TICKET] = o.ticket, row[TL_TERM_CMD] = o.cmd, row[TL_TERM_LOTS] = o.lots;
            row[TL_TERM_OPEN] = o.open, row[TL_TERM_SL] = o.sl, row[TL_TERM_TP] = o.tp;
            row[TL_TERM_OPEN_TIME] = o.openTime, row[TL_TERM_MAGIC] = o.magic, row[TL_TERM_FROM] = o.from;
        }
        return trReconcile(0, chart.stats.data(), chart.orderSymbols.data(), chart.orders.data(), settings.data(),
                           memory.data(), rows.data(), static_cast<int32_t>(held.size()), info, 1024);
    }

    // A failed outcome of row 0.
    int32_t reportFailed(int32_t error) { return report(0, false, 0, 0.0, 0.0, error); }

    void book(int32_t ticket, int32_t cmd, double lots, double open, double sl, int32_t cover) {
        const int32_t pos = insertIndexOfTck(0, chart.stats.data(), chart.orders.data(), ticket, 1);
        insertOrderAt(0, chart.stats.data(), chart.orderSymbols.data(), chart.orders.data(), pos, 0, cmd, ticket, lots,
                      open, 0.0, sl, 0.0, 0.0, kTime, roadtest::kMagic, ticket, lots);
        setOrderCoverIdx(0, chart.orders.data(), pos, cover);
        updateArrayIndexes(0, chart.stats.data(), chart.orders.data(), 0);
    }
    int32_t slot(int32_t ticket) const {
        return indexOfTck(0, chart.stats.data(), chart.orders.data(), ticket, 0, 1);
    }

    static constexpr int32_t kTime = 1568200000;
    static constexpr int32_t kMagic = roadtest::kMagic;
};

TEST_F(Reconcile, OrdersComeInAndLeaveAsTheTerminalHoldsThem) {
    book(1001, TL_OP_BUY, 0.10, 1.20000, 1.19000, -1);
    // #1001 closed at its stop; #1002 opened before a restart; #1003 has another
    // magic number and #1004 is pending: neither is the trader's.
    EXPECT_EQ(reconcile({{1002, TL_OP_SELL, 0.30, 1.21000, 1.22000, 0.0, kTime + 60, kMagic, 0},
                         {1003, TL_OP_BUY, 0.10, 1.20000, 0.0, 0.0, kTime, kMagic + 1, 0},
                         {1004, TL_OP_BUYLIMIT, 0.10, 1.19000, 0.0, 0.0, kTime, kMagic, 0}}),
              2);
    EXPECT_EQ(infoText(),
              "adopted SELL #1002: 0.30 lots at 1.21000, stop loss 1.22000, take profit 0.00000\n"
              "forgot BUY #1001: the terminal no longer holds it\n");
    ASSERT_EQ(getOrdersCountAll(0, chart.stats.data()), 1);
    EXPECT_EQ(getOrderTck(0, chart.orders.data(), 0), 1002);
    EXPECT_EQ(getOrderTckStart(0, chart.orders.data(), 0), 1002);
    EXPECT_DOUBLE_EQ(getOrderLotsStart(0, chart.orders.data(), 0), 0.30);
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), -1);
    EXPECT_EQ(getOrdersCount(0, chart.stats.data(), TL_OP_BUY), 0);
    EXPECT_DOUBLE_EQ(getOrdersLots(0, chart.stats.data(), TL_OP_SELL), 0.30);
    // Nothing more to do the second time.
    EXPECT_EQ(reconcile({{1002, TL_OP_SELL, 0.30, 1.21000, 1.22000, 0.0, kTime + 60, kMagic, 0}}), 0);
    EXPECT_EQ(infoText(), "");
}

TEST_F(Reconcile, TheRestOfAPartialCloseByHandKeepsTheOrdersState) {
    for (const int32_t from : {1001, 0, 4711}) {  // the terminal's comment, none, or one a server changed
        SCOPED_TRACE(from);
        initArrays(0, chart.stats.data());
        book(1001, TL_OP_BUY, 0.10, 1.20000, 0.0, 1);
        book(1002, TL_OP_BUY, 0.10, 1.20000, 0.0, -1);  // the same price, opened later
        setOrderOpenTime(0, chart.orders.data(), slot(1002), kTime + 3600);
        EXPECT_EQ(reconcile({{1002, TL_OP_BUY, 0.10, 1.20000, 0.0, 0.0, kTime + 3600, kMagic, 0},
                             {1005, TL_OP_BUY, 0.04, 1.20000, 0.0, 0.0, kTime, kMagic, from}}),
                  2);
        EXPECT_EQ(infoText(),
                  "adopted BUY #1005: 0.04 lots, the rest of #1001 (first ticket #1001, starting lots 0.10, level 1)\n");
        const int32_t rest = slot(1005);
        ASSERT_GE(rest, 0);
        EXPECT_EQ(slot(1001), -1);
        EXPECT_EQ(getOrderTckStart(0, chart.orders.data(), rest), 1001);
        EXPECT_DOUBLE_EQ(getOrderLotsStart(0, chart.orders.data(), rest), 0.10);
        EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), rest), 1);
        EXPECT_DOUBLE_EQ(getOrdersLots(0, chart.stats.data(), TL_OP_BUY), 0.14);
    }
}

TEST_F(Reconcile, StopsMovedByHandAreTakenAndNeverLoosened) {
    // A buy 308 points in profit whose stop the user tightened to 1.20400.
    settings[TL_TS_COVER_LEVELS] = 2;
    const double plan[2][TL_COVER_LEVEL] = {{100, 10, 0, 0}, {300, 150, 0, 0}};
    std::copy(&plan[0][0], &plan[0][0] + 2 * TL_COVER_LEVEL, settings.data() + TL_TS_COVER);
    book(1001, TL_OP_BUY, 0.20, 1.20162, 1.19500, 0);
    setOrderTP(0, chart.orders.data(), 0, 1.21900);
    EXPECT_EQ(reconcile({{1001, TL_OP_BUY, 0.20, 1.20162, 1.20400, 0.0, kTime, kMagic, 0}}), 2);
    EXPECT_EQ(infoText(),
              "BUY #1001: stop loss 1.20400 from the terminal, was 1.19500\n"
              "BUY #1001: take profit 0.00000 from the terminal, was 1.21900\n");
    EXPECT_DOUBLE_EQ(getOrderSL(0, chart.orders.data(), 0), 1.20400);
    EXPECT_EQ(getOrderTP(0, chart.orders.data(), 0), 0.0);
    // Level 1 would put the stop at 1.20312, below the user's: no modify.
    chart.quote(1.20470);
    ASSERT_EQ(tick(false), 0) << infoText();
}

TEST_F(Reconcile, AnUnclearOpenOpensNothingMoreUntilTheTerminalSaysWhetherItHappened) {
    for (const bool happened : {true, false}) {
        SCOPED_TRACE(happened);
        initArrays(0, chart.stats.data());
        trMemoryReset(memory.data(), TL_TRADER_MEMORY_INTS);
        ASSERT_EQ(tick(true), 1);
        ASSERT_EQ(row(0).kind, TL_ACTION_OPEN);
        EXPECT_EQ(reportFailed(128), TL_REPORT_FAILED);
        EXPECT_NE(infoText().find("BUY: the open may have happened; no BUY opens until the terminal's orders are "
                                  "reconciled"),
                  std::string::npos)
            << infoText();
        EXPECT_EQ(tick(false), 0);
        EXPECT_EQ(tick(true), 0);  // a new bar does not lift it either
        std::vector<TerminalOrder> held;
        if (happened) held.push_back({2001, TL_OP_BUY, 0.20, 1.20162, 1.19500, 1.21900, roadtest::kOpenTime, kMagic, 0});
        EXPECT_EQ(reconcile(held), happened ? 2 : 1);
        EXPECT_NE(infoText().find(happened ? "BUY: the unclear open happened; the bar's signals are spent"
                                           : "BUY: the unclear open does not show; the bar's signals are spent, so "
                                             "that it never opens twice"),
                  std::string::npos)
            << infoText();
        // Either way no second open from the signal; an order the server
        // opens later comes in as one opened by hand.
        EXPECT_EQ(tick(false), 0);
        EXPECT_EQ(getOrdersCountAll(0, chart.stats.data()), happened ? 1 : 0);
    }
}

TEST_F(Reconcile, AnOperationThatMayHaveBeenCarriedOutIsNotAskedForAgainOnTheBar) {
    settings[TL_TS_COVER_LEVELS] = 1;
    const double plan[TL_COVER_LEVEL] = {100, 10, 0, 0};
    std::copy(std::begin(plan), std::end(plan), settings.data() + TL_TS_COVER);
    book(1001, TL_OP_BUY, 0.20, 1.20162, 1.19500, -1);
    chart.quote(1.20290);  // 128 points of profit: the level moves the stop
    ASSERT_EQ(tick(false), 1);
    ASSERT_EQ(row(0).kind, TL_ACTION_MODIFY);
    EXPECT_EQ(reportFailed(128), TL_REPORT_FAILED);
    EXPECT_NE(infoText().find("may have been carried out: not asked for again on this bar"), std::string::npos)
        << infoText();
    EXPECT_EQ(tick(false), 0);
}

TEST_F(Reconcile, AFailureThatLeavesNoDoubtKeepsTheSignal) {
    ASSERT_EQ(tick(true), 1);
    EXPECT_EQ(reportFailed(138), TL_REPORT_FAILED);  // a requote: the request was refused
    EXPECT_EQ(tick(false), 1);
}

TEST_F(Reconcile, TerminalRowsNoTerminalHoldsAreRefused) {
    book(1001, TL_OP_BUY, 0.10, 1.20000, 0.0, -1);
    const std::vector<unsigned char> before(chart.orders);
    EXPECT_EQ(reconcile({{1001, TL_OP_BUY, std::nan(""), 1.2, 0.0, 0.0, kTime, kMagic, 0}}), -1);
    EXPECT_EQ(infoText(), "trReconcile: terminal row 0 TL_TERM_LOTS is nan: a number above 0 is needed\n");
    EXPECT_EQ(reconcile({{1001, TL_OP_BUY, 0.1, 1.2, 0.0, 0.0, kTime, kMagic, 0},
                         {1001, TL_OP_BUY, 0.1, 1.2, 0.0, 0.0, kTime, kMagic, 0}}),
              -1);
    EXPECT_EQ(infoText(), "trReconcile: terminal row 1 TL_TERM_TICKET is 1001: a ticket no other row holds is needed\n");
    EXPECT_EQ(reconcile({{0, TL_OP_BUY, 0.1, 1.2, 0.0, 0.0, kTime, kMagic, 0}}), -1);
    EXPECT_EQ(chart.orders, before);
    setOrdersCountAll(0, chart.stats.data(), 5000);
    EXPECT_EQ(reconcile({}), -1);
    EXPECT_EQ(infoText(), "trReconcile: book TL_STATS_COUNT_ALL is 5000: a count from 0 to 1000 is needed\n");
}

TEST_F(Reconcile, AnOrdersStateSurvivesARestartAsNumbers) {
    book(1005, TL_OP_BUY, 0.04, 1.20000, 0.0, 1);
    setOrderTckStart(0, chart.orders.data(), 0, 1001);
    setOrderLotsStart(0, chart.orders.data(), 0, 0.10);
    double state[TL_STATE_CELLS] = {};
    ASSERT_EQ(trOrderState(0, chart.stats.data(), chart.orders.data(), 1005, state, TL_STATE_CELLS), 1);
    EXPECT_EQ(state[TL_STATE_TICKET_START], 1001);
    EXPECT_DOUBLE_EQ(state[TL_STATE_LOTS_START], 0.10);
    EXPECT_EQ(state[TL_STATE_COVER_IDX], 1);
    EXPECT_EQ(trOrderState(0, chart.stats.data(), chart.orders.data(), 999, state, TL_STATE_CELLS), 0);
    EXPECT_EQ(trOrderState(0, chart.stats.data(), chart.orders.data(), 1005, state, TL_STATE_CELLS - 1), 0);

    // A restart: the book is empty, the order comes in as new, its state comes back.
    initArrays(0, chart.stats.data());
    ASSERT_EQ(reconcile({{1005, TL_OP_BUY, 0.04, 1.20000, 0.0, 0.0, kTime, kMagic, 0}}), 1);
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), -1);
    ASSERT_EQ(trOrderStateSet(0, chart.stats.data(), chart.orders.data(), 1005, state), 1);
    EXPECT_EQ(getOrderTckStart(0, chart.orders.data(), 0), 1001);
    EXPECT_DOUBLE_EQ(getOrderLotsStart(0, chart.orders.data(), 0), 0.10);
    EXPECT_DOUBLE_EQ(getOrdersLotsStart(0, chart.stats.data(), TL_OP_BUY), 0.10);
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), 1);

    // A state no order can have changes nothing.
    for (const auto& [cell, value] : {std::pair{TL_STATE_TICKET_START, 0.0}, std::pair{TL_STATE_LOTS_START, 0.01},
                                      std::pair{TL_STATE_COVER_IDX, 11.0}, std::pair{TL_STATE_COVER_IDX, 0.5}}) {
        double bad[TL_STATE_CELLS] = {1001, 0.10, 1};
        bad[cell] = value;
        EXPECT_EQ(trOrderStateSet(0, chart.stats.data(), chart.orders.data(), 1005, bad), 0);
    }
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), 1);
}

}  // namespace

namespace {

TEST(TraderLineRemoved, TheMemoryNamesTheSameLinesAfterARecordLeaves) {
    std::vector<int32_t> memory(TL_TRADER_MEMORY_INTS, 0);
    trMemoryReset(memory.data(), TL_TRADER_MEMORY_INTS);
    // A buy entry signal of line 3 and a sell close-stop-loss signal of line 7.
    memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_RECORD] = 3;
    memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_KIND] = TL_TR_BUY_START;
    memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_RECORD] = 7;
    memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_KIND] = TL_TR_SELL_CLOSE_SL;
    ASSERT_EQ(trLineRemoved(memory.data(), 5), 1);
    EXPECT_EQ(memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_RECORD], 3);
    EXPECT_EQ(memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_RECORD], 6);
    ASSERT_EQ(trLineRemoved(memory.data(), 3), 1);
    EXPECT_EQ(memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_RECORD], -1);
    EXPECT_EQ(memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON + TL_LAST_TREND_KIND], -1);
    EXPECT_EQ(memory[TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF + TL_LAST_TREND_RECORD], 5);
    const std::vector<int32_t> before = memory;
    EXPECT_EQ(trLineRemoved(memory.data(), -1), 0);
    EXPECT_EQ(trLineRemoved(memory.data(), TL_TR_RECORDS), 0);
    EXPECT_EQ(trLineRemoved(nullptr, 0), 0);
    EXPECT_EQ(memory, before);
}

}  // namespace
