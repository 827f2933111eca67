#include <gtest/gtest.h>

#include "replay/refusal.h"
#include "replay/replay_api.h"
#include "replay/session/replay_session.h"
#include "replay/sweep/sweep_description.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_run.h"
#include "replay/sweep/sweep_table.h"

namespace {

const replay::LibraryApi& api() { return replaytest::linkedApi(); }

replay::Options sweepOptions(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--sweep");
    return replay::parseOptions(arguments, TRADELIB_DATA_DIR);
}

struct Sweep {
    replay::Options options;
    replay::SweepPlan plan;
    replay::SweepInputs inputs;

    explicit Sweep(std::vector<std::string> arguments)
        : options(sweepOptions(std::move(arguments))), plan(replay::planSweep(options)), inputs(api(), options, plan) {}

    std::vector<replay::PassResult> run(unsigned jobs) const {
        std::vector<uint64_t> passes;
        for (uint64_t pass = 1; pass <= plan.passes.size(); ++pass) passes.push_back(pass);
        return replay::runPasses(api(), options, plan, inputs, passes, jobs, false);
    }
};

// Each figure of each pass stands in the summary.json of the full replay of
// the pass's settings as the sweep shows it.
void expectTheFiguresOfItsReplay(const Sweep& sweep, const std::vector<replay::PassResult>& results) {
    for (const replay::PassResult& result : results) {
        const replay::SessionOutputs full =
            replay::runSession(api(), replay::passRequest(sweep.options, sweep.plan, result.pass));
        EXPECT_EQ(result.error, "") << result.pass;
        ASSERT_EQ(result.figures.size(), replay::summaryKeys().size()) << result.pass;
        for (std::size_t i = 0; i < result.figures.size(); ++i) {
            const std::string& key = replay::summaryKeys()[i];
            // A profit factor without a loss is the JSON string "inf".
            const bool number = replay::isNumericFigure(key) && result.figures[i] != "inf";
            const std::string value = number ? result.figures[i] : "\"" + result.figures[i] + "\"";
            // The last figure is followed by the run's record.
            EXPECT_NE(full.summaryJson.find("\n  \"" + key + "\": " + value + ",\n"), std::string::npos)
                << "pass " << result.pass << ": " << key;
        }
    }
}

std::string figure(const replay::PassResult& result, const std::string& key) {
    for (std::size_t i = 0; i < replay::summaryKeys().size(); ++i) {
        if (replay::summaryKeys()[i] == key) return result.figures.at(i);
    }
    return "";
}

// A pass's figures are those of the full replay of its settings.
TEST(SweepRun, APassGivesTheFiguresOfTheFullReplayOfItsSettings) {
    const Sweep sweep({"--history", TRADELIB_DATA_DIR "/EURUSD60.csv", "--history",
                       TRADELIB_REPLAY_FIXTURES "/USDJPY240.csv", "--lines", TRADELIB_DATA_DIR "/EURUSD60-lines.txt",
                       "--lines", TRADELIB_REPLAY_FIXTURES "/USDJPY240-lines.txt", "--vary", "factor=8,13", "--vary",
                       "spread=0:30:15", "--vary", "take_profit=0,150"});
    const std::vector<replay::PassResult> results = sweep.run(3);
    ASSERT_EQ(results.size(), 24u);
    expectTheFiguresOfItsReplay(sweep, results);
    EXPECT_EQ(results[1].values, (std::vector<std::string>{"8", "0", "150"}));
    EXPECT_NE(results[0].figures, results[12].figures);  // the other history
}

// A varied timeframe gathers the history into it, and each period keeps the
// bars before it as look-back: every pass as its replay with --set and
// --from/--to, H1, H4 and D1 each with bars of their own.
TEST(SweepRun, ATimeframePassReplaysTheHistoryGatheredIntoIt) {
    const Sweep sweep({"--vary", "timeframe=H1,H4,D1", "--period", "2019.03.01,2019.05.31", "--period", "2019.06.01,"});
    const std::vector<replay::PassResult> results = sweep.run(2);
    ASSERT_EQ(results.size(), 6u);
    expectTheFiguresOfItsReplay(sweep, results);
    EXPECT_EQ(figure(results[0], "bars"), "1582");  // counted apart from the replay
    EXPECT_EQ(figure(results[1], "bars"), "409");
    EXPECT_EQ(figure(results[2], "bars"), "79");
    EXPECT_EQ(figure(results[1], "from"), "2019.03.01 00:00");
    EXPECT_EQ(figure(results[2], "to"), "2019.05.31 00:00");
    EXPECT_NE(figure(results[0], "total_net_profit"), figure(results[1], "total_net_profit"));
}

TEST(SweepRun, ATimeframeThatCannotBeMadeFromTheHistoryIsRefusedBeforeAnyPass) {
    const replay::Options options = sweepOptions({"--vary", "timeframe=H4,M15"});
    const replay::SweepPlan plan = replay::planSweep(options);
    replaytest::expectRefusal([&] { replay::SweepInputs(api(), options, plan); },
                              "option --vary: timeframe: M15 is finer than the history's H1 bars (" TRADELIB_DATA_DIR
                              "/EURUSD60.csv)");
}

TEST(SweepRun, ARefusedSettingFailsItsPassAndTheSweepGoesOn) {
    const Sweep sweep({"--vary", "max_orders=0,2", "--vary", "spread=10,1.5"});
    const std::vector<replay::PassResult> results = sweep.run(2);
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].error,
              "option --vary: max_orders: trader setting TL_TS_MAX_ORDERS is 0: a whole number from 1 to 1000 is needed");
    EXPECT_TRUE(results[0].figures.empty());
    EXPECT_EQ(results[3].error, "option --vary: spread: not a whole number: \"1.5\"");
    EXPECT_EQ(results[2].error, "");
    EXPECT_EQ(results[2].figures.size(), replay::summaryKeys().size());
}

TEST(SweepRun, TheRankedTableDoesNotDependOnTheThreads) {
    const Sweep sweep({"--vary", "factor=0:12:3", "--vary", "spread=0:20:10"});
    replay::SweepTable one = replay::resultTable(sweep.plan, sweep.run(1));
    replay::SweepTable many = replay::resultTable(sweep.plan, sweep.run(8));
    replay::rankRows(one, sweep.plan.order);
    replay::rankRows(many, sweep.plan.order);
    EXPECT_EQ(replay::tableCsv(one), replay::tableCsv(many));
}

// Refused passes last, equal figures by pass number, the rest by the figure.
TEST(SweepTable, RanksByTheFigureThenByPassWithFailuresLast) {
    replay::SweepTable table{{"pass", "history", "total_net_profit", "maximal_drawdown", "error"},
                             {{"1", "h", "5.00", "3.00", ""},
                              {"2", "h", "", "", "refused"},
                              {"3", "h", "12.50", "1.00", ""},
                              {"4", "h", "5.00", "1.00", ""},
                              {"5", "h", "-7.00", "9.00", ""}}};
    const auto passes = [&table] {
        std::string order;
        for (const auto& row : table.rows) order += row[0];
        return order;
    };
    replay::rankRows(table, replay::sweepOrder("total_net_profit"));
    EXPECT_EQ(passes(), "31452");
    replay::rankRows(table, replay::sweepOrder("maximal_drawdown"));
    EXPECT_EQ(passes(), "34152");
}

TEST(SweepTable, ALossFreeProfitFactorRanksAboveEveryFiniteOne) {
    replay::SweepTable table{{"pass", "history", "profit_factor", "error"},
                             {{"1", "h", "1.78", ""}, {"2", "h", "inf", ""}, {"3", "h", "0.00", ""}, {"4", "h", "9.50", ""}}};
    replay::rankRows(table, replay::sweepOrder("profit_factor"));
    std::string order;
    for (const auto& row : table.rows) order += row[0];
    EXPECT_EQ(order, "2413");
}

TEST(SweepTable, CsvReadsBackCellsWithCommasQuotesAndLineBreaks) {
    const replay::SweepTable table{{"pass", "error"},
                                   {{"1", "lines.txt:3: \"a, b\" is\nrefused"}, {"2", ""}, {"3", "\"\""}}};
    const std::string csv = replay::tableCsv(table);
    EXPECT_EQ(csv, "pass,error\n1,\"lines.txt:3: \"\"a, b\"\" is\nrefused\"\n2,\n3,\"\"\"\"\"\"\n");
    const replay::SweepTable back = replay::readTableCsv(csv, "sweep.csv");
    EXPECT_EQ(back.header, table.header);
    EXPECT_EQ(back.rows, table.rows);
    EXPECT_THROW(replay::readTableCsv("pass,error\n1\n", "sweep.csv"), replay::InputError);
    EXPECT_THROW(replay::readTableCsv("pass,error\n1,\"open\n", "sweep.csv"), replay::InputError);
}

TEST(SweepDescription, ReadsBackWhatItWrites) {
    const Sweep sweep({"--vary", "cover=200:10:0:0,400:200:0:50", "--vary", "spread=5", "--sample", "1", "--seed", "9"});
    replay::SweepDescription description = replay::describeSweep(sweep.plan);
    description.shard = 2;
    description.shards = 3;
    const std::string text = replay::descriptionText(description);
    const replay::SweepDescription back = replay::readDescription(text, "sweep.txt");
    EXPECT_EQ(replay::descriptionText(back), text);
    EXPECT_EQ(back.axes[0].values, (std::vector<std::string>{"200:10:0:0", "400:200:0:50"}));
    EXPECT_EQ(back.sample, "1, seed 9");
    EXPECT_EQ(back.shard, 2);
}

}  // namespace
