// The filters stay inside the caller's arrays: empty text buffers, a bar
// array without a closed bar, and trend lines whose prices end at their last shift.
// Bars and the trend-line table are heap blocks of their exact size, so that
// the sanitizer build reports any read outside them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"

namespace {

using namespace filtertest;

TEST(FilterCallerMemory, TextBuffersOfNoElementsAreNeverWritten) {
    FilterCaller caller;
    caller.count = 2;
    caller.line(0, kBuyStart, 10, 30);  // bar 1 beyond its limit: an info text
    caller.line(1, kBuyStart, 10);      // signals: a debug text
    caller.line(0, kBuyReversal, 10);
    caller.line(0, kBuyStop, 10);
    caller.line(0, kBuyTP, 10, 50);
    caller.line(0, kBuyProfitSL, 10, 30);
    caller.setAsk(at(6));
    caller.setBid(at(-9));
    const BarBlock closeBars = barsByShift({{0, 0}, {0, 35}, {-10, -5}, {0, 0}, {0, 0}, {0, 0}});
    const BarBlock reversalBars = barsByShift({{0, 0}, {0, 12}, {3, 5}, {15, 12}, {0, 0}, {0, 0}});

    for (const bool null : {false, true}) {
        SCOPED_TRACE(null ? "null buffers" : "buffers of 0 elements");
        int32_t infoCell = 0x5A5A5A5A, debugCell = 0x5A5A5A5A;
        int32_t* info = null ? nullptr : &infoCell;
        int32_t* debug = null ? nullptr : &debugCell;
        EXPECT_EQ(_TR_filterTrendClose(closeBars.data(), closeBars.count(), 0, caller.markets, caller.strings.data(),
                                       caller.table.data(), 2, caller.settings, caller.lastTrend, info, 0, debug, 0,
                                       TL_OP_BUY, kBuyStart, -1),
                  1);
        EXPECT_EQ(_TR_filterTrendReversal(reversalBars.data(), reversalBars.count(), 0, caller.markets,
                                          caller.strings.data(), caller.table.data(), 1, caller.settings,
                                          caller.lastTrend, info, 0, debug, 0, TL_OP_BUY, -1),
                  1);
        // Too few bars: the bar count message has nowhere to go.
        EXPECT_EQ(_TR_filterTrendReversal(reversalBars.data(), 2, 0, caller.markets, caller.strings.data(),
                                          caller.table.data(), 1, caller.settings, caller.lastTrend, info, 0, debug, 0,
                                          TL_OP_BUY, -1),
                  -1);
        EXPECT_EQ(_TR_filterTrendStopOrder(0, caller.markets, caller.strings.data(), caller.table.data(), 1,
                                           caller.settings, caller.lastTrend, debug, 0, TL_OP_BUY, 0),
                  1.0);
        EXPECT_EQ(_TR_filterTrendStopOrder(0, caller.markets, caller.strings.data(), caller.table.data(), 1,
                                           caller.settings, caller.lastTrend, debug, 0, TL_OP_BUY, 1),
                  1.201);
        EXPECT_EQ(_TR_filterTrendPartialTP(0, caller.markets, caller.strings.data(), caller.table.data(), 1,
                                           caller.lastTrend, debug, 0, TL_OP_BUY, at(-30), 0.0),
                  0.5);
        EXPECT_EQ(_TR_filterTrendProfitSL(0, caller.markets, caller.strings.data(), caller.table.data(), 1,
                                          caller.lastTrend, debug, 0, TL_OP_BUY, at(-30), 0.0),
                  30.0);
        EXPECT_EQ(infoCell, 0x5A5A5A5A);
        EXPECT_EQ(debugCell, 0x5A5A5A5A);
    }
}

// Windows of 1 or less admit a single bar (or none): bar 1 does not exist,
// so no line can have been broken or reversed at it.
TEST(FilterCallerMemory, WithoutAClosedBarNoLineIsJudged) {
    struct Case {
        const char* what;
        int32_t bars;
        int32_t breakWindow, reversalWindow, searchEnd;
    };
    const Case cases[] = {
        {"windows of 1", 1, 0, 0, -1},
        {"a search end of 0", 1, 3, 5, 0},
        {"windows of 0 and no bar at all", 0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int32_t orderCmd : {TL_OP_BUY, TL_OP_SELL}) {
            FilterCaller caller;
            caller.line(0, orderCmd == TL_OP_BUY ? kBuyStart : kSellStart, 10);
            caller.line(0, orderCmd == TL_OP_BUY ? kBuyReversal : kSellReversal, 10);
            caller.settings[TL_FILTER_BREAK_BARS] = c.breakWindow;
            caller.settings[TL_FILTER_PULLBACK_BARS] = 0;
            caller.settings[TL_FILTER_REVERSAL_BARS] = c.reversalWindow;
            const BarBlock bars = barsByShift(std::vector<Bar>(static_cast<std::size_t>(c.bars), Bar{0, 30}));
            const int32_t entry = orderCmd == TL_OP_BUY ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL;

            EXPECT_EQ(caller.close(bars, orderCmd, orderCmd == TL_OP_BUY ? kBuyStart : kSellStart, c.searchEnd), 0);
            EXPECT_EQ(caller.lastTrend[entry], -1);
            EXPECT_EQ(caller.info.text(), "");
            EXPECT_EQ(caller.reversal(bars, orderCmd, c.searchEnd), 0);
            EXPECT_EQ(caller.lastTrend[entry], -1);
            // The override message is the only one.
            const std::string label = orderCmd == TL_OP_BUY ? "BUY      buyReversal" : "SELL     sellReversal";
            EXPECT_EQ(
                caller.debug.text(),
                c.searchEnd < 0 ? "" : " --- debug: _TR_filterTrendReversal(): " + label + " search end override: 1\n");
        }
    }
}

// A window of 101 bars. The start bar lies at shift 90, beyond the
// TL_TR_PRICE_SHIFTS prices of a trend line: the search of a trend line ends
// at its last price, that of a horizontal line, which has one price for every
// shift, goes on.
TEST(FilterCallerMemory, TheSearchOfATrendLineEndsAtItsLastPrice) {
    for (const int32_t type : {TL_TR_TYPE_HLINE, TL_TR_TYPE_TREND}) {
        SCOPED_TRACE(type == TL_TR_TYPE_HLINE ? "horizontal line" : "trend line");
        FilterCaller caller;
        // The last record of the table, so that its cells end the heap block.
        constexpr int32_t kLast = TL_TR_RECORDS - 1;
        caller.count = TL_TR_RECORDS;
        setTRProperties(caller.table.data(), kLast, type, 0.0, kLine, 0.0, kLine);
        for (int32_t shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) setTRPrice(caller.table.data(), kLast, shift, kLine);
        caller.command(kLast, kBuyStart, 10);
        caller.command(kLast, kBuyReversal, 10);
        caller.setName(kLast, "T");
        caller.settings[TL_FILTER_BREAK_BARS] = 100;
        caller.settings[TL_FILTER_PULLBACK_BARS] = 0;
        caller.settings[TL_FILTER_REVERSAL_BARS] = 100;
        // The trend line ends its search without a decision and without a message.
        const int32_t expected = type == TL_TR_TYPE_HLINE ? 1 : 0;

        std::vector<Bar> breakBars(101, Bar{3, 5});  // between the line and the level
        breakBars[1] = {0, 12};
        breakBars[90] = {-10, -5};
        EXPECT_EQ(caller.close(barsByShift(breakBars), TL_OP_BUY, kBuyStart), expected);
        EXPECT_EQ(caller.debug.text().find("breakStart=bar[90]") != std::string::npos, type == TL_TR_TYPE_HLINE);
        EXPECT_EQ(caller.debug.text().empty(), type == TL_TR_TYPE_TREND);

        std::vector<Bar> reversalBars(101, Bar{8, 12});  // after the touch, opening short of the level
        reversalBars[1] = {0, 12};
        reversalBars[2] = {3, 5};
        reversalBars[90] = {15, 12};
        EXPECT_EQ(caller.reversal(barsByShift(reversalBars), TL_OP_BUY), expected);
        EXPECT_EQ(caller.debug.text().find("reversalStart=bar[90]") != std::string::npos, type == TL_TR_TYPE_HLINE);
        EXPECT_EQ(caller.debug.text().empty(), type == TL_TR_TYPE_TREND);
    }
}

// A count beyond the table's records reads the table's records only; the
// sell side's scan, which starts at the last record in use, starts at the
// table's last record.
TEST(FilterCallerMemory, ACountBeyondTheTableScansTheTableOnly) {
    FilterCaller caller;
    caller.count = TL_TR_RECORDS + 10;
    caller.line(TL_TR_RECORDS - 1, kSellStop, 5);
    caller.setBid(at(0));
    caller.setAsk(at(0));
    const BarBlock bars = barsByShift(std::vector<Bar>(20, Bar{0, 1}));
    EXPECT_EQ(caller.close(bars, TL_OP_SELL, kSellStart), 0);
    EXPECT_EQ(caller.reversal(bars, TL_OP_SELL), 0);
    EXPECT_EQ(caller.stopOrder(TL_OP_SELL), 1.0);
    EXPECT_EQ(caller.pairs(), (std::vector<int32_t>{7, 7, TL_TR_RECORDS - 1, kSellStop}));
    EXPECT_EQ(caller.partialTP(TL_OP_SELL, at(10), 0.0), 0.0);
    EXPECT_EQ(caller.profitSL(TL_OP_SELL, at(10), 0.0), 0.0);
    trendtest::TextBuf<256> text;
    _TR_getTrendLineInfoRaw(0, caller.markets, caller.strings.data(), caller.table.data(), caller.count, text.cells, 256);
    EXPECT_NE(text.text().find("L500"), std::string::npos);
}

}  // namespace
