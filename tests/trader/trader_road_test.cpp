// The trader on the road of one bar: a start line opens, a requote brings the
// open again, a partial take-profit and a profit stop-loss act once, and a
// failed outcome changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "trader/trader_road.h"
#include "tradelib.h"

namespace {

using tradertest::Action;
using tradertest::TraderRoad;

TEST_F(TraderRoad, StartLineOpensWithTheLinesLevelsAndARequoteBringsTheOpenAgain) {
    ASSERT_EQ(tick(true), 1);
    Action open = row(0);
    EXPECT_EQ(open.kind, TL_ACTION_OPEN);
    EXPECT_EQ(open.cmd, TL_OP_BUY);
    EXPECT_DOUBLE_EQ(open.lots, roadtest::kLots);
    EXPECT_DOUBLE_EQ(open.price, roadtest::kOpen);
    EXPECT_DOUBLE_EQ(open.sl, roadtest::kSL);
    EXPECT_DOUBLE_EQ(open.tp, roadtest::kTP);
    EXPECT_EQ(open.record, 0);
    EXPECT_EQ(open.trendKind, TL_TR_BUY_START);
    EXPECT_EQ(open.reason, TL_REASON_START);
    EXPECT_EQ(open.consume, 0);
    EXPECT_NE(infoText().find("open BUY 0.20 lots at 1.20162"), std::string::npos) << infoText();
    EXPECT_NE(std::string(intBufferToString(debug)).find("_TR_aLastTrend SET: 0. (L1)"), std::string::npos);

    // A requote: nothing booked, and the next tick of the bar asks again at its own price.
    const std::vector<unsigned char> before = bookBytes();
    EXPECT_EQ(report(0, false, 0, 0.0, 0.0, 138), TL_REPORT_FAILED);
    EXPECT_EQ(bookBytes(), before);
    EXPECT_NE(infoText().find("failed, error 138"), std::string::npos) << infoText();
    chart.quote(1.20155);
    ASSERT_EQ(tick(false), 1);
    open = row(0);
    EXPECT_EQ(open.kind, TL_ACTION_OPEN);
    EXPECT_DOUBLE_EQ(open.price, 1.20167);

    EXPECT_EQ(report(0, true, roadtest::kTicket, 1.20168, 0.0), TL_REPORT_DONE);
    EXPECT_EQ(getOrdersCount(0, chart.stats.data(), TL_OP_BUY), 1);
    EXPECT_EQ(getOrderTck(0, chart.orders.data(), 0), roadtest::kTicket);
    EXPECT_DOUBLE_EQ(getOrderOpen(0, chart.orders.data(), 0), 1.20168);
    EXPECT_DOUBLE_EQ(getOrderLots(0, chart.orders.data(), 0), roadtest::kLots);
    EXPECT_EQ(getOrderMagic(0, chart.orders.data(), 0), roadtest::kMagic);
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), -1);
    // The signal is spent: no second order from the same bar.
    EXPECT_EQ(tick(false), 0);
}

TEST_F(TraderRoad, AnOperationThatFailsThreeTimesOnABarWaitsForTheNextBar) {
    ASSERT_EQ(tick(true), 1);
    for (int32_t attempt = 1; attempt <= TL_TRADER_RETRIES_MAX; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(row(0).kind, TL_ACTION_OPEN);
        EXPECT_EQ(report(0, false, 0, 0.0, 0.0, 130), TL_REPORT_FAILED);
        const bool last = attempt == TL_TRADER_RETRIES_MAX;
        EXPECT_EQ(infoText().find("failed 3 times on this bar: asked for again on the next bar") != std::string::npos,
                  last)
            << infoText();
        ASSERT_EQ(tick(false), last ? 0 : 1);
    }
    // The next bar counts afresh.
    std::vector<filtertest::BarRecord> later = roadtest::hourlyBars();
    later.push_back(filtertest::BarRecord{later.back().time + 3600, 1.20162, 1.20150, 1.20170, 1.20165, 100.0});
    bars = filtertest::BarBlock(later);
    tick(true);
    EXPECT_EQ(memory[TL_TRADER_RETRY_BAR], static_cast<int32_t>(later.back().time));
    for (int32_t i = TL_TRADER_RETRIES; i < TL_TRADER_MEMORY_INTS; ++i) EXPECT_EQ(memory[static_cast<std::size_t>(i)], 0);
}

TEST_F(TraderRoad, ATakeProfitLineThatClosesAShareIsNotTheOrdersTakeProfit) {
    // Without L3's take profit, L2's "buyTP 20, 50" is the only one: it closes half, and the rest stays open.
    delTRCmd(chart.lines.data(), 2, TL_TR_BUY_TP);
    ASSERT_EQ(tick(true), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_OPEN);
    EXPECT_EQ(row(0).tp, 0.0);
    EXPECT_DOUBLE_EQ(row(0).sl, roadtest::kSL);
}

TEST_F(TraderRoad, PartialTakeProfitAndProfitStopLossActOnceAndOnlyWhenDone) {
    ASSERT_EQ(tick(true), 1);
    ASSERT_EQ(report(0, true, roadtest::kTicket, roadtest::kOpen, 0.0), TL_REPORT_DONE);

    chart.quote(roadtest::kBidShortOfTP);
    EXPECT_EQ(tick(false), 0);

    chart.quote(roadtest::kBidAtTP);
    ASSERT_EQ(tick(false), 2);
    const Action modify = row(0);
    EXPECT_EQ(modify.kind, TL_ACTION_MODIFY);
    EXPECT_EQ(modify.ticket, roadtest::kTicket);
    EXPECT_DOUBLE_EQ(modify.sl, 1.20400);  // 600 points below L2 at 1.2100
    EXPECT_DOUBLE_EQ(modify.tp, roadtest::kTP);
    EXPECT_EQ(modify.record, 1);
    EXPECT_EQ(modify.trendKind, TL_TR_BUY_PROFIT_SL);
    EXPECT_EQ(modify.reason, TL_REASON_PROFIT_SL);
    EXPECT_EQ(modify.consume, 1);
    const Action part = row(1);
    EXPECT_EQ(part.kind, TL_ACTION_CLOSE_PART);
    EXPECT_DOUBLE_EQ(part.lots, 0.10);  // half of the starting lots
    EXPECT_DOUBLE_EQ(part.price, roadtest::kBidAtTP);
    EXPECT_EQ(part.record, 1);
    EXPECT_EQ(part.trendKind, TL_TR_BUY_TP);
    EXPECT_EQ(part.reason, TL_REASON_PARTIAL_TP);

    // The move is done: the profit stop-loss leaves L2's description, the take-profit stays.
    ASSERT_EQ(report(0, true, 0, 0.0, 0.0), TL_REPORT_DONE_TEXT);
    storeDescription(1);
    EXPECT_EQ(intBufferToString(textOut), std::string("buyTP 20, 50"));
    EXPECT_EQ(isTRCmd(getTRCmds(chart.lines.data(), 1), TL_TR_BUY_PROFIT_SL), 0);
    EXPECT_DOUBLE_EQ(getOrderSL(0, chart.orders.data(), 0), 1.20400);

    // The partial close fails: the book and the line stay, and it comes again.
    const std::vector<unsigned char> before = bookBytes();
    const std::vector<double> table(chart.lines);
    EXPECT_EQ(report(1, false, 0, 0.0, 0.0, 146), TL_REPORT_FAILED);
    EXPECT_EQ(bookBytes(), before);
    EXPECT_EQ(chart.lines, table);
    ASSERT_EQ(tick(false), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_CLOSE_PART);
    EXPECT_EQ(row(0).reason, TL_REASON_PARTIAL_TP);

    // Done under a new ticket: the rest keeps the first ticket and the starting lots.
    ASSERT_EQ(report(0, true, 1002, roadtest::kBidAtTP, 0.10), TL_REPORT_DONE_TEXT);
    storeDescription(1);
    EXPECT_EQ(isTRCmd(getTRCmds(chart.lines.data(), 1), TL_TR_BUY_TP), 0);
    EXPECT_EQ(getOrdersCountAll(0, chart.stats.data()), 1);
    EXPECT_EQ(getOrderTck(0, chart.orders.data(), 0), 1002);
    EXPECT_EQ(getOrderTckStart(0, chart.orders.data(), 0), roadtest::kTicket);
    EXPECT_DOUBLE_EQ(getOrderLots(0, chart.orders.data(), 0), 0.10);
    EXPECT_DOUBLE_EQ(getOrderLotsStart(0, chart.orders.data(), 0), roadtest::kLots);
    EXPECT_DOUBLE_EQ(getOrderSL(0, chart.orders.data(), 0), 1.20400);
    EXPECT_DOUBLE_EQ(getOrdersLots(0, chart.stats.data(), TL_OP_BUY), 0.10);
    EXPECT_EQ(tick(false), 0);
}

TEST_F(TraderRoad, BrokerClosesLeaveTheBookThroughForget) {
    ASSERT_EQ(tick(true), 1);
    ASSERT_EQ(report(0, true, roadtest::kTicket, roadtest::kOpen, 0.0), TL_REPORT_DONE);
    EXPECT_EQ(trForget(0, chart.stats.data(), chart.orderSymbols.data(), chart.orders.data(), 999), 0);
    EXPECT_EQ(trForget(0, chart.stats.data(), chart.orderSymbols.data(), chart.orders.data(), roadtest::kTicket), 1);
    EXPECT_EQ(getOrdersCountAll(0, chart.stats.data()), 0);
    EXPECT_EQ(getOrdersCount(0, chart.stats.data(), TL_OP_BUY), 0);
}

TEST_F(TraderRoad, ProfitCoverMovesTheStopAndClosesItsShareRecordingTheLevel) {
    settings[TL_TS_COVER_LEVELS] = 2;
    const double plan[2][TL_COVER_LEVEL] = {{100, 10, 0, 0}, {300, 150, 0, 50}};
    std::memcpy(settings.data() + TL_TS_COVER, plan, sizeof plan);
    ASSERT_EQ(tick(true), 1);
    ASSERT_EQ(report(0, true, roadtest::kTicket, roadtest::kOpen, 0.0), TL_REPORT_DONE);

    chart.quote(1.20290);  // 128 points of profit: level 0 only
    ASSERT_EQ(tick(false), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_MODIFY);
    EXPECT_EQ(row(0).reason, TL_REASON_PROFIT_COVER);
    EXPECT_DOUBLE_EQ(row(0).sl, 1.20172);
    EXPECT_EQ(row(0).coverLevel, 0);
    // The terminal answers with error 1 when the order holds these levels already.
    ASSERT_EQ(report(0, false, 0, 0.0, 0.0, 1), TL_REPORT_DONE);
    EXPECT_NE(infoText().find("done: the order holds these levels already (error 1)"), std::string::npos) << infoText();
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), 0);
    EXPECT_DOUBLE_EQ(getOrderSL(0, chart.orders.data(), 0), 1.20172);
    EXPECT_EQ(tick(false), 0);

    // 308 points: level 1 moves the stop first; a failed move comes again, and
    // only once it is done does the plan close its half, recording the level.
    chart.quote(1.20470);
    ASSERT_EQ(tick(false), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_MODIFY);
    EXPECT_DOUBLE_EQ(row(0).sl, 1.20312);
    EXPECT_EQ(row(0).coverLevel, -1);
    ASSERT_EQ(report(0, false, 0, 0.0, 0.0, 130), TL_REPORT_FAILED);
    ASSERT_EQ(tick(false), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_MODIFY);
    ASSERT_EQ(report(0, true, 0, 0.0, 0.0), TL_REPORT_DONE);
    ASSERT_EQ(tick(false), 1);
    EXPECT_EQ(row(0).kind, TL_ACTION_CLOSE_PART);
    EXPECT_EQ(row(0).reason, TL_REASON_PROFIT_COVER);
    EXPECT_DOUBLE_EQ(row(0).lots, 0.10);
    EXPECT_EQ(row(0).coverLevel, 1);
    ASSERT_EQ(report(0, true, 0, 1.20470, 0.10), TL_REPORT_DONE);
    EXPECT_EQ(getOrderCoverIdx(0, chart.orders.data(), 0), 1);
    EXPECT_DOUBLE_EQ(getOrderSL(0, chart.orders.data(), 0), 1.20312);
    EXPECT_DOUBLE_EQ(getOrderLots(0, chart.orders.data(), 0), 0.10);
    EXPECT_EQ(tick(false), 0);
}

TEST_F(TraderRoad, OutcomesThatDoNotFitTheBookAreRefusedAndChangeNothing) {
    ASSERT_EQ(tick(true), 1);
    const std::vector<double> opened(actions);
    const std::vector<unsigned char> before = bookBytes();
    struct Case {
        const char* what;
        int32_t rowIndex;
        int32_t cell;
        double value;
        int32_t ticket;
        const char* text;
    };
    const Case cases[] = {
        {"a row past the array", TL_ACT_ROWS, -1, 0, 1, "trReport: the row is not one of the action array's\n"},
        {"a negative row", -1, -1, 0, 1, "trReport: the row is not one of the action array's\n"},
        {"an unknown kind", 0, TL_ACT_KIND, 9, 1, "trReport: the row holds no action of the trader\n"},
        {"a pending command", 0, TL_ACT_CMD, TL_OP_BUYSTOP, 1, "trReport: the row holds no action of the trader\n"},
        {"lots not a number", 0, TL_ACT_LOTS, std::nan(""), 1, "trReport: the row holds no action of the trader\n"},
        {"an open without its ticket", 0, -1, 0, 0, "an open needs the new order's ticket"},
        {"a modify of an order not booked", 0, TL_ACT_KIND, TL_ACTION_MODIFY, 1, "its order is not in the book"},
    };
    for (const Case& c : cases) {
        actions = opened;
        if (c.cell >= 0) actions[static_cast<std::size_t>(c.cell)] = c.value;
        EXPECT_EQ(report(c.rowIndex, true, c.ticket, 1.2, 0.1), TL_REPORT_REFUSED) << c.what;
        EXPECT_NE(infoText().find(c.text), std::string::npos) << c.what << ": " << infoText();
        EXPECT_EQ(bookBytes(), before) << c.what;
    }
    actions = opened;
    ASSERT_EQ(report(0, true, roadtest::kTicket, roadtest::kOpen, 0.0), TL_REPORT_DONE);
    EXPECT_EQ(report(0, true, roadtest::kTicket, roadtest::kOpen, 0.0), TL_REPORT_REFUSED);
    EXPECT_NE(infoText().find("that ticket is booked already"), std::string::npos) << infoText();
    EXPECT_EQ(getOrdersCountAll(0, chart.stats.data()), 1);
}

}  // namespace
