// One chart's arrays for the road of one bar through the C exports, as an
// Expert Advisor keeps them, with the calls it makes on them: lines into the
// trend-line table, the filters, a quote. The road test and the thread test
// drive the road on it.
#ifndef TRADELIB_TESTS_INTEGRATION_ROAD_CHART_H
#define TRADELIB_TESTS_INTEGRATION_ROAD_CHART_H

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "filters/filter_fixture.h"
#include "integration/one_bar_road.h"
#include "tradelib.h"

namespace roadtest {

struct RoadChart {
    double markets[TL_MARKET_ROW];
    std::vector<double> lines = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> lineStrings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    int32_t lineCount = 0;
    std::deque<std::string> lineTexts;  // the chart objects' names and descriptions, at fixed addresses

    int32_t settings[TL_FILTER_SETTINGS_INTS];
    int32_t lastTrend[TL_LAST_TREND_INTS] = {-1, -1, -1, -1};
    int32_t filterCacheLines[TL_TREND_CACHE_INTS] = {-1, -1, -1, -1, -1, -1, -1, -1};

    std::vector<unsigned char> stats = std::vector<unsigned char>(TL_STATS_BYTES, 0);
    std::vector<unsigned char> orders = std::vector<unsigned char>(TL_ORDER_SET_BYTES, 0);
    std::vector<MqlString> orderSymbols = std::vector<MqlString>(TL_ORDER_SET_SLOTS, MqlString{0, nullptr});
    std::string symbol = "EURUSD";

    int32_t info[64] = {};
    int32_t debug[256] = {};
    int32_t text[512] = {};
    int32_t parseText[64] = {};

    RoadChart() {
        std::copy(std::begin(kMarkets), std::end(kMarkets), markets);
        std::copy(std::begin(kSettings), std::end(kSettings), settings);
    }

    // What _TR_insertEmpty and _TR_parseParams answered for a new line.
    struct AddedLine {
        int32_t inserted;
        int32_t parsed;
    };

    // A new horizontal line on the chart becomes a trend-line record.
    AddedLine addLine(const std::string& name, const std::string& description, double price) {
        const int32_t pos = lineCount;
        AddedLine added{_TR_insertEmpty(lineStrings.data(), lines.data(), lineCount, pos), 0};
        ++lineCount;
        lineStrings[pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = keep(name);
        lineStrings[pos * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] = keep(description);
        setTRProperties(lines.data(), pos, TL_TR_TYPE_HLINE, 0.0, price, 0.0, 0.0);
        setTRPrice(lines.data(), pos, 0, price);
        added.parsed =
            _TR_parseParams(lineStrings.data(), lines.data(), debug, 256, kPipPoints, pos, parseText, 64, -1, 0);
        return added;
    }

    int32_t filterTrendClose(const filtertest::BarBlock& bars) {
        return _TR_filterTrendClose(bars.data(), bars.count(), 0, markets, lineStrings.data(), lines.data(), lineCount,
                                    settings, lastTrend, info, 64, debug, 256, kOpBuy, getTRCmdIdxStart(kOpBuy), -1);
    }
    double partialTP(double openPrice, double takeProfit) {
        return _TR_filterTrendPartialTP(0, markets, lineStrings.data(), lines.data(), lineCount, lastTrend, debug, 256,
                                        kOpBuy, openPrice, takeProfit);
    }
    double profitSL(double openPrice, double takeProfit) {
        return _TR_filterTrendProfitSL(0, markets, lineStrings.data(), lines.data(), lineCount, lastTrend, debug, 256,
                                       kOpBuy, openPrice, takeProfit);
    }

    void quote(double bid) {
        markets[TL_MARKET_BID] = bid;
        markets[TL_MARKET_ASK] = _NormalizeDouble(bid + kSpreadPoints * markets[TL_MARKET_POINT], 5);
    }

private:
    MqlString keep(const std::string& s) {
        lineTexts.push_back(s);
        return MqlString{static_cast<int32_t>(s.size()), lineTexts.back().data()};
    }
};

}  // namespace roadtest

#endif
