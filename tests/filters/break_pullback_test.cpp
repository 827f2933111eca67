/*
 * Drives _TR_filterTrendClose through the fixture and compares the return value, the last-signal
 * pairs and the two texts with literal expectations. A call first settles its window and checks
 * the bar count, then resets the pair of a BUY or SELL command, and then visits the lines until
 * one signals or fails. That order shows in the results: an error before the reset leaves the 7s
 * in the pair, a later one leaves -1s. The texts start afresh on each call, so a check after
 * several calls sees only the output of the last.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"

namespace {

using namespace filtertest;

// One horizontal line L1 at kLine with a distance of 10 points; W = 6.
struct CloseCase {
    const char* what;
    int32_t kind;
    // Distance of the far limit from the line in points, 0 for no limit. It takes effect for the
    // start kind, whereas an addition ignores it.
    double second;
    std::vector<Bar> bars;  // by shift
    int32_t result;
    // The buy side's line index and kind, then the sell side's. After a BUY call, -1, -1 means
    // that no line signalled, and the trailing 7, 7 shows that the sell pair was not touched.
    std::vector<int32_t> pairs;
    std::string debug;
    std::string info;
};

// The first of the two debug messages of a signal on L1: the pair is reported as set before the
// break itself is described.
const std::string kSetL1 = " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 0. (L1) BUY      buyStart\n";

// For a buy start the level is +10 points, 1.20100. In the first row bar 1 closes at +12, 2 points
// past it, hence dClose0=0.00020, and bar 2, from -10 to -5, is the start bar. With a limit of 30,
// bar 1 at +35 yields only the info text, while +20 after bar 2's close at +40 signals with
// dClose0=0.00100.
TEST(BreakAndPullback, DecidesEachLineStepByStep) {
    // Without a pullback, the break window of 3 lets the start bar lie at shifts 2 to 4, so one at
    // shift 5 is out of range. The pullback window of 2 lets bars 2 and 3 close beyond the limit;
    // a third such close, at bar 4, ends the search.
    const std::vector<CloseCase> cases = {
        {"bar 1 closes through the level after a bar wholly below the line",
         kBuyStart, 0, {{0, 0}, {0, 12}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}}, 1, {0, kBuyStart, 7, 7},
         kSetL1 + " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100  |  "
                  "breakStart=bar[2] | pullback=bar[0]  |  open=1.19900 | dClose0=0.00020\n",
         ""},
        {"a close exactly at the level is inside the zone: the break was complete before bar 1",
         kBuyStart, 0, {{0, 0}, {0, 12}, {8, 10}, {-10, -5}, {0, 0}, {0, 0}}, 0, {-1, -1, 7, 7},
         " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100\n"
         "bar[3] already fulfilled the requirements -- no signal will be triggered!\n",
         ""},
        {"a bar between the line and the level, or one touching the line, is stepped over",
         kBuyStart, 0, {{0, 0}, {0, 12}, {3, 5}, {-10, 0}, {-8, -2}, {0, 0}}, 1, {0, kBuyStart, 7, 7},
         kSetL1 + " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100  |  "
                  "breakStart=bar[4] | pullback=bar[0]  |  open=1.19920 | dClose0=0.00020\n",
         ""},
        {"bar 1 short of the level", kBuyStart, 0, {{0, 0}, {0, 9}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}}, 0,
         {-1, -1, 7, 7}, "", ""},
        {"no start bar within the break window",
         kBuyStart, 0, {{0, 0}, {0, 12}, {3, 5}, {3, 5}, {3, 5}, {-10, -5}}, 0, {-1, -1, 7, 7},
         " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100\n"
         "bar[5]: break out of range -- no signal will be triggered!\n",
         ""},
        {"two-sided: bar 1 beyond the limit waits for a pullback",
         kBuyStart, 30, {{0, 0}, {0, 35}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}}, 0, {-1, -1, 7, 7}, "",
         "L1 break beyound limit! Waiting for a pullback during the next 2 bars.\n"},
        {"two-sided: an overshoot beyond the limit, pulled back from",
         kBuyStart, 30, {{0, 0}, {0, 20}, {35, 40}, {-10, -5}, {0, 0}, {0, 0}}, 1, {0, kBuyStart, 7, 7},
         kSetL1 + " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100  |  "
                  "breakStart=bar[3] | pullback=bar[2]  |  open=1.19900 | dClose0=0.00100\n",
         ""},
        {"two-sided: beyond the limit for longer than the pullback window",
         kBuyStart, 30, {{0, 0}, {0, 20}, {35, 35}, {35, 35}, {35, 35}, {-10, -5}}, 0, {-1, -1, 7, 7},
         " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100\n"
         "bar[4]: pullback out of range -- no signal will be triggered!\n",
         ""},
        {"an addition has no limit whatever its second value",
         kBuyAdd, 30, {{0, 0}, {0, 35}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}}, 1, {0, kBuyAdd, 7, 7},
         " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 0. (L1) BUY      buyAdd\n"
         " --- debug: _TR_filterTrendClose(): BUY      buyAdd  |  trendline=L1 at 1.20100  |  "
         "breakStart=bar[2] | pullback=bar[0]  |  open=1.19900 | dClose0=0.00250\n",
         ""},
        {"a stop-loss on close breaks against the position; the start bar's open is not tested",
         kBuyCloseSL, 30, {{0, 0}, {0, -12}, {-20, -5}, {0, 0}, {0, 0}, {0, 0}}, 1, {0, kBuyCloseSL, 7, 7},
         " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 0. (L1) BUY      buyCloseSL\n"
         " --- debug: _TR_filterTrendClose(): BUY      buyCloseSL  |  trendline=L1 at 1.19900  |  "
         "breakStart=bar[2] | pullback=bar[0]  |  open=1.19800 | dClose0=0.00020\n",
         ""},
        {"a stop-loss on close broken before bar 1 is dropped without a message",
         kBuyCloseSL, 0, {{0, 0}, {0, -12}, {0, -12}, {-20, -5}, {0, 0}, {0, 0}}, 0, {-1, -1, 7, 7}, "", ""},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        FilterCaller caller;
        caller.line(0, c.kind, 10, c.second);
        EXPECT_EQ(caller.close(barsByShift(c.bars), TL_OP_BUY, c.kind), c.result);
        EXPECT_EQ(caller.pairs(), c.pairs);
        EXPECT_EQ(caller.debug.text(), c.debug);
        EXPECT_EQ(caller.info.text(), c.info);
        EXPECT_TRUE(caller.debug.guardIntact() && caller.info.guardIntact());
    }
}

// Both lines have the same price and distance and either would signal, so the reported index
// reveals the scan order: the sell side starts at the highest index and stops at the first signal.
TEST(BreakAndPullback, SellSideMirrorsTheLevelsAndScansFromTheTop) {
    FilterCaller caller;
    caller.count = 2;
    caller.line(0, kSellStart, 10);
    caller.line(1, kSellStart, 10);
    // The level is now at -10. Bar 1 closes 2 points past it at -12, and dClose0 is still reported
    // as positive.
    const BarBlock bars = barsByShift({{0, 0}, {0, -12}, {10, 5}, {0, 0}, {0, 0}, {0, 0}});
    EXPECT_EQ(caller.close(bars, TL_OP_SELL, kSellStart), 1);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 1, kSellStart}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 1. (L2) SELL     sellStart\n"
              " --- debug: _TR_filterTrendClose(): SELL     sellStart  |  trendline=L2 at 1.19900  |  "
              "breakStart=bar[2] | pullback=bar[0]  |  open=1.20100 | dClose0=0.00020\n");

    // The buy side tries the lower index first.
    FilterCaller buy;
    buy.count = 2;
    buy.line(0, kBuyStart, 10);
    buy.line(1, kBuyStart, 10);
    EXPECT_EQ(buy.close(barsByShift({{0, 0}, {0, 12}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}}), TL_OP_BUY, kBuyStart), 1);
    EXPECT_EQ(buy.pairs(), (std::vector<int32_t>{0, kBuyStart, 7, 7}));
}

TEST(BreakAndPullback, ALineAlreadyFulfilledDoesNotKeepALaterLineFromSignalling) {
    FilterCaller caller;
    caller.count = 3;
    caller.line(0, kBuyStart, 10);
    caller.line(1, kBuyTP, 10);  // another command: stepped over silently
    caller.line(2, kBuyStart, 0, 0, 11);  // line and level at +11
    // For L1, bar 2's close at +10 has already reached the level, so bar 1 comes too late. For L3
    // at +11 the same bar is still short of the level, so it starts the break, and bar 1 at +12
    // completes it by 1 point, 0.00010.
    const BarBlock bars = barsByShift({{0, 0}, {0, 12}, {8, 10}, {-10, -5}, {0, 0}, {0, 0}});
    EXPECT_EQ(caller.close(bars, TL_OP_BUY, kBuyStart), 1);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{2, kBuyStart, 7, 7}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L1 at 1.20100\n"
              "bar[3] already fulfilled the requirements -- no signal will be triggered!\n"
              " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: 2. (L3) BUY      buyStart\n"
              " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=L3 at 1.20110  |  "
              "breakStart=bar[2] | pullback=bar[0]  |  open=1.20080 | dClose0=0.00010\n");
}

// The full window is break bars plus pullback bars plus 1, here 3 + 2 + 1 = 6. A search end
// replaces it with searchEnd + 1 where that is smaller: 2 gives 3 and 1 gives 2, while 5 gives 6
// and changes nothing. The bar count needed is the resulting window.
TEST(BreakAndPullback, SearchEndNarrowsTheWindowAndTheBarCountFollows) {
    FilterCaller caller;
    caller.line(0, kBuyStart, 10);
    // Three bars are enough for a window of 3; only bar 2 is searched.
    EXPECT_EQ(caller.close(barsByShift({{0, 0}, {0, 12}, {3, 5}}), TL_OP_BUY, kBuyStart, 2), 0);
    EXPECT_EQ(caller.debug.text(), " --- debug: _TR_filterTrendClose(): BUY      buyStart search end override: 3\n");
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{-1, -1, 7, 7}));

    // A search end that would not narrow the window is ignored silently.
    const BarBlock six = barsByShift({{0, 0}, {0, 12}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}});
    for (int32_t searchEnd : {5, 9}) {
        EXPECT_EQ(caller.close(six, TL_OP_BUY, kBuyStart, searchEnd), 1) << searchEnd;
        EXPECT_EQ(caller.debug.text().find("override"), std::string::npos);
    }
    // searchEnd 1: no bar is searched, no signal.
    EXPECT_EQ(caller.close(six, TL_OP_BUY, kBuyStart, 1), 0);
    EXPECT_EQ(caller.debug.text(), " --- debug: _TR_filterTrendClose(): BUY      buyStart search end override: 2\n");
}

TEST(BreakAndPullback, TooFewBarsIsAnErrorThatLeavesThePairs) {
    FilterCaller caller;
    caller.line(0, kBuyStart, 10);
    EXPECT_EQ(caller.close(barsByShift({{0, 0}, {0, 12}, {-10, -5}, {0, 0}, {0, 0}}), TL_OP_BUY, kBuyStart), -1);
    EXPECT_EQ(caller.debug.text(), " --- debug: _TR_filterTrendClose(): Bar count too low! Expected at least: 6\n");
    EXPECT_EQ(caller.info.text(), "");
    // The count is checked before the pair is reset, so a signal stored by an earlier call
    // survives this error.
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));

    // With an override, the message follows it.
    EXPECT_EQ(caller.close(barsByShift({{0, 0}, {0, 12}}), TL_OP_BUY, kBuyStart, 3), -1);
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendClose(): BUY      buyStart search end override: 4\n"
              " --- debug: _TR_filterTrendClose(): Bar count too low! Expected at least: 4\n");
}

TEST(BreakAndPullback, ALineWithoutALevelEndsTheScanWithAnError) {
    const BarBlock bars = barsByShift({{0, 0}, {0, 35}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}});
    // A record of type 0 prices at 0; with a distance of 0 its level is 0.
    FilterCaller caller;
    // Only the command is set and no price, so the level works out as 0 + 0 and the call has to
    // stop there instead of comparing bars with it.
    caller.command(0, kBuyStart, 0.0);
    caller.setName(0, "L1");
    EXPECT_EQ(caller.close(bars, TL_OP_BUY, kBuyStart), -1);
    EXPECT_EQ(caller.debug.text(),
              "ERROR: _TR_filterTrendClose(): invalid cmdPrice/cmdLimit value: L1 = 0.00000/0.00000\n");
    // The pair was already reset when the scan began, so unlike the bar count error this one does
    // clear an earlier signal.
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{-1, -1, 7, 7}));

    // A trend line without a price at shift 1. The info text already written
    // for an earlier line stays, and the later line that would signal is not
    // examined.
    FilterCaller lines;
    lines.count = 3;
    // Bar 1 closes at +35, beyond the limit of 30, so L1 gives an info text but no signal and the
    // scan goes on to L2.
    lines.line(0, kBuyStart, 10, 30);
    setTRProperties(lines.table.data(), 1, 2, 0.0, kLine, 0.0, kLine);
    // Only shift 0 gets a price; the price at shift 1, where the break is judged, stays 0.
    setTRPrice(lines.table.data(), 1, 0, kLine);
    lines.command(1, kBuyStart, 0.0);
    lines.setName(1, "L2");
    lines.line(2, kBuyStart, 10);
    EXPECT_EQ(lines.close(bars, TL_OP_BUY, kBuyStart), -1);
    EXPECT_EQ(lines.info.text(), "L1 break beyound limit! Waiting for a pullback during the next 2 bars.\n");
    EXPECT_EQ(lines.debug.text(),
              "ERROR: _TR_filterTrendClose(): invalid cmdPrice/cmdLimit value: L2 = 0.00000/0.00000\n");
    EXPECT_EQ(lines.pairs(), (std::vector<int32_t>{-1, -1, 7, 7}));
}

TEST(BreakAndPullback, CommandsWithoutADirectionLeaveThePairs) {
    const BarBlock bars = barsByShift({{0, 0}, {0, 12}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}});
    FilterCaller caller;
    caller.line(0, kBuyStart, 10);
    // A pending command runs as for its side.
    EXPECT_EQ(caller.close(bars, TL_OP_BUYLIMIT, kBuyStart), 1);
    // The call signalled, yet neither pair changed: pairs are kept for BUY and SELL only, so for a
    // pending command the line that fired shows in the debug text alone.
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));
    EXPECT_NE(caller.debug.text().find("BUYLIMIT buyStart  |  trendline=L1"), std::string::npos);
    // No line is visited for -1 or an invalid command, nor for a stop-loss on
    // close of a pending command (its opposite has no side).
    for (int32_t cmd : {-1, 6}) EXPECT_EQ(caller.close(bars, cmd, kBuyStart), 0) << cmd;
    caller.line(0, kBuyCloseSL, 10);
    EXPECT_EQ(
        caller.close(barsByShift({{0, 0}, {0, -12}, {-20, -5}, {0, 0}, {0, 0}, {0, 0}}), TL_OP_BUYLIMIT, kBuyCloseSL), 0);
    EXPECT_EQ(caller.debug.text(), "");
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));
    // A kind that no line carries.
    EXPECT_EQ(caller.close(bars, TL_OP_BUY, kBuyReversal), 0);
    // The reset does not depend on finding a line: for BUY the pair turns to -1 even when nothing
    // matches.
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{-1, -1, 7, 7}));
}

}  // namespace
