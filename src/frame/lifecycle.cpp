// Load and unload hooks: they only create and destroy the log instance, and
// always report success, so loading never fails on the library's account.
#include "frame/boundary.h"
#include "frame/log.h"

#if defined(_WIN32)
#include <windows.h>

// The C++ runtime linked into the DLL keeps a reserve for exceptions thrown
// when the heap is exhausted, allocated at load and never freed by itself;
// this hands it back.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) tradelib::guarded([] { tradelib::CLog::initInstance(nullptr); });
    if (reason == DLL_PROCESS_DETACH) {
        tradelib::guarded([] { tradelib::CLog::exitInstance(); });
        // Freed by FreeLibrary, the process goes on: without this every
        // load and unload would leave the reserve behind in its heap.
        if (reserved == nullptr) __gnu_cxx::__freeres();
    }
    return TRUE;
}

#else

namespace {

__attribute__((constructor)) void onLoad() {
    tradelib::guarded([] { tradelib::CLog::initInstance(nullptr); });
}

__attribute__((destructor)) void onUnload() {
    tradelib::guarded([] { tradelib::CLog::exitInstance(); });
}

}  // namespace

#endif
