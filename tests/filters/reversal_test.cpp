#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"

namespace {

using namespace filtertest;

// OP_BUY, one horizontal buyReversal line L1 at kLine with a distance of 10
// points (level at +10); reversal window 5, so W = 6.
struct ReversalCase {
    const char* what;
    double second;
    std::vector<Bar> bars;  // by shift
    int32_t result;
    std::string debug;
};

const std::string kHeader = " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100\n";
const std::string kSet = " --- debug: _TR_filterTrendReversal(): _TR_aLastTrend SET: 0. (L1) BUY      buyReversal\n";

TEST(Reversal, DecidesEachLineStepByStep) {
    const std::vector<ReversalCase> cases = {
        {"beyond the level, back in the band, and a start bar beyond the level", 0,
         {{0, 0}, {0, 12}, {3, 5}, {15, 12}, {0, 0}, {0, 0}}, 1,
         kSet + " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100  |  "
                "reversalStart=bar[3]  |  open=1.20150 | dClose0=0.00020\n"},
        {"a close below the line cancels", 0, {{0, 0}, {0, 12}, {3, -1}, {15, 12}, {0, 0}, {0, 0}}, 0,
         kHeader + "bar[2]: closed outside of the reversal trendline -- no signal will be triggered!\n"},
        {"a close exactly on the line does not cancel", 0, {{0, 0}, {0, 12}, {3, 0}, {15, 12}, {0, 0}, {0, 0}}, 1,
         kSet + " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100  |  "
                "reversalStart=bar[3]  |  open=1.20150 | dClose0=0.00020\n"},
        {"a bar beyond the level before the touch: already fulfilled", 0,
         {{0, 0}, {0, 12}, {0, 12}, {3, 5}, {15, 12}, {0, 0}}, 0,
         kHeader + "bar[4] already fulfilled the requirements -- no signal will be triggered!\n"},
        {"after the touch a bar opening short of the level is stepped over", 0,
         {{0, 0}, {0, 12}, {3, 5}, {8, 12}, {15, 12}, {0, 0}}, 1,
         kSet + " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100  |  "
                "reversalStart=bar[4]  |  open=1.20150 | dClose0=0.00020\n"},
        {"after the touch a start bar closing exactly at the level is stepped over", 0,
         {{0, 0}, {0, 12}, {3, 5}, {15, 10}, {0, 0}, {0, 0}}, 0, ""},
        {"a close below the line after the touch cancels too", 0,
         {{0, 0}, {0, 12}, {3, 5}, {8, 12}, {3, -2}, {15, 12}}, 0,
         kHeader + "bar[4]: closed outside of the reversal trendline -- no signal will be triggered!\n"},
        {"bar 1 short of the level", 0, {{0, 0}, {0, 9}, {3, 5}, {15, 12}, {0, 0}, {0, 0}}, 0, ""},
        {"two-sided: bar 1 beyond the limit", 30, {{0, 0}, {0, 35}, {3, 5}, {15, 12}, {0, 0}, {0, 0}}, 0, ""},
        {"two-sided: beyond the limit before the touch", 30, {{0, 0}, {0, 20}, {0, 40}, {3, 5}, {15, 12}, {0, 0}}, 0,
         ""},
        {"two-sided: the limit does not count after the touch", 30,
         {{0, 0}, {0, 20}, {3, 5}, {45, 40}, {0, 0}, {0, 0}}, 1,
         kSet + " --- debug: _TR_filterTrendReversal(): BUY      buyReversal  |  trendline=L1 at 1.20100  |  "
                "reversalStart=bar[3]  |  open=1.20450 | dClose0=0.00100\n"},
    };
    for (const ReversalCase& c : cases) {
        SCOPED_TRACE(c.what);
        FilterCaller caller;
        caller.line(0, kBuyReversal, 10, c.second);
        EXPECT_EQ(caller.reversal(barsByShift(c.bars), TL_OP_BUY), c.result);
        const std::vector<int32_t> pairs =
            c.result == 1 ? std::vector<int32_t>{0, kBuyReversal, 7, 7} : std::vector<int32_t>{-1, -1, 7, 7};
        EXPECT_EQ(caller.pairs(), pairs);
        EXPECT_EQ(caller.debug.text(), c.debug);
        EXPECT_EQ(caller.info.text(), "");  // the reversal filter never writes it
    }
}

TEST(Reversal, WindowOverrideAndBarCount) {
    FilterCaller caller;
    caller.line(0, kBuyReversal, 10);
    // W = 3: bar 2 only, which cannot both touch and start.
    caller.settings[TL_FILTER_REVERSAL_BARS] = 2;
    EXPECT_EQ(caller.reversal(barsByShift({{0, 0}, {0, 12}, {3, 5}}), TL_OP_BUY), 0);
    EXPECT_EQ(caller.debug.text(), "");

    caller.settings[TL_FILTER_REVERSAL_BARS] = 5;
    const BarBlock six = barsByShift({{0, 0}, {0, 12}, {3, 5}, {15, 12}, {0, 0}, {0, 0}});
    EXPECT_EQ(caller.reversal(six, TL_OP_BUY, 3), 1);
    EXPECT_EQ(caller.debug.text().rfind(
                  " --- debug: _TR_filterTrendReversal(): BUY      buyReversal search end override: 4\n" + kSet, 0),
              0u);

    caller.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] = caller.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = 7;
    EXPECT_EQ(caller.reversal(barsByShift({{0, 0}, {0, 12}, {3, 5}, {15, 12}, {0, 0}}), TL_OP_BUY), -1);
    EXPECT_EQ(caller.debug.text(), " --- debug: _TR_filterTrendReversal(): Bar count too low! Expected at least: 6\n");
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 7, 7}));
}

TEST(Reversal, SellSideScansFromTheTopAndAnInvalidLevelIsAnError) {
    FilterCaller caller;
    caller.count = 2;
    caller.line(0, kSellReversal, 10);
    caller.line(1, kSellReversal, 10);
    // Level at -10, below the line.
    const BarBlock bars = barsByShift({{0, 0}, {0, -12}, {-3, -5}, {-15, -12}, {0, 0}, {0, 0}});
    EXPECT_EQ(caller.reversal(bars, TL_OP_SELL), 1);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, 1, kSellReversal}));
    EXPECT_EQ(caller.debug.text(),
              " --- debug: _TR_filterTrendReversal(): _TR_aLastTrend SET: 1. (L2) SELL     sellReversal\n"
              " --- debug: _TR_filterTrendReversal(): SELL     sellReversal  |  trendline=L2 at 1.19900  |  "
              "reversalStart=bar[3]  |  open=1.19850 | dClose0=0.00020\n");

    // Record 1 of type 0 with a distance of 0 prices at 0: the scan, which
    // starts there, ends with an error before line 0.
    setTRProperties(caller.table.data(), 1, 0, 0.0, 0.0, 0.0, 0.0);
    caller.command(1, kSellReversal, 0.0);
    EXPECT_EQ(caller.reversal(bars, TL_OP_SELL), -1);
    EXPECT_EQ(caller.debug.text(),
              "ERROR: _TR_filterTrendReversal(): invalid cmdPrice/cmdLimit value: L2 = 0.00000/0.00000\n");
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, -1, -1}));

    // A pending command runs for its side without touching the pairs; -1
    // scans nothing.
    caller.count = 1;
    EXPECT_EQ(caller.reversal(bars, TL_OP_SELLLIMIT), 1);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, -1, -1}));
    EXPECT_EQ(caller.reversal(bars, -1), 0);
    EXPECT_EQ(caller.debug.text(), "");
}

}  // namespace
