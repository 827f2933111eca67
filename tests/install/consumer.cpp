// A C++ program built against the installed library: rounding, a lot size on
// the broker's grid and a trend-line command name.
#include <cstdio>
#include <cstring>

#include <tradelib.h>

int main() {
    int faults = 0;
    const auto expect = [&](bool holds, const char* what) {
        if (!holds) {
            std::printf("%s does not hold\n", what);
            ++faults;
        }
    };
    expect(_NormalizeDouble(1.123455, 5) == 1.12346, "_NormalizeDouble(1.123455, 5) == 1.12346");
    double market[TL_MARKET_ROW] = {};
    market[TL_MARKET_POINT] = 0.00001;
    market[TL_MARKET_DIGITS] = 5;
    market[TL_MARKET_MINLOT] = 0.01;
    market[TL_MARKET_MAXLOT] = 100;
    market[TL_MARKET_LOTSTEP] = 0.01;
    expect(adjustLots(0, market, 0.257, 0) == 0.25, "adjustLots(0.257) == 0.25");
    expect(std::strcmp(getTRCmdStr(TL_TR_BUY_START), "buyStart") == 0, "getTRCmdStr(TL_TR_BUY_START) is buyStart");
    std::printf("C++ consumer of tradelib %s: %s\n", TL_VERSION, faults == 0 ? "ok" : "FAILED");
    return faults == 0 ? 0 : 1;
}
