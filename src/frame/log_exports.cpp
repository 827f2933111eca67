// Exports of the silent log.
#include "tradelib.h"

#include <cstdint>

#include "frame/boundary.h"
#include "frame/log.h"

namespace {

// The instance's address as a non-zero 32-bit value.
int32_t instanceHandle(const tradelib::CLog* log) {
    const auto address = reinterpret_cast<uintptr_t>(log);
    const auto handle = static_cast<uint32_t>(address ^ (static_cast<uint64_t>(address) >> 32));
    return static_cast<int32_t>(handle == 0 ? 1u : handle);
}

}  // namespace

TL_API int32_t TL_CALL logInit(const char* path) {
    return tradelib::guarded(int32_t{1}, [&] { return instanceHandle(tradelib::CLog::initInstance(path)); });
}

TL_API int32_t TL_CALL logExit(void) {
    return tradelib::guarded(int32_t{1}, [] { return instanceHandle(tradelib::CLog::initInstance(nullptr)); });
}

TL_API void TL_CALL logDebug(const char* /*text*/) {}
