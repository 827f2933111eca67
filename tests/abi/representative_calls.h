// A representative set of calls through the library's exported names, with
// the results and texts the unit tests expect. The native suite runs it on
// the Linux shared library (dlsym) and the Windows load test on the DLL
// (GetProcAddress), so that both targets are held to the same values.
// Each subsystem lists its functions and checks in its own calls_*.h.
#ifndef TRADELIB_TESTS_ABI_REPRESENTATIVE_CALLS_H
#define TRADELIB_TESTS_ABI_REPRESENTATIVE_CALLS_H

#include <string>
#include <vector>

#include "abi/calls_filters.h"
#include "abi/calls_frame.h"
#include "abi/calls_market.h"
#include "abi/calls_orders.h"
#include "abi/calls_trendlines.h"
#include "abi/checker.h"
#include "binding/export_binder.h"
#include "tradelib.h"

#define TL_REPRESENTATIVE_FUNCTIONS(X) \
    TL_CALLS_FRAME(X)                  \
    TL_CALLS_MARKET(X)                 \
    TL_CALLS_ORDERS(X)                 \
    TL_CALLS_TRENDLINES(X)             \
    TL_CALLS_FILTERS(X)

namespace loadcheck {

// Every function of the set as a pointer of its declared type, calling
// convention included, bound by name with Api::bind.
TL_EXPORT_TABLE(Api, TL_REPRESENTATIVE_FUNCTIONS)

inline std::vector<std::string> runRepresentativeCalls(const Api& api) {
    Checker check;
    checkFrame(api, check);
    checkMarket(api, check);
    checkOrders(api, check);
    checkTrendlines(api, check);
    checkFilters(api, check);
    return check.failures();
}

}  // namespace loadcheck

#endif
