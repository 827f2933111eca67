#include <gtest/gtest.h>

#include <string>

#include "replay/outputs/report_assets.h"
#include "replay/outputs/report_html.h"
#include "replay/replay_api.h"
#include "report/synthetic_replay.h"
#include "unpack.h"

namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

const replay::Settings kSettings;

replay::ReportInput input(const reporttest::SyntheticReplay& replay) {
    return replay::ReportInput{{replay.bars, replay.lines, replay.result, replaytest::commandWords(), kSettings,
                                "EURUSD & <co>"},
                               replay.summaryJson};
}

std::string page(const reporttest::SyntheticReplay& replay) { return replay::renderReport(input(replay)); }

std::string data(const reporttest::SyntheticReplay& replay) { return replay::reportData(input(replay)); }

TEST(ReportHtml, IsOnePageThatLoadsNothingAndCarriesTheLibrarysLicence) {
    const std::string html = page(reporttest::syntheticReplay(3000, 400));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
    EXPECT_EQ(html.find("<script src"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_NE(html.find(replay::chartLibraryScript()), std::string::npos);
    EXPECT_NE(html.find("Lightweight Charts&#8482; " + replay::chartLibraryVersion()), std::string::npos);
    EXPECT_NE(html.find("TradingView Lightweight Charts\xe2\x84\xa2\nCopyright (c)"), std::string::npos);
    EXPECT_NE(html.find("Apache License"), std::string::npos);
    EXPECT_NE(html.find("Permission is hereby granted"), std::string::npos);  // fancy-canvas's MIT licence
    EXPECT_NE(html.find("<h1>EURUSD &amp; &lt;co&gt;</h1>"), std::string::npos);
    // The watch, the library, the data and the page's script; a "</script>" in a line's name or the statistics ends none.
    EXPECT_EQ(count(html, "</script>"), 4u);
    EXPECT_EQ(html.find("{{"), std::string::npos);
}

TEST(ReportHtml, TheDataCarriesTheOrdersTheirEventsAndTheAccount) {
    const reporttest::SyntheticReplay replay = reporttest::syntheticReplay(3000, 400);
    const std::string json = data(replay);
    EXPECT_NE(json.find("\"symbol\":\"EURUSD\",\"digits\":5,\"point\":1e-05"), std::string::npos);
    EXPECT_NE(json.find("\"account\":true"), std::string::npos);
    EXPECT_NE(json.find("\"name\":\"M1\",\"seconds\":60,\"whole\":true"), std::string::npos);
    EXPECT_NE(json.find("\"name\":\"Up\\u003c/script\\u003e\",\"description\":\"buyStart 5, 30 \\u0026 more\",\"trend\":true"),
              std::string::npos);
    EXPECT_NE(json.find("{\"line\":0,\"kind\":\"sellSL\",\"buy\":false,\"segments\":\""), std::string::npos);
    EXPECT_NE(json.find("{\"line\":1,\"kind\":\"buyStart\",\"buy\":true,\"segments\":\""), std::string::npos);
    EXPECT_EQ(json.find("\"events\":\"\""), std::string::npos);
    EXPECT_NE(json.find("\"strings\":[\"Up\\u003c/script\\u003e buyStart\""), std::string::npos);
    EXPECT_NE(json.find("\"summary\":\"{\\\"initial_deposit\\\": 10000"), std::string::npos);
    EXPECT_EQ(json.find('<'), std::string::npos);
}

// Eight H1 bars, two H4 bars of four, one D1 bar. Equity at the closes 10000, 9990,
// 10020, 9980 | 10030, 10000, 10040, 10040 on a deposit of 10000: the falls
// from the highest close so far are 0, 10, 0, 40 | 0, 30, 0, 0; an H4 bar
// carries the deepest of its four, 40 and 30, the D1 bar 40. The deepest, 40 at 03:00, is
// 0.40% of its peak 10020.
TEST(ReportHtml, EachBarCarriesTheDrawdownAtItsCloseAndACoarseBarTheDeepestOfItsBars) {
    reporttest::SyntheticReplay replay;
    const double equities[] = {10000, 9990, 10020, 9980, 10030, 10000, 10040, 10040};
    for (std::size_t i = 0; i < 8; ++i) {
        replay.bars.push_back(replay::Bar{1262563200 + static_cast<int64_t>(i) * 3600, 1.1, 1.1, 1.1, 1.1, 0});
        replay.result.account.push(10000.0, equities[i]);
    }
    const std::string json = data(replay);
    EXPECT_NE(json.find("\"deepestDrawdown\":{\"time\":1262574000,\"money\":40.00,\"percent\":0.40}"), std::string::npos)
        << json;
    // Every third number of a chunk's account (balance step, equity less balance, fall step) adds up to the falls in cents.
    std::vector<std::vector<int64_t>> falls;
    for (std::size_t at = json.find("\"account\":\""); at != std::string::npos; at = json.find("\"account\":\"", at + 1)) {
        const std::size_t from = at + 11;
        const std::vector<int64_t> money = replaytest::unpack(json.substr(from, json.find('"', from) - from));
        falls.emplace_back();
        int64_t fall = 0;
        for (std::size_t i = 2; i < money.size(); i += 3) falls.back().push_back(fall += money[i]);
    }
    EXPECT_EQ(falls, (std::vector<std::vector<int64_t>>{{0, 1000, 0, 4000, 0, 3000, 0, 0}, {4000, 3000}, {4000}}));
}

TEST(ReportHtml, AReplayWithoutOrdersLevelsOrAccountStillMakesAPage) {
    reporttest::SyntheticReplay replay = reporttest::syntheticReplay(500, 1000);
    replay.result = replay::ReplayResult{};
    replay.summaryJson.clear();
    const std::string json = data(replay);
    EXPECT_NE(json.find("\"account\":false"), std::string::npos);
    EXPECT_NE(json.find("\"tracks\":[],\"orders\":\"\",\"closes\":\"\",\"events\":\"\",\"strings\":[],\"summary\":\"\"}"),
              std::string::npos);
    EXPECT_EQ(count(page(replay), "</script>"), 4u);

    replay.bars.clear();
    EXPECT_NE(data(replay).find("\"bars\":0,\"first\":0,\"last\":0,\"account\":false,\"levels\":[]"), std::string::npos);
}

// 3.7 million M1 bars (ten years) with an order every 200 bars, 18,498 orders
// with 73,992 events: the page stays a few megabytes, and still carries the
// history from its first bar to its last at every coarse level.
TEST(ReportHtml, AHistoryOfMillionsOfBarsGivesAPageOfAFewMegabytes) {
    const reporttest::SyntheticReplay replay = reporttest::syntheticReplay(3700000, 200);
    const std::string html = page(replay);
    EXPECT_LT(html.size(), 4u * 1000 * 1000);
    for (const char* whole : {"H1", "H4", "D1", "W1", "MN1"}) {
        EXPECT_NE(html.find("\"name\":\"" + std::string(whole) + "\",\"seconds\""), std::string::npos) << whole;
    }
    EXPECT_NE(html.find("\"name\":\"H1\",\"seconds\":3600,\"whole\":true"), std::string::npos);
    EXPECT_NE(html.find("\"name\":\"M1\",\"seconds\":60,\"whole\":false"), std::string::npos);
}

}  // namespace
