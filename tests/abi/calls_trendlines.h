// Representative calls of the trend-line commands.
#ifndef TRADELIB_TESTS_ABI_CALLS_TRENDLINES_H
#define TRADELIB_TESTS_ABI_CALLS_TRENDLINES_H

#include "abi/checker.h"
#include "tradelib.h"

// X(name) for every function the checks below call.
#define TL_CALLS_TRENDLINES(X)

namespace loadcheck {

template <typename Api>
void checkTrendlines(const Api& /*api*/, Checker& /*check*/) {}

}  // namespace loadcheck

#endif
