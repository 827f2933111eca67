// The caller's side of a filter call for the tests: the chart's bars in a
// heap block of exactly the bar count, the trend-line storage, the settings,
// the last-signal pairs and the two text buffers.
#ifndef TRADELIB_TESTS_FILTERS_FILTER_FIXTURE_H
#define TRADELIB_TESTS_FILTERS_FILTER_FIXTURE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tradelib.h"
#include "trendlines/trend_fixture.h"

namespace filtertest {

// One bar as the terminal lays it out: TL_BAR_BYTES packed bytes.
struct BarRecord {
    uint32_t time;
    double open, low, high, close, volume;
};

// `records` oldest first, packed into a block of exactly their size, so that
// AddressSanitizer reports a read of any byte outside them.
class BarBlock {
public:
    static constexpr std::size_t kBytes = TL_BAR_BYTES;

    explicit BarBlock(const std::vector<BarRecord>& records)
        : count_(static_cast<int32_t>(records.size())), bytes_(new unsigned char[records.size() * kBytes]) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            unsigned char* at = bytes_.get() + i * kBytes;
            const BarRecord& r = records[i];
            std::memcpy(at + TL_BAR_TIME, &r.time, sizeof r.time);
            std::memcpy(at + TL_BAR_OPEN, &r.open, sizeof r.open);
            std::memcpy(at + TL_BAR_LOW, &r.low, sizeof r.low);
            std::memcpy(at + TL_BAR_HIGH, &r.high, sizeof r.high);
            std::memcpy(at + TL_BAR_CLOSE, &r.close, sizeof r.close);
            std::memcpy(at + TL_BAR_VOLUME, &r.volume, sizeof r.volume);
        }
    }

    const void* data() const { return bytes_.get(); }
    int32_t count() const { return count_; }

private:
    int32_t count_;
    std::unique_ptr<unsigned char[]> bytes_;
};

// Prices in the tests are points away from one line price.
inline constexpr double kLine = 1.2000;
inline constexpr double kPoint = 0.0001;
inline double at(double points) { return kLine + points * kPoint; }

// A bar by its open and close, in points from the line.
struct Bar {
    double open, close;
};

// Bars given by shift (element 0 is shift 0, the bar still forming), stored
// oldest first as the terminal does.
inline BarBlock barsByShift(const std::vector<Bar>& byShift) {
    std::vector<BarRecord> records;
    for (std::size_t n = byShift.size(); n-- > 0;) {
        const double open = at(byShift[n].open), close = at(byShift[n].close);
        records.push_back({static_cast<uint32_t>(1000000 + 3600 * (byShift.size() - n)), open,
                           open < close ? open : close, open < close ? close : open, close, 100.0});
    }
    return BarBlock(records);
}

// A caller's text buffer that starts with a text in it, so that the reset
// shows.
template <int N>
struct FilterText : trendtest::TextBuf<N> {
    FilterText() { std::memcpy(this->cells, "old", 4); }
};

// Command kinds.
inline constexpr int32_t kBuyStart = TL_TR_BUY_START, kSellStart = TL_TR_SELL_START, kBuyAdd = TL_TR_BUY_ADD,
                         kBuyCloseSL = TL_TR_BUY_CLOSE_SL, kSellCloseSL = TL_TR_SELL_CLOSE_SL, kBuyTP = TL_TR_BUY_TP,
                         kSellTP = TL_TR_SELL_TP, kBuyProfitSL = TL_TR_BUY_PROFIT_SL,
                         kSellProfitSL = TL_TR_SELL_PROFIT_SL, kBuyReversal = TL_TR_BUY_REVERSAL,
                         kSellReversal = TL_TR_SELL_REVERSAL, kBuyStop = TL_TR_BUY_STOP, kSellStop = TL_TR_SELL_STOP;

// The caller of the filters: Point 0.0001 and Digits 4 (the trend-line
// fixture's market row), settings with a break window of 3, a pullback window
// of 2, a reversal window of 5 and a stop-order remove distance of 5 points.
struct FilterCaller : trendtest::TrendStorage {
    static constexpr int kTextSize = 256;

    int32_t count = 1;
    int32_t settings[TL_FILTER_SETTINGS_INTS];
    // Both pairs start as something no filter writes.
    int32_t lastTrend[TL_LAST_TREND_INTS] = {7, 7, 7, 7};
    FilterText<kTextSize> info;
    FilterText<kTextSize> debug;

    FilterCaller() {
        // The elements the filters do not read hold -99.
        std::fill(std::begin(settings), std::end(settings), -99);
        settings[TL_FILTER_BREAK_BARS] = 3;
        settings[TL_FILTER_PULLBACK_BARS] = 2;
        settings[TL_FILTER_REVERSAL_BARS] = 5;
        settings[TL_FILTER_STOP_REMOVE_POINTS] = 5;
    }

    // A named horizontal line at kLine + `offset` points.
    void line(int index, int kind, double distance, double second = 0.0, double offset = 0.0) {
        char name[16];
        std::snprintf(name, sizeof name, "L%d", index + 1);
        horizontal(index, at(offset), kind, distance, second, name);
    }

    int32_t close(const BarBlock& bars, int32_t orderCmd, int32_t kind, int32_t searchEnd = -1) {
        return _TR_filterTrendClose(bars.data(), bars.count(), 0, markets, strings.data(), table.data(), count,
                                    settings, lastTrend, info.cells, kTextSize, debug.cells, kTextSize, orderCmd,
                                    kind, searchEnd);
    }
    int32_t reversal(const BarBlock& bars, int32_t orderCmd, int32_t searchEnd = -1) {
        return _TR_filterTrendReversal(bars.data(), bars.count(), 0, markets, strings.data(), table.data(), count,
                                       settings, lastTrend, info.cells, kTextSize, debug.cells, kTextSize, orderCmd,
                                       searchEnd);
    }
    double stopOrder(int32_t orderCmd, int32_t levelOnly = 0) {
        return _TR_filterTrendStopOrder(0, markets, strings.data(), table.data(), count, settings, lastTrend,
                                        debug.cells, kTextSize, orderCmd, levelOnly);
    }
    double partialTP(int32_t orderCmd, double openPrice, double takeProfit) {
        return _TR_filterTrendPartialTP(0, markets, strings.data(), table.data(), count, lastTrend, debug.cells,
                                        kTextSize, orderCmd, openPrice, takeProfit);
    }
    double profitSL(int32_t orderCmd, double openPrice, double takeProfit) {
        return _TR_filterTrendProfitSL(0, markets, strings.data(), table.data(), count, lastTrend, debug.cells,
                                       kTextSize, orderCmd, openPrice, takeProfit);
    }

    std::vector<int32_t> pairs() const { return {lastTrend[0], lastTrend[1], lastTrend[2], lastTrend[3]}; }
    void setAsk(double price) { markets[0] = price; }
    void setBid(double price) { markets[1] = price; }
};

}  // namespace filtertest

#endif
