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
// convention included.
struct Api {
    TL_REPRESENTATIVE_FUNCTIONS(TL_EXPORT_POINTER)
};

// Binds every member with `resolve(name)`, which returns the address of an
// export or null. Returns the names that could not be bound.
template <typename Resolve>
std::vector<std::string> bindApi(Api& api, const Resolve& resolve) {
    std::vector<std::string> missing;
    TL_REPRESENTATIVE_FUNCTIONS(TL_BIND_EXPORT)
    return missing;
}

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
