// A short tour of tradelib, calling it as an Expert Advisor would: the
// version handshake, the order command table, a text buffer round trip,
// rounding and comparison, and the time functions.
#include <cstdint>
#include <cstdio>

#include "tradelib.h"

int main() {
    std::printf("tradelib demo\n=============\n\n");

    std::printf("Version handshake\n");
    const char* versions[] = {TL_VERSION, "1.00826", "1.0082"};
    for (const char* version : versions) std::printf("  libInit(\"%s\") = %d\n", version, libInit(version));

    std::printf("\nOrder commands\n");
    std::printf("  cmd | name        | side | pending | as limit | as stop | opposite | after\n");
    for (int32_t cmd = -1; cmd <= 6; ++cmd) {
        std::printf("  %3d | \"%s\" | %4s | %7d | %8d | %7d | %8d | %s\n", cmd, getCmdStr(cmd),
                    getCmdStringValue(cmd, "buy", "sell", "-"), isCmdPending(cmd), getCmdAsLimit(cmd), getCmdAsStop(cmd),
                    getCmdOpposite(cmd), getCmdStrAfter(cmd));
    }

    std::printf("\nText buffer (int buffer[6], 23 characters at most)\n");
    int32_t buffer[6];
    int32_t position = resetIntBuffer(buffer);
    position = printToIntBuffer(buffer, 6, position, "EURUSD ", -1);
    position = printToIntBuffer(buffer, 6, position, getCmdStr(0), -1);
    std::printf("  after two prints: \"%s\" (position %d)\n", intBufferToString(buffer), position);
    position = printToIntBuffer(buffer, 6, continueIntBuffer(), " and a text that is too long", -1);
    std::printf("  after an append:  \"%s\" (position %d, cut at the buffer's end)\n", intBufferToString(buffer), position);

    std::printf("\nRounding and comparison\n");
    std::printf("  _NormalizeDouble(1.234567, 5) = %.10g\n", _NormalizeDouble(1.234567, 5));
    std::printf("  _NormalizeDouble(-2.5, 0)     = %.10g\n", _NormalizeDouble(-2.5, 0));
    std::printf("  dCompare(1.23454, 1.23449, 4) = %d (both round to 1.2345)\n", dCompare(1.23454, 1.23449, 4));
    std::printf("  dCompare(1.23456, 1.2345, 4)  = %d\n", dCompare(1.23456, 1.2345, 4));

    std::printf("\nTime\n");
    int32_t calendar[9];
    const int32_t time = 1568980800;  // 2019-09-20 12:00:00
    timeToTM(time, calendar);
    std::printf("  timeToTM(%d) = %04d-%02d-%02d %02d:%02d:%02d, weekday %d, day of year %d\n", time, calendar[5] + 1900,
                calendar[4], calendar[3], calendar[2], calendar[1], calendar[0], calendar[6], calendar[7]);
    std::printf("  getBarTime(%d + 1234, 60) = %d (the H1 bar)\n", time, getBarTime(time + 1234, 60));
    std::printf("  trading day 08:00 to 17:00 = minutes %d to %d; week closes at minute %d\n", calcDayOpenMin(8, -1),
                calcDayCloseMin(16, -1), calcWeekCloseMin(1260));
    return 0;
}
