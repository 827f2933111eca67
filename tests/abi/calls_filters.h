// Representative calls of the trend-line signal filters.
#ifndef TRADELIB_TESTS_ABI_CALLS_FILTERS_H
#define TRADELIB_TESTS_ABI_CALLS_FILTERS_H

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_FILTERS(X)

namespace loadcheck {

template <typename Api>
void checkFilters(const Api& /*api*/, Checker& /*check*/) {}

}  // namespace loadcheck

#endif
