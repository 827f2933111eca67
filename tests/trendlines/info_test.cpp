#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tradelib.h"
#include "trendlines/trend_fixture.h"

namespace {

using trendtest::TextBuf;
using trendtest::TrendStorage;


struct Info : TrendStorage {
    std::string info(int32_t count, int32_t cmd) {
        TextBuf<1024> buf;
        _TR_getTrendLineInfo(0, markets, strings.data(), table.data(), count, buf.cells, 1024, cmd);
        EXPECT_TRUE(buf.guardIntact());
        return buf.text();
    }
    std::string raw(int32_t count) {
        TextBuf<1024> buf;
        _TR_getTrendLineInfoRaw(0, markets, strings.data(), table.data(), count, buf.cells, 1024);
        return buf.text();
    }
};

// Lines of every group for both sides (Point 0.0001, Digits 4).
struct GroupLines : Info {
    GroupLines() {
        horizontal(0, 1.2340, 0, 5.0, 25.0, "L1");  // buyStart 1.2345, limit 1.2365
        horizontal(1, 1.2000, 2, 5.0, 100.0, "L2");  // buyAdd 1.2005, never a limit
        command(1, 6, 50.0);                         // buySL 1.1950
        horizontal(2, 1.1800, 12, 20.0, 0.0, "L3");  // buyReversal 1.1820, no limit
        command(2, 14, 10.0);                        // buyStop 1.1810
        command(2, 4, 10.0);                         // buyCloseSL 1.1790
        horizontal(3, 1.2500, 8, 100.0, 0.0, "L4");  // buyTP 1.2400
        command(3, 1, 5.0, 10.0);                    // sellStart 1.2495, limit 1.2490
        horizontal(4, 1.1000, 1, 5.0, 0.0, "L5");    // sellStart 1.0995
        command(4, 5, 10.0);                         // sellCloseSL 1.1010
    }
};

TEST(TrendLineInfo, ListsTheGroupsOfABuyOrderInOrder) {
    GroupLines s;
    EXPECT_EQ(s.info(5, TL_OP_BUY),
              "BUY      open after closing  above 1.23450 (L1) (limit=1.23650)\n"
              "BUY      open(add) after closing  above 1.20050 (L2)\n"
              "BUY      open after reversal and closing  above 1.18200 (L3)\n"
              "BUY      open(stop order) at 1.18100 (L3)\n"
              "BUY      close after closing  below 1.17900 (L3)\n"
              "BUY        S/L=1.19500 (nearest),  T/P=1.24000 (furthest)\n");
    EXPECT_EQ(s.info(5, TL_OP_BUYLIMIT).substr(0, 38), "BUYLIMIT open after closing  above 1.2");
}

TEST(TrendLineInfo, ASellOrderScansTheRecordsDownwards) {
    GroupLines s;
    EXPECT_EQ(s.info(5, TL_OP_SELL),
              "SELL     open after closing  below 1.09950 (L5)\n"
              "SELL     open after closing  below 1.24950 (L4) (limit=1.24900)\n"
              "SELL     close after closing  above 1.10100 (L5)\n"
              "SELL       S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
    // Only the used records are listed.
    EXPECT_EQ(s.info(4, TL_OP_SELL),
              "SELL     open after closing  below 1.24950 (L4) (limit=1.24900)\n"
              "SELL       S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
}

TEST(TrendLineInfo, OnlyTheSummaryWithoutLinesOrForOtherCommands) {
    Info empty;
    EXPECT_EQ(empty.info(0, TL_OP_BUY), "BUY        S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
    GroupLines s;
    EXPECT_EQ(s.info(5, -1), " **ALL**   S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
    EXPECT_EQ(s.info(5, 6), " INVALID   S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
    EXPECT_EQ(s.info(-3, TL_OP_SELL), "SELL       S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
}

TEST(TrendLineInfo, ANameNeverAssignedIsEmpty) {
    Info s;
    s.horizontal(0, 1.2, 14, 0.0);
    EXPECT_EQ(s.info(1, TL_OP_BUY),
              "BUY      open(stop order) at 1.20000 ()\n"
              "BUY        S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");
}

TEST(TrendLineInfo, AtMost99LinesAreListed) {
    Info s;
    for (int i = 0; i < 120; ++i) s.horizontal(i, 1.2, 0, 0.0, 0.0, "L");
    std::vector<int32_t> buf(20000, 0);
    _TR_getTrendLineInfo(0, s.markets, s.strings.data(), s.table.data(), 120, buf.data(), 20000, TL_OP_BUY);
    const std::string text(reinterpret_cast<const char*>(buf.data()));
    int lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 100);
    EXPECT_NE(text.find("BUY        S/L="), std::string::npos);
}

TEST(TrendLineInfo, AppendsAndStaysInsideTheBuffer) {
    Info s;
    TextBuf<16> buf;
    std::memcpy(buf.cells, "abc", 4);
    _TR_getTrendLineInfo(0, s.markets, s.strings.data(), s.table.data(), 0, buf.cells, 16, TL_OP_SELL);
    EXPECT_EQ(buf.text(), "abcSELL       S/L=0.00000 (nearest),  T/P=0.00000 (furthest)\n");

    TextBuf<4> small;
    _TR_getTrendLineInfo(0, s.markets, s.strings.data(), s.table.data(), 0, small.cells, 4, TL_OP_SELL);
    EXPECT_EQ(small.text(), "SELL       S/L=");
    EXPECT_TRUE(small.guardIntact());

    int32_t untouched = 0x41414141;
    _TR_getTrendLineInfo(0, s.markets, s.strings.data(), s.table.data(), 0, &untouched, 0, TL_OP_SELL);
    _TR_getTrendLineInfoRaw(0, s.markets, s.strings.data(), s.table.data(), 0, &untouched, 0);
    _TR_getTrendLineInfo(0, s.markets, s.strings.data(), s.table.data(), 0, nullptr, 0, TL_OP_SELL);
    EXPECT_EQ(untouched, 0x41414141);
}

TEST(TrendLineInfoRaw, ListsEveryLineWithItsCommandsFromTheTopDown) {
    Info s;
    s.markets[TL_MARKET_STOPLEVEL] = 30;
    s.horizontal(0, 1.2, 6, 100.0, 0.0, "L1");
    s.command(0, 8, 200.0, 50.0);
    s.horizontal(1, 1.19, 10, 100.0, 300.0, "L2");
    setTRProperties(s.table.data(), 2, 1, 0, 1.5, 0, 0);  // no commands: skipped
    setTRProperties(s.table.data(), 3, 2, 0, 1.3, 0, 1.4);
    setTRPrice(s.table.data(), 3, 0, 1.1);
    setTRPrice(s.table.data(), 3, 1, 1.7);
    s.setName(3, "L4");
    s.command(3, 1, 0.0, 7.0);
    s.command(3, 2, 12.7, 3.9);
    s.command(3, 10, 0.0, 0.0);
    s.command(3, 11, 50.0, 60.0);
    EXPECT_EQ(s.raw(4),
              "1.10000: L4 sellStart buyAdd(12, 3%) buyProfitSL - invalid distance value(s)! sellProfitSL(50, 60) - "
              "invalid distance value(s)!\n"
              "1.19000: L2 buyProfitSL(100, 300)\n"
              "1.20000: L1 buySL(100) buyTP(200, 50%)\n");
    EXPECT_EQ(s.raw(1), "1.20000: L1 buySL(100) buyTP(200, 50%)\n");
    EXPECT_EQ(s.raw(0), "");
}

// The snapshot rows as raw bytes, pre-filled so that every write shows.
constexpr int kRowBytes = TL_TR_INFO_ROW * TL_CELL_BYTES;
struct Snapshot : TrendStorage {
    Snapshot() {
        std::memset(rows, 0xAB, sizeof rows);
        markets[TL_MARKET_POINT] = 0.00001;
        markets[TL_MARKET_DIGITS] = 5;
        horizontal(0, 1.2, 0, 50.0, 100.0, "L1");  // buyStart 1.20050
        horizontal(1, 1.2, 6, 20.0);               // buySL 1.19980
        horizontal(2, 1.3, 8, 0.0);                // buyTP 1.30000
    }
    int32_t update(int32_t cmd, int32_t count = 3) {
        return _TR_getTrendlineInfoParams(0, markets, table.data(), count, cmd, rows, &rowCount);
    }
    const unsigned char* cellAt(int row, int cell) const { return rows + row * kRowBytes + cell * TL_CELL_BYTES; }
    int32_t intAt(int row, int cell) const {
        int32_t value;
        std::memcpy(&value, cellAt(row, cell), sizeof value);
        return value;
    }
    double doubleAt(int row, int cell) const {
        double value;
        std::memcpy(&value, cellAt(row, cell), sizeof value);
        return value;
    }
    struct Row {
        int32_t kind, index;
        double level, second, sl, tp;
    };
    void expectRow(int row, const Row& expected) const {
        SCOPED_TRACE(row);
        EXPECT_EQ(intAt(row, TL_TR_INFO_KIND), expected.kind);
        EXPECT_EQ(intAt(row, TL_TR_INFO_INDEX), expected.index);
        EXPECT_EQ(doubleAt(row, TL_TR_INFO_LEVEL), expected.level);
        EXPECT_EQ(doubleAt(row, TL_TR_INFO_SECOND), expected.second);
        EXPECT_EQ(doubleAt(row, TL_TR_INFO_SL), expected.sl);
        EXPECT_EQ(doubleAt(row, TL_TR_INFO_TP), expected.tp);
    }
    bool upperHalvesUntouched(int row) const {
        for (int cell : {TL_TR_INFO_KIND, TL_TR_INFO_INDEX}) {
            for (int b = sizeof(int32_t); b < TL_CELL_BYTES; ++b) {
                if (cellAt(row, cell)[b] != 0xAB) return false;
            }
        }
        return true;
    }
    // The rows and one row more.
    unsigned char rows[(TL_TR_INFO_ROWS + 1) * kRowBytes];
    int32_t rowCount = 0;
};

TEST(TrendLineSnapshot, StoresTheSummaryRowAndOneRowPerListedLine) {
    Snapshot s;
    EXPECT_EQ(s.update(TL_OP_BUY), 1);
    EXPECT_EQ(s.rowCount, 2);
    s.expectRow(0, {0, 0, 0.0, 0.0, 1.1998, 1.3});
    s.expectRow(1, {0, 0, 1.2005, 100.0, 0.0, 0.0});
    EXPECT_TRUE(s.upperHalvesUntouched(0));
    EXPECT_TRUE(s.upperHalvesUntouched(1));
    EXPECT_EQ(*s.cellAt(2, 0), 0xAB);  // nothing beyond the rows in use
}

TEST(TrendLineSnapshot, ReportsChangesAtTheSymbolsPrecision) {
    Snapshot s;
    ASSERT_EQ(s.update(TL_OP_BUY), 1);
    EXPECT_EQ(s.update(TL_OP_BUY), 0);

    // Below the precision: equal, and the row is not rewritten.
    setTRParam(s.table.data(), 0, 0, 1, 100.000001);
    EXPECT_EQ(s.update(TL_OP_BUY), 0);
    EXPECT_EQ(s.doubleAt(1, TL_TR_INFO_SECOND), 100.0);

    setTRPrice(s.table.data(), 0, 0, 1.20001);  // one point
    EXPECT_EQ(s.update(TL_OP_BUY), 1);
    EXPECT_EQ(s.doubleAt(1, TL_TR_INFO_LEVEL), 1.20051);
    EXPECT_EQ(s.update(TL_OP_BUY), 0);

    // The same level from another line is another row.
    setTRPrice(s.table.data(), 0, 0, 1.2);
    s.update(TL_OP_BUY);
    s.horizontal(3, 1.2, 0, 50.0, 100.0);
    delTRCmd(s.table.data(), 0, 0);
    EXPECT_EQ(s.update(TL_OP_BUY, 4), 1);
    EXPECT_EQ(s.intAt(1, TL_TR_INFO_INDEX), 3);
}

TEST(TrendLineSnapshot, FewerRowsLowerTheCounterAndKeepTheOldRows) {
    Snapshot s;
    ASSERT_EQ(s.update(TL_OP_BUY), 1);
    delTRCmd(s.table.data(), 0, 0);
    EXPECT_EQ(s.update(TL_OP_BUY), 1);
    EXPECT_EQ(s.rowCount, 1);
    EXPECT_EQ(s.doubleAt(1, TL_TR_INFO_LEVEL), 1.2005);
    EXPECT_EQ(s.update(TL_OP_BUY), 0);
}

TEST(TrendLineSnapshot, OtherCommandsStoreOnlyTheSummaryRow) {
    Snapshot s;
    s.rowCount = 5;
    EXPECT_EQ(s.update(-1), 1);
    EXPECT_EQ(s.rowCount, 1);
    s.expectRow(0, {0, 0, 0.0, 0.0, 0.0, 0.0});
}

TEST(TrendLineSnapshot, HoldsAtMost100Rows) {
    static_assert(TL_TR_INFO_ROWS == 100, "the test names the rows of a full snapshot");
    Snapshot s;
    for (int i = 3; i < 123; ++i) s.horizontal(i, 1.2, 12, 0.0, 0.0);
    EXPECT_EQ(s.update(TL_OP_BUY, 123), 1);
    EXPECT_EQ(s.rowCount, 100);
    s.expectRow(99, {12, 100, 1.2, 0.0, 0.0, 0.0});
    EXPECT_EQ(*s.cellAt(100, 0), 0xAB);
}

}  // namespace
