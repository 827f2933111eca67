// The library as the replay sees it: every export it calls, as a pointer of
// the type the header declares (calling convention included), bound by name
// from the loaded library, exactly as an Expert Advisor's import block binds
// them in the terminal.
#ifndef TRADELIB_REPLAY_LIBRARY_API_H
#define TRADELIB_REPLAY_LIBRARY_API_H

#include <string>
#include <vector>

#include "binding/export_binder.h"
#include "tradelib.h"

// X(name) for every export the replay calls.
#define TL_REPLAY_FUNCTIONS(X)                                                                                     \
    X(libInit) X(resetIntBuffer) X(intBufferToString) X(getCmdStr) X(getCmdIndex) X(getCmdDirection)              \
    X(getOpeningPrice) X(getClosingPrice) X(getSL) X(getTP) X(adjustSL) X(adjustTP) X(adjustLots)                  \
    X(_NormalizeDouble) X(dCompare)                                                                                \
    X(initArrays) X(insertIndexOfTck) X(insertOrderAt) X(updateArrayIndexes) X(indexOfTck) X(removeOrderAt)        \
    X(getOrdersCountAll) X(getOrdersCount) X(getOrderTck) X(getOrderCmd) X(getOrderLots) X(getOrderLotsStart)      \
    X(getOrderOpen) X(getOrderSL) X(getOrderTP) X(getOrderOpenTime) X(getOrderCoverIdx) X(setOrderLots)            \
    X(setOrderSL) X(setOrderTP) X(setOrderCoverIdx) X(addOrdersLots) X(_printArrays) X(getOrderInfo)               \
    X(getProfitCoverIndex) X(getProfitCoverCloseLots) X(getProfitCoverSLsize) X(getProfitCoverTPsize)              \
    X(_TR_init_common) X(getTRCmdStr) X(getTRType) X(getTRCmds) X(isTRCmd) X(addTRCmd) X(getTRParam)               \
    X(setTRParam) X(getTRPrice) X(setTRPrice) X(setTRProperties) X(_TR_insertEmpty) X(_TR_parseParams)            \
    X(getTRCmdIdxStart) X(getTRCmdIdxAdd) X(getTRCmdIdxCloseSL) X(getTRCmdIdxReversal)                             \
    X(_TR_getSL) X(_TR_getTP) X(_TR_getLimitForCmd) X(_TR_getTrendlineInfoParams) X(_TR_getTrendLineInfo)          \
    X(_TR_getTrendLineInfoRaw) X(_TR_filterTrendClose) X(_TR_filterTrendReversal) X(_TR_filterTrendPartialTP)           \
    X(_TR_filterTrendProfitSL)

namespace replay {

// Every export the replay calls, bound by name with LibraryApi::bind.
TL_EXPORT_TABLE(LibraryApi, TL_REPLAY_FUNCTIONS)

// The version text the replay is built for; libInit must answer 0 to it.
inline constexpr const char* kLibraryVersion = TL_VERSION;

}  // namespace replay

#endif
