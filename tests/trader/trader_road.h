// The chart, bars and trader arrays of the road of one bar (tests/integration),
// with the calls a caller of the trader makes on them: the fixture of the
// trader's tests.
#ifndef TRADELIB_TESTS_TRADER_TRADER_ROAD_H
#define TRADELIB_TESTS_TRADER_TRADER_ROAD_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "integration/road_chart.h"
#include "tradelib.h"

namespace tradertest {

using roadtest::RoadChart;

struct Action {
    int32_t kind, cmd, ticket;
    double lots, price, sl, tp;
    int32_t record, trendKind, reason, coverLevel, consume;
};

class TraderRoad : public ::testing::Test {
protected:
    void SetUp() override {
        _TR_init_common();
        for (const roadtest::ChartLine& line : roadtest::kLines) chart.addLine(line.name, line.description, line.price);
        initArrays(0, chart.stats.data());
        ASSERT_EQ(trSettingsDefaults(settings.data(), TL_TS_DOUBLES), TL_TS_DOUBLES);
        settings[TL_TS_LOTS] = 0.2057;
        settings[TL_TS_BREAK_BARS] = 3;
        settings[TL_TS_PULLBACK_BARS] = 2;
        settings[TL_TS_REVERSAL_BARS] = 5;
        settings[TL_TS_MAGIC] = roadtest::kMagic;
        settings[TL_TS_COVER_LEVELS] = 0;
        ASSERT_EQ(trMemoryReset(memory.data(), TL_TRADER_MEMORY_INTS), TL_TRADER_MEMORY_INTS);
    }

    int32_t tick(bool newBar) {
        return trTick(bars.data(), bars.count(), newBar ? 1 : 0, 0, chart.markets,
                      chart.lineStrings.data(), chart.lines.data(), chart.lineCount, 0, chart.stats.data(),
                      chart.orders.data(), settings.data(), memory.data(), actions.data(), TL_ACT_ROWS, info, 1024,
                      debug, 4096);
    }

    Action row(int32_t index) const {
        const double* c = actions.data() + index * TL_ACT_CELLS;
        return Action{static_cast<int32_t>(c[TL_ACT_KIND]),        static_cast<int32_t>(c[TL_ACT_CMD]),
                      static_cast<int32_t>(c[TL_ACT_TICKET]),      c[TL_ACT_LOTS],
                      c[TL_ACT_PRICE],                             c[TL_ACT_SL],
                      c[TL_ACT_TP],                                static_cast<int32_t>(c[TL_ACT_RECORD]),
                      static_cast<int32_t>(c[TL_ACT_TREND_KIND]),  static_cast<int32_t>(c[TL_ACT_REASON]),
                      static_cast<int32_t>(c[TL_ACT_COVER_LEVEL]), static_cast<int32_t>(c[TL_ACT_CONSUME])};
    }

    int32_t report(int32_t index, bool done, int32_t ticket, double price, double lots, int32_t error = 0) {
        return trReport(0, chart.stats.data(), chart.orderSymbols.data(), chart.orders.data(), chart.lineStrings.data(),
                        chart.lines.data(), settings.data(), memory.data(), actions.data(), TL_ACT_ROWS, index,
                        done ? 1 : 0, ticket, price, lots, roadtest::kOpenTime, error, textOut, 256, info, 1024);
    }

    // The description the caller stores back after a done outcome that cut a command.
    void storeDescription(int32_t record) {
        chart.lineTexts.push_back(intBufferToString(textOut));
        chart.lineStrings[record * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] =
            MqlString{static_cast<int32_t>(chart.lineTexts.back().size()), chart.lineTexts.back().data()};
    }

    std::string infoText() const { return intBufferToString(const_cast<int32_t*>(info)); }
    std::vector<unsigned char> bookBytes() const {
        std::vector<unsigned char> bytes(chart.stats);
        bytes.insert(bytes.end(), chart.orders.begin(), chart.orders.end());
        return bytes;
    }

    RoadChart chart;
    filtertest::BarBlock bars{roadtest::hourlyBars()};
    std::vector<double> settings = std::vector<double>(TL_TS_DOUBLES, 0.0);
    std::vector<int32_t> memory = std::vector<int32_t>(TL_TRADER_MEMORY_INTS, 0);
    std::vector<double> actions = std::vector<double>(TL_ACT_ROWS * TL_ACT_CELLS, 0.0);
    int32_t info[1024] = {};
    int32_t debug[4096] = {};
    int32_t textOut[256] = {};
};

}  // namespace tradertest

#endif
