// The failing broker: its plan as written, its dice, the rules checked on
// every tick, and what the trader makes of each fault on the small history
// of scenario.h (a buy opens at the open of bar 7, 1.1016, stop 1.0980,
// target 1.1090; bar 7 then runs to its low 1.1010, its high 1.1040 and
// closes at 1.1030).
#include <gtest/gtest.h>

#include <functional>

#include "replay/broker/fault_checks.h"
#include "replay/broker/fault_plan.h"
#include "replay/broker/scenario.h"

namespace {

using replay::Fault;
using replay::FaultPlan;
using replay::parseFaultPlan;
using replaytest::kStart;

TEST(FaultPlan, ReadsRatesBarsAndSwitches) {
    const FaultPlan plan = parseFaultPlan("requote=2%,timeout=0.5,timeout@120,timeout@7,restart@40,ecn,slippage=3,seed=9");
    EXPECT_DOUBLE_EQ(plan.rate(Fault::Requote), 0.02);
    EXPECT_DOUBLE_EQ(plan.rate(Fault::Timeout), 0.5);
    EXPECT_DOUBLE_EQ(plan.rate(Fault::Busy), 0.0);
    EXPECT_TRUE(plan.scheduled(Fault::Timeout, 7));
    EXPECT_TRUE(plan.scheduled(Fault::Timeout, 120));
    EXPECT_FALSE(plan.scheduled(Fault::Timeout, 8));
    EXPECT_TRUE(plan.scheduled(Fault::Restart, 40));
    EXPECT_TRUE(plan.ecn);
    EXPECT_EQ(plan.slippage, 3);
    EXPECT_EQ(plan.seed, 9u);

    // all= is every request's fault, none of the bar events.
    const FaultPlan all = parseFaultPlan("all=1%,");
    for (int kind = 0; kind < replay::kFaultKinds; ++kind) {
        EXPECT_DOUBLE_EQ(all.rates[static_cast<std::size_t>(kind)], kind < replay::kRequestFaults ? 0.01 : 0.0);
    }
    EXPECT_FALSE(all.seed);
}

TEST(FaultPlan, RefusesWhatDoesNotReadNamingTheItem) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "\"\": an empty item"},
        {"requote=2%,,busy=1%", "\"\": an empty item"},
        {"requot=1%", "unknown fault \"requot\" (faults: requote, offquotes,"},
        {"timeout=1.5", "\"timeout=1.5\": a rate from 0 to 1"},
        {"timeout=150%", "a rate from 0 to 1"},
        {"timeout=-0.1", "a rate from 0 to 1"},
        {"busy=often", "a rate from 0 to 1"},
        {"restart@-3", "\"restart@-3\": a bar of the replay"},
        {"restart@", "a bar of the replay"},
        {"seed=x", "the seed must be a whole number"},
        {"slippage=2000", "the slippage must be a whole number of points from 0 to 1000"},
        {"requote", "expected KIND=RATE, KIND@BAR, ecn, slippage=N or seed=N"},
    };
    for (const auto& [planText, message] : cases) {
        SCOPED_TRACE(planText);
        try {
            parseFaultPlan(planText);
            ADD_FAILURE() << "read";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(FaultDice, ASeedThrowsTheSameNumbersAndOthersOthers) {
    replay::FaultDice a(7), b(7), c(8);
    bool differ = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        differ = differ || x != c.uniform();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        EXPECT_LT(a.below(5), 5u);
        b.below(5);
        c.below(5);
    }
    EXPECT_TRUE(differ);
}

// The rules, each broken once by a short story of events.
replay::Action action(int32_t kind, int32_t cmd, int32_t ticket, double price, double stopLoss, int32_t record,
                      int32_t reason, int32_t coverLevel = -1) {
    return replay::Action{kind, cmd, ticket, 0.1, price, stopLoss, 0.0, record, 0, reason, coverLevel};
}

TEST(FaultChecks, EachRuleBreaksWithWhatAndWhen) {
    const replay::Action open = action(TL_ACTION_OPEN, TL_OP_BUY, 0, 1.1016, 1.0980, 0, TL_REASON_START);
    const replay::Action cover = action(TL_ACTION_CLOSE_PART, TL_OP_BUY, 1, 1.1040, 0.0, -1, TL_REASON_PROFIT_COVER, 0);
    const replay::Action partial = action(TL_ACTION_CLOSE_PART, TL_OP_BUY, 1, 1.1040, 0.0, 1, TL_REASON_PARTIAL_TP);
    const std::vector<std::pair<std::function<void(replay::FaultChecks&)>, const char*>> cases = {
        {[&](auto& checks) { for (int i = 0; i < 4; ++i) checks.request(kStart, 7, open); },
         "went out a fourth time on the bar"},
        {[&](auto& checks) { checks.opened(kStart, 7, open); checks.opened(kStart, 7, open); },
         "the signal of record 0 kind 0 opened a second buy order on the bar"},
        {[&](auto& checks) { checks.closedPart(kStart, 1, cover); checks.closedPart(kStart, 1, cover); },
         "order #1 (first ticket) was partly closed a second time by cover level 0"},
        {[&](auto& checks) { checks.closedPart(kStart, 1, partial); checks.closedPart(kStart, 1, partial); },
         "by the partial take-profit of record 1"},
        {[&](auto& checks) { checks.movedStop(kStart, 1, TL_OP_BUY, 1.1021, 1.1010); },
         "moved the stop loss of #1 from 1.10210 to 1.10100, against the order"},
        {[&](auto& checks) { checks.movedStop(kStart, 1, TL_OP_SELL, 1.1021, 0.0); }, "to 0.00000, against"},
        {[&](auto& checks) { checks.booked(kStart, 3, false); }, "order #3 is not in the book after reconciling"},
        {[&](auto& checks) { checks.closed(kStart, 12.0, 10012.0); checks.closed(kStart, 2.5, 10014.0); },
         "the balance 10014.00 is not the deposit plus every close, 10014.50"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        replay::FaultChecks checks(10000.0);
        cases[i].first(checks);
        ASSERT_EQ(checks.broken().size(), 1u);
        EXPECT_EQ(checks.broken()[0].rfind("2019.02.15 10:00: ", 0), 0u) << checks.broken()[0];
        EXPECT_NE(checks.broken()[0].find(cases[i].second), std::string::npos) << checks.broken()[0];
    }
}

TEST(FaultChecks, WhatATraderMayDoBreaksNothing) {
    replay::FaultChecks checks(10000.0);
    const replay::Action open = action(TL_ACTION_OPEN, TL_OP_BUY, 0, 1.1016, 1.0980, 0, TL_REASON_START);
    // Three tries a bar, the same on the next bar, and a new signal's open.
    for (int i = 0; i < 3; ++i) checks.request(kStart, 7, open);
    for (int i = 0; i < 3; ++i) checks.request(kStart, 8, open);
    checks.opened(kStart, 7, open);
    checks.opened(kStart, 8, open);
    // Partial closes at two levels, and of another order at the same level.
    checks.closedPart(kStart, 1, action(TL_ACTION_CLOSE_PART, TL_OP_BUY, 1, 1.104, 0, -1, TL_REASON_PROFIT_COVER, 0));
    checks.closedPart(kStart, 1, action(TL_ACTION_CLOSE_PART, TL_OP_BUY, 2, 1.106, 0, -1, TL_REASON_PROFIT_COVER, 1));
    checks.closedPart(kStart, 3, action(TL_ACTION_CLOSE_PART, TL_OP_BUY, 3, 1.104, 0, -1, TL_REASON_PROFIT_COVER, 0));
    checks.movedStop(kStart, 1, TL_OP_BUY, 1.0980, 1.1021);
    checks.movedStop(kStart, 2, TL_OP_SELL, 1.1100, 1.1050);
    checks.movedStop(kStart, 2, TL_OP_SELL, 0.0, 1.1050);
    checks.booked(kStart, 1, true);
    checks.closed(kStart, 12.0, 10012.0);
    checks.closed(kStart, -2.5, 10009.5);
    EXPECT_TRUE(checks.broken().empty()) << checks.broken()[0];
}

replay::FaultRun faults(const std::string& planText) { return replay::FaultRun{parseFaultPlan(planText), 1}; }

// A failed open that the server refused clearly comes again at a later tick
// of the bar (bar 7's low), once. One it may have carried out (a timeout, no
// connection) is settled by the reconciliation at once: it does not show,
// and the bar's signal is spent, so that a signal never opens twice.
TEST(SimulatorFaults, AFailedOpenComesAgainOnceUnlessItMayHaveHappened) {
    for (const char* planText : {"requote@7", "offquotes@7", "busy@7", "invalidstops@7", "timeout@7", "noconnection@7"}) {
        SCOPED_TRACE(planText);
        const bool unclear = std::string(planText) == "timeout@7" || std::string(planText) == "noconnection@7";
        replaytest::Scenario scenario;
        const replay::FaultRun run = faults(planText);
        const replay::ReplayResult result = scenario.replay(false, &run);
        const std::vector<replay::TradeRow> rows = result.rows.vector();
        EXPECT_TRUE(result.broken.empty()) << result.broken[0];
        if (unclear) {
            EXPECT_EQ(rows.size(), 0u);
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].ticket, 1);
        EXPECT_DOUBLE_EQ(rows[0].openPrice, 1.1010);
    }
}

// A timeout after the server opened the order: the trader opens nothing on
// the side until the next tick's reconciliation brings the order in, and
// then manages it as its own (it closes at its target on bar 8).
TEST(SimulatorFaults, AnOpenThatTimedOutButHappenedIsAdoptedAndNotOpenedAgain) {
    replaytest::Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.1025, 1.1080);
    const replay::FaultRun run = faults("timeout-applied@7");
    const replay::ReplayResult result = scenario.replay(true, &run);
    const std::vector<replay::TradeRow> rows = result.rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ticket, 1);
    EXPECT_EQ(rows[0].reason, "takeProfit");
    EXPECT_NE(scenario.journal.find("adopted BUY #1"), std::string::npos) << scenario.journal;
    EXPECT_TRUE(result.broken.empty()) << result.broken[0];
}

// The profit-cover plan closes half at bar 7's high (24 points) and moves
// the stop to 1.1021; bar 8 reaches 29 points, the same level again, and
// the plan must not close a second half whatever became of the order's
// state: the rest under a new ticket whose comment names none, the
// Expert Advisor initialised again, the terminal restarted.
TEST(SimulatorFaults, ALevelClosesOnceWhateverBecomesOfTheOrdersState) {
    for (const char* planText : {"", "comment@7", "reinit@8", "restart@8"}) {
        SCOPED_TRACE(planText);
        replaytest::Scenario scenario;
        scenario.set("cover", "20:5:0:50");
        scenario.bar(1.1030, 1.1045, 1.1025, 1.1040);
        const replay::FaultRun run = faults(*planText ? planText : "requote=0");
        const replay::ReplayResult result = scenario.replay(false, &run);
        const std::vector<replay::TradeRow> rows = result.rows.vector();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].reason, "profitCover");
        EXPECT_DOUBLE_EQ(rows[0].lots, 0.05);
        EXPECT_EQ(rows[1].reason, "endOfData");
        EXPECT_DOUBLE_EQ(rows[1].lots, 0.05);
        EXPECT_EQ(rows[1].ticket, std::string(planText) == "comment@7" ? 2 : 1);
        EXPECT_DOUBLE_EQ(rows[1].lotsStart, 0.1);
        EXPECT_TRUE(result.broken.empty()) << result.broken[0];
    }
}

// A modify answered with error 1 counts as done: the moved stop (1.1021)
// closes the order on bar 8, and the modify is not asked for again.
TEST(SimulatorFaults, AModifyAnsweredNoResultCountsAsDone) {
    replaytest::Scenario scenario;
    scenario.set("cover", "20:5:0:0");
    scenario.bar(1.1030, 1.1035, 1.1015, 1.1020);
    const replay::FaultRun run = faults("unchanged@7");
    const replay::ReplayResult result = scenario.replay(true, &run);
    const std::vector<replay::TradeRow> rows = result.rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "stopLoss");
    EXPECT_DOUBLE_EQ(rows[0].closePrice, 1.1021);
    EXPECT_NE(scenario.journal.find("(error 1)"), std::string::npos);
    // The one modify's row and its outcome.
    std::size_t said = 0;
    for (std::size_t at = scenario.journal.find("modify BUY #1"); at != std::string::npos;
         at = scenario.journal.find("modify BUY #1", at + 1)) {
        ++said;
    }
    EXPECT_EQ(said, 2u) << scenario.journal;
    EXPECT_TRUE(result.broken.empty()) << result.broken[0];
}

// An ECN broker opens without stops; the replay sets them by a modify at
// once, so the order still closes at its target.
TEST(SimulatorFaults, AnEcnBrokersStopsFollowTheOpenInAModify) {
    replaytest::Scenario scenario;
    scenario.bar(1.1030, 1.1095, 1.1025, 1.1080);
    const replay::FaultRun run = faults("ecn");
    const replay::ReplayResult result = scenario.replay(false, &run);
    const std::vector<replay::OrderEvent> events = result.events.vector();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "open");
    EXPECT_DOUBLE_EQ(events[0].stopLoss, 0.0);
    EXPECT_EQ(events[1].kind, "modify");
    EXPECT_EQ(events[1].reason, "stopsAfterOpen");
    EXPECT_DOUBLE_EQ(events[1].stopLoss, 1.0980);
    EXPECT_DOUBLE_EQ(events[1].takeProfit, 1.1090);
    const std::vector<replay::TradeRow> rows = result.rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "takeProfit");
}

// The user's hands: an order closed by hand is gone from the book at once,
// and fills land within the slippage of the asked price.
TEST(SimulatorFaults, HandClosesAndSlippedFills) {
    replaytest::Scenario closedByHand;
    closedByHand.bar(1.1030, 1.1035, 1.1025, 1.1030);
    const replay::FaultRun hand = faults("handclose@8");
    const std::vector<replay::TradeRow> rows = closedByHand.replay(false, &hand).rows.vector();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reason, "byHand");
    EXPECT_DOUBLE_EQ(rows[0].closePrice, 1.1030);
    EXPECT_EQ(rows[0].closeBar, 8u);

    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        replaytest::Scenario scenario;
        const replay::FaultRun run{parseFaultPlan("slippage=3"), seed};
        const replay::ReplayResult result = scenario.replay(false, &run);
        const std::vector<replay::TradeRow> slipped = result.rows.vector();
        ASSERT_EQ(slipped.size(), 1u);
        EXPECT_NEAR(slipped[0].openPrice, 1.1016, 0.00031);
        EXPECT_TRUE(result.broken.empty()) << result.broken[0];
    }
}

}  // namespace
