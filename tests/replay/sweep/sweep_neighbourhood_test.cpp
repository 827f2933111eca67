#include <gtest/gtest.h>

#include "replay/sweep/sweep_neighbourhood.h"

namespace {

// A 3 x 3 grid of a and b on one history: the pass at (a=2, b=20) earns 100
// where its neighbours earn 10 to 40; the pass at (3, 30) failed.
replay::SweepTable grid() {
    replay::SweepTable table;
    table.header = {"pass", "history", "a", "b", "total_net_profit", "error"};
    const char* profits[3][3] = {{"10", "20", "30"}, {"40", "100", "30"}, {"20", "30", ""}};
    int pass = 0;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const bool failed = a == 2 && b == 2;
            table.rows.push_back({std::to_string(++pass), "h.csv", std::to_string(a + 1), std::to_string((b + 1) * 10),
                                  profits[a][b], failed ? "refused" : ""});
        }
    }
    return table;
}

replay::SweepDescription description() {
    replay::SweepDescription d;
    d.axes = {{"a", {"1", "2", "3"}}, {"b", {"10", "20", "30"}}};
    return d;
}

TEST(SweepNeighbourhood, APassStandsWithItsNeighboursOneStepAwayOnOneAxis) {
    replay::SweepTable table = grid();
    addNeighbourhood(table, description());
    const std::size_t figure = table.column(replay::kNeighbourhoodColumn), isolated = table.column(replay::kIsolatedColumn);
    // The columns stand before the error.
    EXPECT_EQ(table.header.back(), "error");
    // (2, 20): 100 with 20, 30, 40 and 30 -> 44.00, and its neighbours' 30 lie below half of 100.
    EXPECT_EQ(table.rows[4][figure], "44.00");
    EXPECT_EQ(table.rows[4][isolated], "yes");
    // (1, 10): 10 with 20 and 40 -> 23.33; (3, 20) has the failed pass beside it: 30 with 100 and 20 -> 50.00.
    EXPECT_EQ(table.rows[0][figure], "23.33");
    EXPECT_EQ(table.rows[0][isolated], "");
    EXPECT_EQ(table.rows[7][figure], "50.00");
    // A failed pass has neither.
    EXPECT_EQ(table.rows[8][figure], "");
    // Filled again over the same rows, it gives the same cells.
    const replay::SweepTable once = table;
    addNeighbourhood(table, description());
    EXPECT_EQ(table.rows, once.rows);
}

}  // namespace
