// Several Expert Advisors in one terminal: each chart drives the road of one
// bar on arrays of its own from its own thread, while another thread keeps
// filling the command-name lengths and addressing the log. Every chart's
// results and texts are those of the same road driven alone.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filters/filter_fixture.h"
#include "integration/one_bar_road.h"
#include "tradelib.h"

#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
#include <thread>
#define TRADELIB_TEST_THREADS 1
#endif

#ifdef TRADELIB_TEST_THREADS
namespace {

using filtertest::BarBlock;
using filtertest::BarRecord;
using roadtest::kBuyStart;
using roadtest::kOpBuy;

// What one drive of the road gave: every result in the order it came, and
// every text the library wrote.
struct RoadOutcome {
    std::vector<double> results;
    std::vector<std::string> texts;
    bool operator==(const RoadOutcome&) const = default;
};

// One chart's arrays, fresh for each drive.
class Chart {
public:
    Chart() {
        std::copy(std::begin(roadtest::kMarkets), std::end(roadtest::kMarkets), markets_);
        std::copy(std::begin(roadtest::kSettings), std::end(roadtest::kSettings), settings_);
    }

    RoadOutcome drive() {
        // Lines found on the chart and parsed.
        for (const roadtest::ChartLine& line : roadtest::kLines) addLine(line.name, line.description, line.price);
        for (int32_t record = 0; record < lineCount_; ++record) {
            result(getTRCmds(lines_.data(), record));
            for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind)
                for (int32_t n = 0; n < 2; ++n) result(getTRParam(lines_.data(), record, kind, n));
        }

        // The first tick of the bar: the filter's signal and its texts.
        std::vector<BarRecord> history = roadtest::hourlyBars();
        result(filterTrendClose(BarBlock(history)));
        lastTrend();
        text(info_);
        text(debug_);
        _TR_saveFilterCacheTrendlineLst(cacheLines_, kOpBuy, 1, lastTrend_);

        // The order's levels and lots.
        const double open = getOpeningPrice(0, kOpBuy, markets_, 0.0, 0);
        const double sl = adjustSL(0, kOpBuy, markets_, _TR_getSL(0, markets_, lines_.data(), kOpBuy, open));
        const double tp = adjustTP(0, kOpBuy, markets_, _TR_getTP(0, markets_, lines_.data(), kOpBuy, open));
        const double lots = adjustLots(0, markets_, 0.2057, 0);
        for (double value : {open, sl, tp, lots}) result(value);

        // Booked and shown.
        initArrays(0, stats_.data());
        const int32_t pos = insertIndexOfTck(0, stats_.data(), orders_.data(), roadtest::kTicket, 1);
        result(pos);
        result(insertOrderAt(0, stats_.data(), orderSymbols_.data(), orders_.data(), pos, 0, kOpBuy, roadtest::kTicket,
                             lots, open, 0.0, sl, tp, 0.0, roadtest::kOpenTime, roadtest::kMagic, roadtest::kTicket,
                             lots));
        if (pos >= 0 && pos < TL_ORDER_SET_SLOTS) orderSymbols_[pos] = MqlString{6, symbol_.data()};
        updateArrayIndexes(0, stats_.data(), orders_.data(), 0);
        result(getOrdersIndexFirst(0, stats_.data(), kOpBuy));
        _printArrays(0, stats_.data(), orderSymbols_.data(), orders_.data(), -1, 0, text_, 512, 0);
        getOrderInfo(0, stats_.data(), orders_.data(), text_, 512, kOpBuy);
        _TR_getTrendLineInfo(0, markets_, lineStrings_.data(), lines_.data(), lineCount_, text_, 512, kOpBuy);
        text(text_);

        // The cached signal on the next tick, and no new signal on the next bar.
        lastTrend_[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] = lastTrend_[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = -1;
        _TR_loadFilterCacheTrendlineLst(cacheLines_, kOpBuy, 1, lastTrend_);
        lastTrend();
        history.back().close = 1.20230;
        history.push_back({history.back().time + 3600, 1.20230, 1.20220, 1.20240, 1.20231, 20});
        result(filterTrendClose(BarBlock(history)));
        text(debug_);

        // Later ticks: the partial take-profit and the profit stop-loss.
        quote(roadtest::kBidShortOfTP);
        result(_TR_filterTrendPartialTP(0, markets_, lineStrings_.data(), lines_.data(), lineCount_, lastTrend_, debug_,
                                        256, kOpBuy, open, tp));
        quote(roadtest::kBidAtTP);
        result(_TR_filterTrendPartialTP(0, markets_, lineStrings_.data(), lines_.data(), lineCount_, lastTrend_, debug_,
                                        256, kOpBuy, open, tp));
        lastTrend();
        text(debug_);
        const double profitSL = _TR_filterTrendProfitSL(0, markets_, lineStrings_.data(), lines_.data(), lineCount_,
                                                        lastTrend_, debug_, 256, kOpBuy, open, tp);
        result(profitSL);
        lastTrend();
        text(debug_);
        result(adjustSL(0, kOpBuy, markets_,
                        getSL(0, kOpBuy, markets_, getMarketBid(0, markets_), static_cast<int32_t>(profitSL))));

        // The order leaves the book.
        result(removeOrderAt(0, stats_.data(), orderSymbols_.data(), orders_.data(),
                             indexOfTck(0, stats_.data(), orders_.data(), roadtest::kTicket, 0, 1)));
        result(getOrdersCountAll(0, stats_.data()));
        _printArrays(0, stats_.data(), orderSymbols_.data(), orders_.data(), -1, 0, text_, 512, 1);
        text(text_);
        return std::move(outcome_);
    }

private:
    void result(double value) { outcome_.results.push_back(value); }
    void text(int32_t* buffer) { outcome_.texts.emplace_back(intBufferToString(buffer)); }
    void lastTrend() {
        for (int32_t cell : lastTrend_) result(cell);
    }

    void addLine(const std::string& name, const std::string& description, double price) {
        const int32_t pos = lineCount_;
        result(_TR_insertEmpty(lineStrings_.data(), lines_.data(), lineCount_, pos));
        ++lineCount_;
        lineStrings_[pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = keep(name);
        lineStrings_[pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] = keep(description);
        setTRProperties(lines_.data(), pos, TL_TR_TYPE_HLINE, 0.0, price, 0.0, 0.0);
        setTRPrice(lines_.data(), pos, 0, price);
        result(_TR_parseParams(lineStrings_.data(), lines_.data(), debug_, 256, roadtest::kPipPoints, pos, parseText_,
                               64, -1, 0));
        text(parseText_);
    }

    MqlString keep(const std::string& s) {
        lineTexts_.push_back(s);
        return MqlString{static_cast<int32_t>(s.size()), lineTexts_.back().data()};
    }

    int32_t filterTrendClose(const BarBlock& bars) {
        return _TR_filterTrendClose(bars.data(), bars.count(), 0, markets_, lineStrings_.data(), lines_.data(),
                                    lineCount_, settings_, lastTrend_, info_, 64, debug_, 256, kOpBuy,
                                    getTRCmdIdxStart(kOpBuy), -1);
    }

    void quote(double bid) {
        markets_[TL_MARKET_BID] = bid;
        markets_[TL_MARKET_ASK] = _NormalizeDouble(bid + roadtest::kSpreadPoints * markets_[TL_MARKET_POINT], 5);
    }

    RoadOutcome outcome_;
    double markets_[TL_MARKET_ROW];
    std::vector<double> lines_ = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> lineStrings_ = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    int32_t lineCount_ = 0;
    std::deque<std::string> lineTexts_;
    int32_t settings_[TL_FILTER_SETTINGS_INTS];
    int32_t lastTrend_[TL_LAST_TREND_INTS] = {-1, -1, -1, -1};
    int32_t cacheLines_[TL_TREND_CACHE_INTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<unsigned char> stats_ = std::vector<unsigned char>(TL_STATS_BYTES, 0);
    std::vector<unsigned char> orders_ = std::vector<unsigned char>(TL_ORDER_SET_BYTES, 0);
    std::vector<MqlString> orderSymbols_ = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});
    std::string symbol_ = "EURUSD";
    int32_t info_[64] = {};
    int32_t debug_[256] = {};
    int32_t text_[512] = {};
    int32_t parseText_[64] = {};
};

RoadOutcome driveOnce() { return Chart().drive(); }

constexpr const char* kLogPath = "tradelib_threads_test.log";

TEST(Threads, EightChartsDriveTheRoadWhileTheCommandTableAndTheLogAreSetUpAgain) {
    constexpr int kCharts = 8;
    constexpr int kRounds = 100;
    ASSERT_EQ(libInit(TL_VERSION), 0);
    _TR_init_common();

    // The road driven alone: the signal, the order and its listing as one
    // chart sees them.
    const RoadOutcome alone = driveOnce();
    ASSERT_EQ(alone.texts.size(), 10u);
    EXPECT_EQ(alone.texts[4], roadtest::kSignalDebug);
    EXPECT_EQ(alone.texts[5],
              std::string(roadtest::kBookedListing) + roadtest::kBookedOrderInfo + roadtest::kBookedLineInfo);
    EXPECT_EQ(alone.texts[7], roadtest::kPartialTPDebug);
    EXPECT_EQ(alone.texts[8], roadtest::kProfitSLDebug);
    EXPECT_EQ(alone.texts[9], " **ALL**  c=0/0.00 | ");

    std::atomic<int> chartsRunning{kCharts};
    std::atomic<bool> start{false};
    std::atomic<long> setupRounds{0};
    std::vector<int> differing(kCharts, 0);
    std::vector<RoadOutcome> firstDiffering(kCharts);

    std::thread setup([&] {
        while (!start.load()) std::this_thread::yield();
        while (chartsRunning.load() > 0) {
            _TR_init_common();
            logInit(kLogPath);
            logExit();
            setupRounds.fetch_add(1);
        }
    });
    std::vector<std::thread> charts;
    for (int chart = 0; chart < kCharts; ++chart) {
        charts.emplace_back([&, chart] {
            while (!start.load()) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                RoadOutcome outcome = driveOnce();
                if (outcome != alone && differing[chart]++ == 0) firstDiffering[chart] = std::move(outcome);
            }
            chartsRunning.fetch_sub(1);
        });
    }
    start.store(true);
    for (std::thread& chart : charts) chart.join();
    setup.join();

    EXPECT_GT(setupRounds.load(), 0);
    EXPECT_FALSE(std::filesystem::exists(kLogPath)) << "the log wrote a file";
    for (int chart = 0; chart < kCharts; ++chart) {
        EXPECT_EQ(differing[chart], 0) << "chart " << chart;
        if (differing[chart] > 0) {
            EXPECT_EQ(firstDiffering[chart].results, alone.results) << "chart " << chart;
            EXPECT_EQ(firstDiffering[chart].texts, alone.texts) << "chart " << chart;
        }
    }
}

}  // namespace
#endif
