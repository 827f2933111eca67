// The five filters over real EURUSD hourly bars, bar after bar, with lines
// at the round price levels around the market and a trend line through two
// recent lows. Every bar array is a heap block of exactly its bar count, so
// that the sanitizer build reports any read outside it. Each result must be
// one the filter can give, the last-signal pairs must agree with it and the
// texts must be made of the filters' own messages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"
#include "replay/inputs/history_csv.h"
#include "tradelib.h"

namespace {

using filtertest::BarBlock;
using filtertest::BarRecord;

// The bundled history, read by the replay's reader, as the terminal's bars.
std::vector<BarRecord> loadHistory() {
    std::vector<BarRecord> bars;
    for (const replay::Bar& bar : replay::readHistory(TRADELIB_DATA_DIR "/EURUSD60.csv")) {
        bars.push_back({static_cast<uint32_t>(bar.time), bar.open, bar.low, bar.high, bar.close, bar.volume});
    }
    return bars;
}

constexpr int kTextSize = 512;
constexpr int32_t kUntouched = 7;

// One command of a line: kind, distance and second value in points.
struct Command {
    int32_t kind;
    double distance, second;
};

struct Market : trendtest::TrendStorage {
    int32_t count = TL_TR_RECORDS;
    int32_t settings[TL_FILTER_SETTINGS_INTS] = {0, 0, 3, 2, 5, 50};
    int32_t lastTrend[TL_LAST_TREND_INTS] = {kUntouched, kUntouched, kUntouched, kUntouched};
    int32_t info[kTextSize];
    int32_t debug[kTextSize];

    Market() {
        // EURUSD, 5 digits, stop level 20 points.
        const double quote[TL_MARKET_ROW] = {0, 0, 0.00001, 5, 20, 0.01, 100, 0.01, 0};
        std::memcpy(markets, quote, sizeof quote);
        for (int i = 0; i < 4; ++i) setName(i, "round" + std::to_string(i));
        setName(498, "record498");
        setName(499, "swing");
    }

    void horizontalLine(int index, double price, const std::vector<Command>& commands) {
        clear(index);
        setTRProperties(table.data(), index, 1, 0.0, price, 0.0, 0.0);
        setTRPrice(table.data(), index, 0, price);
        for (const Command& c : commands) command(index, c.kind, c.distance, c.second);
    }
    void forgetPairs() { std::fill(std::begin(lastTrend), std::end(lastTrend), kUntouched); }
    void clear(int index) {
        std::fill(table.begin() + index * trendtest::kWidth, table.begin() + (index + 1) * trendtest::kWidth, 0.0);
    }
};

// The texts a filter may write: NUL-terminated inside the buffer, printable,
// and every line one of its own messages (a text cut at the buffer's end
// may end inside a line).
void expectWellFormed(const int32_t* buffer, int32_t size, const std::vector<std::string>& lineStarts,
                      const char* what) {
    const char* text = reinterpret_cast<const char*>(buffer);
    const std::size_t capacity = 4 * static_cast<std::size_t>(size);
    const std::size_t length = strnlen(text, capacity);
    ASSERT_LT(length, capacity) << what;
    const bool cut = length == capacity - 1;
    std::size_t start = 0;
    bool afterHeader = false;  // a line header followed by "bar[...]" on the next line
    while (start < length) {
        std::size_t end = std::string_view(text, length).find('\n', start);
        if (end == std::string::npos) {
            EXPECT_TRUE(cut) << what << ": unterminated line in " << text;
            end = length;
        }
        const std::string_view line(text + start, end - start);
        for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << what << ": " << line;
        // A line cut at the buffer's end may stop inside its opening words.
        const bool last = end == length;
        const auto opens = [&](std::string_view prefix) {
            return line.substr(0, prefix.size()) == prefix || (cut && last && prefix.substr(0, line.size()) == line);
        };
        bool known = afterHeader && opens("bar[");
        for (const std::string& prefix : lineStarts) known = known || opens(prefix);
        EXPECT_TRUE(known) << what << ": " << line;
        afterHeader = line.find("  |  trendline=") != std::string_view::npos &&
                      line.find("breakStart") == std::string_view::npos &&
                      line.find("reversalStart") == std::string_view::npos;
        start = end + 1;
    }
}

bool hasText(const int32_t* buffer, const char* part) {
    return std::strstr(reinterpret_cast<const char*>(buffer), part) != nullptr;
}

// The first element of a direction's last-signal pair: BUY 0, SELL 1.
constexpr int pairOf(int entry) { return entry == 0 ? TL_LAST_TREND_BUY : TL_LAST_TREND_SELL; }

// The pair of the order command after a call: a signal names a line that
// carries the kind; no signal leaves none; a pending command has no pair.
void expectPair(const Market& m, int32_t orderCmd, int32_t kind, bool signalled, bool pairReset, const char* what) {
    const int entry = getCmdIndex(orderCmd);
    for (int other = 0; other < 2; ++other) {
        if (other == entry) continue;
        EXPECT_EQ(m.lastTrend[pairOf(other) + TL_LAST_TREND_RECORD], kUntouched) << what;
        EXPECT_EQ(m.lastTrend[pairOf(other) + TL_LAST_TREND_KIND], kUntouched) << what;
    }
    if (entry < 0) return;
    const int32_t index = m.lastTrend[pairOf(entry) + TL_LAST_TREND_RECORD];
    const int32_t pairKind = m.lastTrend[pairOf(entry) + TL_LAST_TREND_KIND];
    if (signalled) {
        ASSERT_GE(index, 0) << what;
        ASSERT_LT(index, m.count) << what;
        EXPECT_EQ(pairKind, kind) << what;
        EXPECT_EQ(isTRCmd(getTRCmds(m.table.data(), index), kind), 1) << what;
    } else if (pairReset) {
        EXPECT_EQ(index, -1) << what;
        EXPECT_EQ(pairKind, -1) << what;
    } else {
        EXPECT_EQ(index, kUntouched) << what;
        EXPECT_EQ(pairKind, kUntouched) << what;
    }
}

// After a filter over bars: a result it can give, for an error the reason
// in the debug text (unless the buffer was too small for it), the pair of
// the order command agreeing, the filter's own messages, and for a signal
// the set message naming the pair's record.
void expectBarFilterOutcome(const Market& m, const std::string& filter, int32_t orderCmd, int32_t kind,
                            int32_t result, int32_t size, const std::string& what) {
    ASSERT_TRUE(result >= -1 && result <= 1) << what;
    const bool tooFewBars = hasText(m.debug, "Bar count too low!");
    const bool noLevel = hasText(m.debug, "ERROR: ");
    if (size == kTextSize) {
        EXPECT_EQ(result == -1, tooFewBars || noLevel) << what;
    }
    EXPECT_FALSE(tooFewBars && noLevel) << what;
    expectPair(m, orderCmd, kind, result == 1, !tooFewBars, what.c_str());
    expectWellFormed(m.debug, size, {" --- debug: " + filter + "(): ", "ERROR: " + filter + "(): "}, what.c_str());
    const int entry = getCmdIndex(orderCmd);
    if (result == 1 && entry >= 0 && size == kTextSize) {
        const std::string set = "_TR_aLastTrend SET: " + std::to_string(m.lastTrend[pairOf(entry) + TL_LAST_TREND_RECORD]) + ". (";
        EXPECT_TRUE(hasText(m.debug, set.c_str())) << what;
    }
}

// After a price filter: one of the results its lines can give, the pair
// agreeing, and the filter's own messages.
void expectPriceFilterOutcome(const Market& m, const std::string& filter, int32_t orderCmd, int32_t kind,
                              double result, std::initializer_list<double> results, int32_t size,
                              const std::string& what) {
    EXPECT_NE(std::find(results.begin(), results.end(), result), results.end()) << what << ": " << result;
    expectPair(m, orderCmd, kind, result != 0.0, true, what.c_str());
    expectWellFormed(m.debug, size, {" --- debug: " + filter + "(): ", "ERROR: " + filter + "(): "}, what.c_str());
}

TEST(EurusdFilters, RealBarsGiveWellFormedResultsAndTexts) {
    const std::vector<BarRecord> history = loadHistory();
    ASSERT_GT(history.size(), 3000u) << "cannot read " TRADELIB_DATA_DIR "/EURUSD60.csv";
    _TR_init_common();
    Market m;
    int closeSignals = 0, reversalSignals = 0, priceFired = 0, errors = 0;

    for (std::size_t now = 1; now <= history.size(); ++now) {
        // The bars up to `now`, at most 150 of them; every 41st call a short
        // array of one to three bars.
        std::size_t bars = std::min<std::size_t>(now, 150);
        if (now % 41 == 0) bars = std::min<std::size_t>(now, 1 + now % 3);
        const BarBlock block(std::vector<BarRecord>(history.begin() + static_cast<long>(now - bars),
                                                    history.begin() + static_cast<long>(now)));
        const BarRecord& current = history[now - 1];
        const BarRecord& closed = history[now >= 2 ? now - 2 : 0];

        // Round levels around the last close, and a trend line through the
        // lows 20 and 5 bars back.
        const double round = std::floor(closed.close * 1000.0) / 1000.0;
        m.horizontalLine(0, round, {{0, 50, 200}, {1, 50, 0}, {12, 30, 0}, {4, 40, 0}, {15, 50, 0}, {10, 100, 300}});
        m.horizontalLine(1, round + 0.001, {{1, 50, 150}, {0, 50, 0}, {13, 30, 100}, {5, 40, 0}, {14, 50, 0},
                                            {8, 100, 50}, {11, 100, 300}, {9, 100, 25}});
        m.horizontalLine(2, round - 0.001, {{2, 20, 100}, {12, 20, 0}, {9, 50, 30}, {0, 0, 0}});
        m.horizontalLine(3, round + 0.002, {{3, 20, 100}, {13, 20, 0}, {8, 50, 40}, {1, 0, 0}});
        // Now and then a record without a level.
        m.clear(498);
        if (now % 97 == 0) m.command(498, now % 2 == 0 ? 0 : 13, 0.0, 0.0);
        const double lowFar = history[now > 21 ? now - 21 : 0].low, lowNear = history[now > 6 ? now - 6 : 0].low;
        m.clear(499);
        setTRProperties(m.table.data(), 499, 2, 0.0, lowFar, 0.0, lowNear);
        for (int32_t shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) {
            setTRPrice(m.table.data(), 499, shift, lowFar + (lowNear - lowFar) * (20 - shift) / 15.0);
        }
        for (const Command& c :
             std::vector<Command>{{0, 30, 100}, {12, 20, 0}, {5, 30, 0}, {10, 50, 200}, {14, 20, 0}}) {
            m.command(499, c.kind, c.distance, c.second);
        }
        // Windows that change with the bar; every 50th bar one beyond the
        // prices of a trend line.
        m.settings[TL_FILTER_BREAK_BARS] = now % 50 == 0 ? 90 : static_cast<int32_t>(2 + now % 5);
        m.settings[TL_FILTER_PULLBACK_BARS] = static_cast<int32_t>(now % 4);
        m.settings[TL_FILTER_REVERSAL_BARS] = now % 50 == 25 ? 100 : static_cast<int32_t>(3 + now % 7);
        const int32_t searchEnd = now % 3 == 0 ? static_cast<int32_t>(now % 9) : -1;
        // Every 13th bar texts go to buffers too small for them, when there
        // are bars enough for every window (so that no result depends on a
        // message that was cut).
        const int32_t size = now % 13 == 0 && bars == 150 ? 6 : kTextSize;
        m.markets[TL_MARKET_BID] = current.close;
        m.markets[TL_MARKET_ASK] = current.close + 0.00012;

        for (const int32_t orderCmd : {TL_OP_BUY, TL_OP_SELL, TL_OP_BUYLIMIT, TL_OP_SELLSTOP}) {
            const std::string when = "bar " + std::to_string(now) + " cmd " + std::to_string(orderCmd);
            for (const int32_t kind :
                 {getTRCmdIdxStart(orderCmd), getTRCmdIdxAdd(orderCmd), getTRCmdIdxCloseSL(orderCmd)}) {
                const std::string what = when + " close kind " + std::to_string(kind);
                m.forgetPairs();
                const int32_t result =
                    _TR_filterTrendClose(block.data(), block.count(), 0, m.markets, m.strings.data(), m.table.data(),
                                         m.count, m.settings, m.lastTrend, m.info, size, m.debug, size, orderCmd,
                                         kind, searchEnd);
                expectBarFilterOutcome(m, "_TR_filterTrendClose", orderCmd, kind, result, size, what);
                expectWellFormed(m.info, size,
                                 {"round0 break beyound limit! Waiting for a pullback during the next ",
                                  "round1 break beyound limit! Waiting for a pullback during the next ",
                                  "swing break beyound limit! Waiting for a pullback during the next "},
                                 what.c_str());
                closeSignals += result == 1;
                errors += result == -1;
            }

            const std::string what = when + " reversal";
            m.forgetPairs();
            const int32_t result =
                _TR_filterTrendReversal(block.data(), block.count(), 0, m.markets, m.strings.data(), m.table.data(),
                                        m.count, m.settings, m.lastTrend, m.info, size, m.debug, size, orderCmd,
                                        searchEnd);
            expectBarFilterOutcome(m, "_TR_filterTrendReversal", orderCmd, getTRCmdIdxReversal(orderCmd), result, size,
                                   what);
            EXPECT_EQ(m.info[0] & 0xFF, 0) << what;  // never an info text
            reversalSignals += result == 1;

            // The price filters, with an order opened ten bars ago.
            const double openPrice = history[now > 11 ? now - 11 : 0].close;
            const double takeProfit = now % 2 == 0 ? 0.0 : openPrice + (getCmdDirection(orderCmd) * 0.0100);
            m.forgetPairs();
            const double stop = _TR_filterTrendStopOrder(0, m.markets, m.strings.data(), m.table.data(), m.count,
                                                         m.settings, m.lastTrend, m.debug, size, orderCmd, 0);
            expectPriceFilterOutcome(m, "_TR_filterTrendStopOrder", orderCmd, getTRCmdIdxStop(orderCmd), stop,
                                     {0.0, 1.0}, size, when + " stop order");
            m.forgetPairs();
            const double partial = _TR_filterTrendPartialTP(0, m.markets, m.strings.data(), m.table.data(), m.count,
                                                            m.lastTrend, m.debug, size, orderCmd, openPrice,
                                                            takeProfit);
            expectPriceFilterOutcome(m, "_TR_filterTrendPartialTP", orderCmd, getTRCmdIdxTP(orderCmd), partial,
                                     {0.0, 0.5, 0.4, 0.3, 0.25}, size, when + " partial take-profit");
            m.forgetPairs();
            const double profitSL = _TR_filterTrendProfitSL(0, m.markets, m.strings.data(), m.table.data(), m.count,
                                                            m.lastTrend, m.debug, size, orderCmd, openPrice,
                                                            takeProfit);
            expectPriceFilterOutcome(m, "_TR_filterTrendProfitSL", orderCmd, getTRCmdIdxProfitSL(orderCmd), profitSL,
                                     {0.0, 300.0, 200.0}, size, when + " profit stop-loss");
            priceFired += (stop != 0.0) + (partial != 0.0) + (profitSL != 0.0);
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    // The history drives every kind of outcome.
    EXPECT_GT(closeSignals, 0);
    EXPECT_GT(reversalSignals, 0);
    EXPECT_GT(priceFired, 0);
    EXPECT_GT(errors, 0);
}

}  // namespace
