// The library as the replay sees it: every export it calls, as a pointer of
// the type the header declares (calling convention included), bound by name
// from the loaded library, exactly as an Expert Advisor's import block binds
// them in the terminal.
#ifndef TRADELIB_REPLAY_BASE_LIBRARY_API_H
#define TRADELIB_REPLAY_BASE_LIBRARY_API_H

#include <memory>
#include <string>
#include <vector>

#include "binding/export_binder.h"
#include "binding/shared_library.h"
#include "tradelib.h"

// X(name) for every export the replay calls: the trader, which makes every
// trading decision, and what the replay needs to keep the arrays the trader
// reads, to fill orders, to price the lines' levels for the chart and to
// list the book and the lines in its texts.
#define TL_REPLAY_FUNCTIONS(X)                                                                                     \
    X(libInit) X(resetIntBuffer) X(intBufferToString) X(getCmdStr) X(getCmdDirection) X(getClosingPrice)           \
    X(_NormalizeDouble) X(dCompare)                                                                                \
    X(initArrays) X(indexOfTck) X(_printArrays) X(getOrderInfo)                                                    \
    X(_TR_init_common) X(getTRCmdStr) X(getTRType) X(getTRCmds) X(isTRCmd) X(addTRCmd) X(getTRParam)               \
    X(setTRParam) X(getTRPrice) X(setTRPrice) X(setTRProperties) X(_TR_insertEmpty) X(_TR_parseParams)            \
    X(_TR_getLimitForCmd) X(_TR_getTrendlineInfoParams) X(_TR_getTrendLineInfo) X(_TR_getTrendLineInfoRaw)         \
    X(trSettingsDefaults) X(trCheckSettings) X(trMemoryReset) X(trTick) X(trReport) X(trForget)   \
    X(trReconcile) X(trOrderState) X(trOrderStateSet)

namespace replay {

// Every export the replay calls, bound by name with LibraryApi::bind.
TL_EXPORT_TABLE(LibraryApi, TL_REPLAY_FUNCTIONS)

// The version text the replay is built for; libInit must answer 0 to it.
inline constexpr const char* kLibraryVersion = TL_VERSION;

// The library the replay runs on: loaded by path, every export the replay
// calls bound by name, and the version handshake passed.
struct BoundLibrary {
    std::unique_ptr<binding::SharedLibrary> library;
    LibraryApi api;
};

// Opens the library, binds every export the replay calls and checks the
// version handshake; throws std::runtime_error saying what failed.
BoundLibrary bindLibrary(const std::string& path);

}  // namespace replay

#endif
