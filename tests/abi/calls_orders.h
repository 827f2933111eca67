// Representative calls of the order book.
#ifndef TRADELIB_TESTS_ABI_CALLS_ORDERS_H
#define TRADELIB_TESTS_ABI_CALLS_ORDERS_H

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_ORDERS(X)

namespace loadcheck {

template <typename Api>
void checkOrders(const Api& /*api*/, Checker& /*check*/) {}

}  // namespace loadcheck

#endif
