// Representative calls of the trend-line commands.
#ifndef TRADELIB_TESTS_ABI_CALLS_TRENDLINES_H
#define TRADELIB_TESTS_ABI_CALLS_TRENDLINES_H

#include <cstdint>
#include <string>
#include <vector>

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_TRENDLINES(X)     \
    X(_TR_init_common)             \
    X(getTRCmd)                    \
    X(isTRCmd)                     \
    X(getTRCmdStr)                 \
    X(getTRCmdStrLower)            \
    X(getTRCmdStrLen)              \
    X(getTRCmdIdxSL)               \
    X(getTRCmdIdxTP)               \
    X(getTRType)                   \
    X(getTRCmds)                   \
    X(getTRParam)                  \
    X(setTRPrice)                  \
    X(setTRProperties)             \
    X(isTREqual)                   \
    X(_TR_insertEmpty)             \
    X(_TR_removeAt)                \
    X(_TR_parseParams)             \
    X(_TR_getSL)                   \
    X(_TR_getTP)                   \
    X(_TR_getStop)                 \
    X(_TR_getLimit)                \
    X(_TR_getLimitForCmd)          \
    X(_TR_getTrendLineInfo)        \
    X(_TR_getTrendLineInfoRaw)     \
    X(_TR_getTrendlineInfoParams)

namespace loadcheck {

// Checks the trend-line exports, first the command lookups by index and then a table of two
// horizontal lines whose commands are parsed from their descriptions. The parsed distances feed
// the price getters, the two info texts and the row snapshot; after that one command is removed
// from a description and one line from the table. _TR_init_common has to run first because it
// fills the command lengths. The later steps work on the same strings and table, so the expected
// prices and texts hold only in this order.
template <typename Api>
void checkTrendlines(const Api& api, Checker& check) {
    api._TR_init_common();
    check.expectInt("getTRCmdStrLen(4)", api.getTRCmdStrLen(4), 10);
    check.expectInt("getTRCmdStrLen(-1)", api.getTRCmdStrLen(-1), 0);
    check.expectText("getTRCmdStr(7)", api.getTRCmdStr(7), "sellSL");
    check.expectText("getTRCmdStrLower(11)", api.getTRCmdStrLower(11), "sellprofitsl");
    check.expectText("getTRCmdStr(-1)", api.getTRCmdStr(-1), "??");
    // Each command index has its own bit: 5 gives 32, and -1 ends up at bit 31, which is
    // INT32_MIN. That bit lies outside the 18 low bits of 0x3FFFF, so the isTRCmd check with -1
    // expects 0.
    check.expectInt("getTRCmd(-1)", api.getTRCmd(-1), INT32_MIN);
    check.expectInt("getTRCmd(5)", api.getTRCmd(5), 32);
    check.expectInt("isTRCmd(64, 6)", api.isTRCmd(64, 6), 1);
    check.expectInt("isTRCmd(-1 bit, ...)", api.isTRCmd(0x3FFFF, -1), 0);
    check.expectInt("getTRCmdIdxSL(OP_SELLLIMIT)", api.getTRCmdIdxSL(3), 7);
    check.expectInt("getTRCmdIdxTP(-1)", api.getTRCmdIdxTP(-1), -1);

    // Two lines, opened with the editor and parsed from their descriptions.
    std::vector<double> table(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> strings(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    std::string texts[4] = {"L1", "Support buySL 50, buyTP(100) buyStart 5, 20", "L2", "buyStop 30 sellLimit 10"};
    const double prices[2] = {1.2, 1.21};
    double markets[TL_MARKET_ROW] = {1.2002, 1.2000, 0.0001, 4, 30, 0.01, 100, 0.01, 0};
    int32_t debug[64];
    int32_t textOut[32];
    for (int line = 0; line < 2; ++line) {
        check.expectInt("_TR_insertEmpty", api._TR_insertEmpty(strings.data(), table.data(), line, line), 1);
        MqlString* row = strings.data() + line * TL_TR_STRING_COLUMNS;
        row[TL_TR_STRING_NAME] = MqlString{2, texts[line * 2].data()};
        // The length field is 0 although the text is not empty, and the parser must still find the
        // commands, so it has to go by the terminating zero.
        row[TL_TR_STRING_DESCRIPTION] = MqlString{0, texts[line * 2 + 1].data()};
        api.setTRProperties(table.data(), line, TL_TR_TYPE_HLINE, 0.0, prices[line], 0.0, 0.0);
        api.setTRPrice(table.data(), line, 0, prices[line]);
        check.expectInt("_TR_parseParams(add)",
                        api._TR_parseParams(strings.data(), table.data(), debug, 64, 1, line, textOut, 32, -1, 0), 1);
    }
    // The bits are those of buyStart (index 0), buySL (index 6) and buyTP (index 8).
    check.expectInt("getTRCmds(0)", api.getTRCmds(table.data(), 0), 1 + 64 + 256);
    check.expectDouble("getTRParam(0, buyStart, 1)", api.getTRParam(table.data(), 0, 0, 1), 20.0);
    check.expectInt("_TR_insertEmpty(full)", api._TR_insertEmpty(strings.data(), table.data(), TL_TR_RECORDS, 0), 0);

    // Distances count in steps of 0.0001, the third market value, and both are taken off the
    // line's price: 1.2 - 50 * 0.0001 = 1.195 and 1.2 - 100 * 0.0001 = 1.19. The comparison is
    // bitwise, so a result one rounding step away fails.
    check.expectDouble("_TR_getSL(OP_BUY)", api._TR_getSL(0, markets, table.data(), 0, 0.0), 1.195);
    check.expectDouble("_TR_getTP(OP_BUY)", api._TR_getTP(0, markets, table.data(), 0, 0.0), 1.19);
    check.expectDouble("_TR_getStop(OP_BUY)", api._TR_getStop(0, markets, table.data(), 0, 1.2), 1.213);
    check.expectDouble("_TR_getLimit(OP_SELL)", api._TR_getLimit(0, markets, table.data(), 1, 1.2), 1.211);
    // The sell limit of 1.21 + 10 * 0.0001 = 1.211 counts only while it is above the price passed
    // last: 1.2 lets it through, 1.215 turns it into 0.
    check.expectDouble("_TR_getLimit(OP_SELL, above)", api._TR_getLimit(0, markets, table.data(), 1, 1.215), 0.0);
    check.expectDouble("_TR_getLimitForCmd(sellLimit)", api._TR_getLimitForCmd(0, markets, table.data(), -1, 17, 0.0),
                       1.211);

    std::vector<int32_t> text(256, 0);
    api._TR_getTrendLineInfo(0, markets, strings.data(), table.data(), 2, text.data(), 256, 0);
    // buyStart 5, 20 on the line at 1.2 gives the closing level 1.2005 and the limit 1.202.
    check.expectText("_TR_getTrendLineInfo(OP_BUY)", reinterpret_cast<const char*>(text.data()),
                     "BUY      open after closing  above 1.20050 (L1) (limit=1.20200)\n"
                     "BUY      open(stop order) at 1.21300 (L2)\n"
                     "BUY        S/L=1.19500 (nearest),  T/P=1.19000 (furthest)\n");
    text[0] = 0;
    api._TR_getTrendLineInfoRaw(0, markets, strings.data(), table.data(), 2, text.data(), 256);
    // Lines come out from the highest price down, so L2 precedes L1, and commands follow their
    // index order rather than the order in the description.
    check.expectText("_TR_getTrendLineInfoRaw", reinterpret_cast<const char*>(text.data()),
                     "1.21000: L2 buyStop(30) sellLimit(10)\n"
                     "1.20000: L1 buyStart(5, 20%) buySL(50) buyTP(100)\n");

    unsigned char rows[TL_TR_INFO_CELLS * TL_CELL_BYTES];
    int32_t rowCount = 0;
    // rows is uninitialised, so rowCount = 0 is what marks the snapshot as empty. The second call
    // finds the same rows and returns 0.
    check.expectInt("_TR_getTrendlineInfoParams(first)",
                    api._TR_getTrendlineInfoParams(0, markets, table.data(), 2, 0, rows, &rowCount), 1);
    check.expectInt("snapshot rows", rowCount, 3);
    check.expectInt("_TR_getTrendlineInfoParams(again)",
                    api._TR_getTrendlineInfoParams(0, markets, table.data(), 2, 0, rows, &rowCount), 0);

    // Remove mode keeps the caller's letter case.
    check.expectInt("_TR_parseParams(remove)",
                    api._TR_parseParams(strings.data(), table.data(), debug, 64, 1, 0, textOut, 32, 6, 1), 1);
    check.expectText("textOut", reinterpret_cast<const char*>(textOut), "Support buyTP(100) buyStart 5, 20");
    // "Support " takes 8 characters and "buySL 50, " another 10, hence 8/18: the separator goes
    // with the command. The search text is lower case, while the result is cut from the original.
    check.expectText("debug line", reinterpret_cast<const char*>(debug),
                     " --- debug: _TR_parseParams/remove: L1 / buySL  |  'support buysl 50, buytp(100) buystart 5, 20'"
                     "  |  pos/end=8/18  |  'buysl 50, '  =>  'Support buyTP(100) buyStart 5, 20'\n");
    check.expectInt("getTRCmds(0) after remove", api.getTRCmds(table.data(), 0), 1 + 256);

    check.expectInt("_TR_removeAt", api._TR_removeAt(strings.data(), table.data(), 2, 0), 1);
    check.expectInt("end mark", api.getTRType(table.data(), 1), 0);
    check.expectInt("isTREqual(moved record)", api.isTREqual(table.data(), 0, 1, 0.0, 1.21, 0.0, 0.0), 1);
    // Removing record 0 moves L2 up and rotates the strings of L1 into the second row, where index
    // 2 is the name.
    check.expectText("rotated name", strings[2].text, "L1");
    check.expectInt("_TR_removeAt(empty)", api._TR_removeAt(strings.data(), table.data(), 0, 0), 0);
}

}  // namespace loadcheck

#endif
