// Representative calls of the frame, the command vocabulary and the numeric
// and time functions.
#ifndef TRADELIB_TESTS_ABI_CALLS_FRAME_H
#define TRADELIB_TESTS_ABI_CALLS_FRAME_H

#include <cstdint>
#include <string>

#include "abi/checker.h"
#include "tradelib.h"

#define TL_CALLS_FRAME(X) \
    X(libInit)            \
    X(getCmdStr)          \
    X(getCmdStrAfter)     \
    X(isCmdSell)          \
    X(getCmdAsStop)       \
    X(getCmdOpposite)     \
    X(getCmdIndex)        \
    X(getCmdDoubleValue)  \
    X(resetIntBuffer)     \
    X(continueIntBuffer)  \
    X(printToIntBuffer)   \
    X(intBufferToString)  \
    X(strToUpper)         \
    X(_NormalizeDouble)   \
    X(dCompare)           \
    X(timeToTM)           \
    X(getBarTime)

namespace loadcheck {

template <typename Api>
void checkFrame(const Api& api, Checker& check) {

    // Version handshake.
    check.expectInt("libInit(own version)", api.libInit(TL_VERSION), 0);
    check.expectInt("libInit(later version)", api.libInit("1.00826"), -1);
    check.expectInt("libInit(cut version)", api.libInit("1.0082"), 1);
    check.expectInt("libInit(empty)", api.libInit(""), 1);

    // One row of the command table: SELLLIMIT.
    check.expectText("getCmdStr(3)", api.getCmdStr(3), "SELLLIMIT");
    check.expectText("getCmdStr(-1)", api.getCmdStr(-1), " **ALL** ");
    check.expectText("getCmdStr(6)", api.getCmdStr(6), " INVALID ");
    check.expectText("getCmdStrAfter(3)", api.getCmdStrAfter(3), "below");
    check.expectInt("isCmdSell(3)", api.isCmdSell(3), 1);
    check.expectInt("getCmdAsStop(3)", api.getCmdAsStop(3), 5);
    check.expectInt("getCmdOpposite(3)", api.getCmdOpposite(3), -1);
    check.expectInt("getCmdIndex(3)", api.getCmdIndex(3), -1);
    check.expectDouble("getCmdDoubleValue(3, ...)", api.getCmdDoubleValue(3, 1.5, 2.5, 3.5), 2.5);

    // A text buffer round trip.
    int32_t buffer[4] = {-1, -1, -1, -1};
    int32_t position = api.resetIntBuffer(buffer);
    check.expectInt("resetIntBuffer", position, 0);
    position = api.printToIntBuffer(buffer, 4, position, "abc", -1);
    check.expectInt("print abc", position, 3);
    position = api.printToIntBuffer(buffer, 4, position, "def", -1);
    check.expectInt("print def", position, 6);
    position = api.printToIntBuffer(buffer, 4, api.continueIntBuffer(), "xyz", -1);
    check.expectInt("append xyz", position, 9);
    check.expectText("intBufferToString", api.intBufferToString(buffer), "abcdefxyz");
    int32_t small[3] = {0, 0, 0x7F7F7F7F};
    check.expectInt("print a..j into 8 bytes", api.printToIntBuffer(small, 2, 0, "abcdefghij", -1), 7);
    check.expectText("cut text", api.intBufferToString(small), "abcdefg");
    check.expectInt("element past the buffer untouched", small[2], 0x7F7F7F7F);
    char symbol[] = "eurUSD1";
    check.expectText("strToUpper", api.strToUpper(symbol), "EURUSD1");

    // Rounding and comparison.
    check.expectDouble("_NormalizeDouble(2.5, 0)", api._NormalizeDouble(2.5, 0), 3.0);
    check.expectDouble("_NormalizeDouble(-2.5, 0)", api._NormalizeDouble(-2.5, 0), -3.0);
    check.expectDouble("_NormalizeDouble(1.23456, 4)", api._NormalizeDouble(1.23456, 4), 1.2346);
    check.expectDouble("_NormalizeDouble(1.2345678901234, 12)", api._NormalizeDouble(1.2345678901234, 12), 1.234567890123);
    check.expectDouble("_NormalizeDouble(1.13005 - 0.0005, 5)", api._NormalizeDouble(1.13005 - 0.0005, 5), 1.12955);
    check.expectInt("dCompare(1.23454, 1.23449, 4)", api.dCompare(1.23454, 1.23449, 4), 0);
    check.expectInt("dCompare(1.23456, 1.2345, 4)", api.dCompare(1.23456, 1.2345, 4), 1);
    check.expectInt("dCompare(0.1, 0.2, 0)", api.dCompare(0.1, 0.2, 0), 0);

    // Calendar.
    // The fields and one element more, which stays.
    int32_t calendar[TL_TM_FIELDS + 1];
    for (int32_t& cell : calendar) cell = 77;
    api.timeToTM(1000000000, calendar);  // Sunday 2001-09-09 01:46:40
    const int32_t expected[TL_TM_FIELDS + 1] = {40, 46, 1, 9, 9, 101, 0, 251, 0, 77};
    for (int i = 0; i < TL_TM_FIELDS + 1; ++i) {
        const std::string what = "timeToTM(1000000000) field " + std::to_string(i);
        check.expectInt(what.c_str(), calendar[i], expected[i]);
    }
    api.timeToTM(-1, calendar);  // Wednesday 1969-12-31 23:59:59
    const int32_t before[TL_TM_FIELDS] = {59, 59, 23, 31, 12, 69, 3, 364, 0};
    for (int i = 0; i < TL_TM_FIELDS; ++i) {
        const std::string what = "timeToTM(-1) field " + std::to_string(i);
        check.expectInt(what.c_str(), calendar[i], before[i]);
    }
    check.expectInt("getBarTime(1000000000, 60)", api.getBarTime(1000000000, 60), 999997200);
    check.expectInt("getBarTime(1000000000, 1)", api.getBarTime(1000000000, 1), 999999960);
}

}  // namespace loadcheck

#endif
