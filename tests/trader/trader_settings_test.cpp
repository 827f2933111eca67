// The trader's settings array: the defaults, and a refusal that names the
// setting and its value for every cell out of its range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "trader/trader_settings.h"
#include "tradelib.h"

namespace {

std::vector<double> defaults() {
    std::vector<double> settings(TL_TS_DOUBLES, -7.0);
    EXPECT_EQ(trSettingsDefaults(settings.data(), TL_TS_DOUBLES), TL_TS_DOUBLES);
    return settings;
}

std::string refusal(const std::vector<double>& settings) {
    int32_t text[256] = {};
    EXPECT_EQ(trCheckSettings(settings.data(), text, 256), 0);
    return intBufferToString(text);
}

TEST(TraderSettings, DefaultsAreUsableAndASmallArrayIsNotWritten) {
    const std::vector<double> settings = defaults();
    int32_t text[16] = {1};
    EXPECT_EQ(trCheckSettings(settings.data(), text, 16), 1);
    EXPECT_STREQ(intBufferToString(text), "");
    EXPECT_EQ(settings[TL_TS_LOTS], 0.1);
    EXPECT_EQ(settings[TL_TS_DEFAULT_SL], 300);
    EXPECT_EQ(settings[TL_TS_MAX_ORDERS], 3);
    EXPECT_EQ(settings[TL_TS_COVER_LEVELS], 3);
    EXPECT_EQ(settings[TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_CLOSE_PERCENT], 50);
    // The cells past the plan's levels in use are written too, with 0.
    EXPECT_EQ(settings[TL_TS_DOUBLES - 1], 0);

    std::vector<double> small(TL_TS_DOUBLES - 1, -7.0);
    EXPECT_EQ(trSettingsDefaults(small.data(), TL_TS_DOUBLES - 1), 0);
    EXPECT_EQ(small[0], -7.0);
    EXPECT_EQ(trSettingsDefaults(nullptr, TL_TS_DOUBLES), 0);
    EXPECT_EQ(trCheckSettings(nullptr, text, 16), 0);
}

TEST(TraderSettings, EachRefusalNamesTheSettingAndItsValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t cell;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {TL_TS_LOTS, 0, "trader setting TL_TS_LOTS is 0: a number above 0 and at most 1000000 is needed\n"},
        {TL_TS_LOTS, nan, "trader setting TL_TS_LOTS is nan: a number above 0 and at most 1000000 is needed\n"},
        {TL_TS_MAX_LOTS, -1, "trader setting TL_TS_MAX_LOTS is -1: a number from 0 to 1000000 is needed\n"},
        {TL_TS_FACTOR, 0, "trader setting TL_TS_FACTOR is 0: a whole number from 1 to 1000 is needed\n"},
        {TL_TS_BREAK_BARS, 2.5, "trader setting TL_TS_BREAK_BARS is 2.5: a whole number from 0 to 72 is needed\n"},
        {TL_TS_REVERSAL_BARS, 72,
         "trader setting TL_TS_REVERSAL_BARS is 72: a whole number from 0 to 71 is needed\n"},
        {TL_TS_PULLBACK_BARS, 66,
         "trader setting TL_TS_BREAK_BARS + TL_TS_PULLBACK_BARS is 72: together they must not exceed 71 bars, the "
         "line prices' reach\n"},
        {TL_TS_SEARCH_END, -2, "trader setting TL_TS_SEARCH_END is -2: a whole number from -1 to 1000000 is needed\n"},
        {TL_TS_PARTIAL_BASE, 2, "trader setting TL_TS_PARTIAL_BASE is 2: a whole number from 0 to 1 is needed\n"},
        {TL_TS_MAX_ORDERS, 0, "trader setting TL_TS_MAX_ORDERS is 0: a whole number from 1 to 1000 is needed\n"},
        {TL_TS_COVER_LEVELS, 12, "trader setting TL_TS_COVER_LEVELS is 12: a whole number from 0 to 11 is needed\n"},
        {TL_TS_COVER + TL_COVER_LEVEL + TL_COVER_CLOSE_PERCENT, 101,
         "trader setting TL_TS_COVER level 1 close percent is 101: a whole number from 0 to 100 is needed\n"},
        {TL_TS_COVER + 2 * TL_COVER_LEVEL + TL_COVER_DISTANCE, 400,
         "trader setting TL_TS_COVER level 2 distance is 400: each level's distance must exceed the one before\n"},
    };
    for (const Case& c : cases) {
        std::vector<double> settings = defaults();
        settings[static_cast<std::size_t>(c.cell)] = c.value;
        EXPECT_EQ(refusal(settings), c.text) << "cell " << c.cell;
    }
}

TEST(TraderSettings, ARefusedTickWritesNoActionAndSaysWhy) {
    std::vector<double> settings = defaults();
    settings[TL_TS_MAX_ORDERS] = -3;
    std::vector<double> actions(TL_ACT_CELLS, 5.0);
    int32_t memory[TL_TRADER_MEMORY_INTS];
    ASSERT_EQ(trMemoryReset(memory, TL_TRADER_MEMORY_INTS), TL_TRADER_MEMORY_INTS);
    std::vector<double> markets(TL_MARKET_ROW, 0.0);
    std::vector<unsigned char> stats(TL_STATS_BYTES, 0), orders(TL_ORDER_SET_BYTES, 0);
    int32_t info[64] = {}, debug[64] = {};
    EXPECT_EQ(trTick(nullptr, 0, 1, 0, markets.data(), nullptr, nullptr, 0, 0, stats.data(), orders.data(),
                     settings.data(), memory, actions.data(), 1, info, 64, debug, 64),
              -1);
    EXPECT_STREQ(intBufferToString(debug),
                 "trader setting TL_TS_MAX_ORDERS is -3: a whole number from 1 to 1000 is needed\n");
    EXPECT_EQ(actions, std::vector<double>(TL_ACT_CELLS, 5.0));
}

}  // namespace

// The settings read last are kept to compare with the next call's: a cell
// changed between two calls, in the same array or another, is read anew.
TEST(TraderSettings, ACellChangedBetweenCallsIsReadAnew) {
    std::vector<double> settings = defaults();
    tradelib::TraderSettings read{};
    std::string refused;
    for (const double maxOrders : {3.0, 5.0, 5.0, 0.0, 5.0, 7.0}) {
        SCOPED_TRACE(maxOrders);
        settings[TL_TS_MAX_ORDERS] = maxOrders;
        refused.clear();
        const bool usable = tradelib::readTraderSettings(settings.data(), read, refused);
        EXPECT_EQ(usable, maxOrders > 0);
        if (usable) EXPECT_EQ(read.maxOrders, static_cast<int32_t>(maxOrders));
        else EXPECT_NE(refused.find("TL_TS_MAX_ORDERS is 0"), std::string::npos) << refused;
    }
    std::vector<double> other = settings;
    other[TL_TS_COVER_LEVELS] = 1;
    ASSERT_TRUE(tradelib::readTraderSettings(other.data(), read, refused));
    EXPECT_EQ(read.coverLevels, 1);
    EXPECT_EQ(read.cover[TL_COVER_LEVEL], 0);  // the second level, not in use
    ASSERT_TRUE(tradelib::readTraderSettings(settings.data(), read, refused));
    EXPECT_EQ(read.coverLevels, 3);
    EXPECT_EQ(read.cover[TL_COVER_LEVEL], 400);
}
