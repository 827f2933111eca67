#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/inputs/history_csv.h"
#include "replay/inputs/hst_file.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/refusal.h"
#include "replay/replay_api.h"

namespace {

using replay::Bar;
using replay::HistoryHeader;

const std::vector<Bar> kBars = {
    {1550239200, 1.12525, 1.12851, 1.12514, 1.12686, 9915},
    {1550242800, 1.12686, 1.1276, 1.12574, 1.12628, 7985},
    {1550246400, 1.12628, 1.12700, 1.12600, 1.12650, 0},
};

std::filesystem::path temporary(const std::string& name) { return std::filesystem::temp_directory_path() / name; }

TEST(HstFile, ARoundTripGivesTheBarsAndTheHeaderBack) {
    const HistoryHeader header{"USDJPY.x", 240, 3};
    const std::string bytes = replay::hstBytes(header, kBars);
    ASSERT_EQ(bytes.size(), 148u + 3 * 60u);
    // The fields at their places, little-endian.
    int32_t version = 0, period = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&period, bytes.data() + 80, 4);
    EXPECT_EQ(version, 401);
    EXPECT_EQ(period, 240);
    EXPECT_STREQ(bytes.data() + 68, "USDJPY.x");
    double high = 0.0;
    std::memcpy(&high, bytes.data() + 148 + 60 + 16, 8);
    EXPECT_EQ(high, 1.1276);

    const replay::HistoryFile read = replay::parseHst(bytes, "h.hst");
    ASSERT_TRUE(read.header);
    EXPECT_EQ(read.header->symbol, "USDJPY.x");
    EXPECT_EQ(read.header->periodMinutes, 240);
    EXPECT_EQ(read.header->digits, 3);
    ASSERT_EQ(read.bars.size(), kBars.size());
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        EXPECT_EQ(std::memcmp(&read.bars[i], &kBars[i], sizeof(Bar)), 0) << "bar " << i;
    }
}

TEST(HstFile, ReadWhereverAHistoryIsTakenByItsNameOrItsBytes) {
    for (const std::string name : {"tradelib-EURUSD60.hst", "tradelib-history.dat"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = temporary(name);
        replay::writeHstFile(path.string(), HistoryHeader{"GBPUSD", 60, 5}, kBars);
        const replay::HistoryFile read = replay::readHistoryFile(path.string());
        EXPECT_EQ(read.bars.size(), 3u);
        replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
        settings.timeframe = "D1";
        EXPECT_TRUE(replay::applyHistory(settings, read, path.string()).empty());
        EXPECT_EQ(settings.symbol, "GBPUSD");
        EXPECT_EQ(settings.timeframe, "H1");
        EXPECT_EQ(settings.digits, 5);
        std::filesystem::remove(path);
    }
}

TEST(HstFile, TheHeaderGivesWayToSettings) {
    replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
    replay::applySetting(settings, "symbol", "EURUSD.m", "option --set", 0);
    replay::applySetting(settings, "digits", "4", "option --set", 0);
    replay::applyHistory(settings, replay::parseHst(replay::hstBytes({"EURUSD", 240, 5}, kBars), "h.hst"), "h.hst");
    EXPECT_EQ(settings.symbol, "EURUSD.m");
    EXPECT_EQ(settings.timeframe, "H4");
    EXPECT_EQ(settings.digits, 4);
    EXPECT_DOUBLE_EQ(settings.point, 0.0001);
}

TEST(HstFile, AMalformedFileIsRefusedWithItsRecord) {
    const std::string good = replay::hstBytes({"EURUSD", 60, 5}, kBars);
    const auto patched = [&good](std::size_t at, auto value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {patched(0, int32_t{400}), "h.hst: header: version 400: only the terminal's version 401 is read"},
        {good.substr(0, 100), "h.hst: header: the header is cut short: 100 of its 148 bytes"},
        {good.substr(0, 148), "h.hst: the history holds no bars"},
        {good.substr(0, good.size() - 1), "h.hst: record 3: cut short: 59 of its 60 bytes"},
        {patched(80, int32_t{61}), "h.hst: header: the period 61 is none of the terminal's timeframes' minutes"},
        {patched(84, int32_t{9}), "h.hst: header: the digits 9 lie outside 0 to 8"},
        {patched(148 + 60 + 16, 1.12), "h.hst: record 2: the high 1.12 lies below the bar's open, low or close"},
        {patched(148 + 24, 1.126), "h.hst: record 1: the low 1.126 lies above the bar's open or close"},
        {patched(148 + 120 + 8, -1.0), "h.hst: record 3: the open -1 is not a price above 0"},
        {patched(148 + 120, int64_t{1550242800}),
         "h.hst: record 3: the time 2019.02.15 15:00 is not after the previous record's 2019.02.15 15:00"},
        {patched(148 + 60, int64_t{-5}), "h.hst: record 2: the time -5 is no terminal time"},
    };
    for (const auto& [bytes, message] : cases) {
        replaytest::expectRefusal([&bytes] { replay::parseHst(bytes, "h.hst"); }, message);
    }
}

}  // namespace
