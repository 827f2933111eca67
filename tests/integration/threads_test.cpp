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
#include "integration/road_chart.h"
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

// One chart driving the road, on arrays fresh for each drive, noting every result and text.
class Chart {
public:
    RoadOutcome drive() {
        // Lines found on the chart and parsed.
        for (const roadtest::ChartLine& line : roadtest::kLines) addLine(line.name, line.description, line.price);
        for (int32_t record = 0; record < chart_.lineCount; ++record) {
            result(getTRCmds(chart_.lines.data(), record));
            for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind)
                for (int32_t n = 0; n < 2; ++n) result(getTRParam(chart_.lines.data(), record, kind, n));
        }

        // The first tick of the bar: the filter's signal and its texts.
        std::vector<BarRecord> history = roadtest::hourlyBars();
        result(chart_.filterTrendClose(BarBlock(history)));
        lastTrend();
        text(chart_.info);
        text(chart_.debug);
        _TR_saveFilterCacheTrendlineLst(chart_.filterCacheLines, kOpBuy, 1, chart_.lastTrend);

        // The order's levels and lots.
        const double open = getOpeningPrice(0, kOpBuy, chart_.markets, 0.0, 0);
        const double sl =
            adjustSL(0, kOpBuy, chart_.markets, _TR_getSL(0, chart_.markets, chart_.lines.data(), kOpBuy, open));
        const double tp =
            adjustTP(0, kOpBuy, chart_.markets, _TR_getTP(0, chart_.markets, chart_.lines.data(), kOpBuy, open));
        const double lots = adjustLots(0, chart_.markets, 0.2057, 0);
        for (double value : {open, sl, tp, lots}) result(value);

        // Booked and shown.
        initArrays(0, chart_.stats.data());
        const int32_t pos = insertIndexOfTck(0, chart_.stats.data(), chart_.orders.data(), roadtest::kTicket, 1);
        result(pos);
        result(insertOrderAt(0, chart_.stats.data(), chart_.orderSymbols.data(), chart_.orders.data(), pos, 0, kOpBuy,
                             roadtest::kTicket, lots, open, 0.0, sl, tp, 0.0, roadtest::kOpenTime, roadtest::kMagic,
                             roadtest::kTicket, lots));
        if (pos >= 0 && pos < TL_ORDER_SET_SLOTS) chart_.orderSymbols[pos] = MqlString{6, chart_.symbol.data()};
        updateArrayIndexes(0, chart_.stats.data(), chart_.orders.data(), 0);
        result(getOrdersIndexFirst(0, chart_.stats.data(), kOpBuy));
        _printArrays(0, chart_.stats.data(), chart_.orderSymbols.data(), chart_.orders.data(), -1, 0, chart_.text, 512,
                     0);
        getOrderInfo(0, chart_.stats.data(), chart_.orders.data(), chart_.text, 512, kOpBuy);
        _TR_getTrendLineInfo(0, chart_.markets, chart_.lineStrings.data(), chart_.lines.data(), chart_.lineCount,
                             chart_.text, 512, kOpBuy);
        text(chart_.text);

        // The cached signal on the next tick, and no new signal on the next bar.
        chart_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] =
            chart_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = -1;
        _TR_loadFilterCacheTrendlineLst(chart_.filterCacheLines, kOpBuy, 1, chart_.lastTrend);
        lastTrend();
        history.back().close = 1.20230;
        history.push_back({history.back().time + 3600, 1.20230, 1.20220, 1.20240, 1.20231, 20});
        result(chart_.filterTrendClose(BarBlock(history)));
        text(chart_.debug);

        // Later ticks: the partial take-profit and the profit stop-loss.
        chart_.quote(roadtest::kBidShortOfTP);
        result(chart_.partialTP(open, tp));
        chart_.quote(roadtest::kBidAtTP);
        result(chart_.partialTP(open, tp));
        lastTrend();
        text(chart_.debug);
        const double profitSL = chart_.profitSL(open, tp);
        result(profitSL);
        lastTrend();
        text(chart_.debug);
        result(adjustSL(
            0, kOpBuy, chart_.markets,
            getSL(0, kOpBuy, chart_.markets, getMarketBid(0, chart_.markets), static_cast<int32_t>(profitSL))));

        // The order leaves the book.
        result(removeOrderAt(0, chart_.stats.data(), chart_.orderSymbols.data(), chart_.orders.data(),
                             indexOfTck(0, chart_.stats.data(), chart_.orders.data(), roadtest::kTicket, 0, 1)));
        result(getOrdersCountAll(0, chart_.stats.data()));
        _printArrays(0, chart_.stats.data(), chart_.orderSymbols.data(), chart_.orders.data(), -1, 0, chart_.text, 512,
                     1);
        text(chart_.text);
        return std::move(outcome_);
    }

private:
    void result(double value) { outcome_.results.push_back(value); }
    void text(int32_t* buffer) { outcome_.texts.emplace_back(intBufferToString(buffer)); }
    void lastTrend() {
        for (int32_t cell : chart_.lastTrend) result(cell);
    }

    void addLine(const std::string& name, const std::string& description, double price) {
        const roadtest::RoadChart::AddedLine added = chart_.addLine(name, description, price);
        result(added.inserted);
        result(added.parsed);
        text(chart_.parseText);
    }

    RoadOutcome outcome_;
    roadtest::RoadChart chart_;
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
