// Representative calls of prices, lots and the trade-management records.
#ifndef TRADELIB_TESTS_ABI_CALLS_MARKET_H
#define TRADELIB_TESTS_ABI_CALLS_MARKET_H

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_MARKET(X)

namespace loadcheck {

template <typename Api>
void checkMarket(const Api& /*api*/, Checker& /*check*/) {}

}  // namespace loadcheck

#endif
