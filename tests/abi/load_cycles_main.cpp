// A terminal that loads and frees the library again and again, as it does
// when Expert Advisors are attached, recompiled and removed: 1,000 cycles,
// each binding a few exports by name and calling them, in a working folder
// that starts empty. Each cycle must find the library really unloaded (the
// command-name lengths are zero again until _TR_init_common fills them); in
// the end the folder is still empty and the process's memory after 1,000
// cycles is that after the first 100, within a small tolerance.
//
// Usage: load_cycles <library> <working folder>
// The folder is created (emptied if it exists) and made the current one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "binding/export_binder.h"
#include "binding/shared_library.h"
#include "tradelib.h"

#include <malloc.h>

#if defined(_WIN32)
#include <windows.h>
// After windows.h: the memory query kernel32 itself offers.
#include <psapi.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

#define TL_CYCLE_FUNCTIONS(X) \
    X(libInit)                \
    X(logInit)                \
    X(logExit)                \
    X(resetIntBuffer)         \
    X(printToIntBuffer)       \
    X(intBufferToString)      \
    X(_TR_init_common)        \
    X(getTRCmdStrLen)         \
    X(_TR_insertEmpty)        \
    X(setTRProperties)        \
    X(_TR_parseParams)        \
    X(getTRParam)

TL_EXPORT_TABLE(CycleApi, TL_CYCLE_FUNCTIONS)

constexpr int kCycles = 1000;
constexpr int kSettledCycles = 100;
// Memory may wander by a few pages (the runtime's own heap, the loader's
// bookkeeping); a leak of a cycle's worth of anything shows as far more.
// The heap in use must not grow at all.
constexpr long kHeapBytesPerCycle = 0;
#if defined(_WIN32)
constexpr long kToleranceBytes = 512 * 1024;
#else
constexpr long kToleranceBytes = 256 * 1024;
#endif

// The process's private bytes and working set (resident set on Linux), and
// the bytes in use in the C runtime's heap, which the library allocates from:
// exact, so that even a small leak a cycle shows (0 where a sanitizer's
// allocator hides them).
struct Memory {
    long privateBytes = 0;
    long workingSet = 0;
    long heapInUse = 0;
};

#if defined(_WIN32)
Memory memoryNow() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    Memory memory;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters)) {
        // Some systems leave PrivateUsage empty; the committed private bytes
        // are also the page-file usage.
        memory.privateBytes = static_cast<long>(counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage);
        memory.workingSet = static_cast<long>(counters.WorkingSetSize);
    }
    _HEAPINFO block{};
    int status;
    while ((status = _heapwalk(&block)) == _HEAPOK)
        if (block._useflag == _USEDENTRY) memory.heapInUse += static_cast<long>(block._size);
    if (status != _HEAPEND) memory.heapInUse = 0;
    return memory;
}

// Whether the library is still mapped once its last handle was freed.
bool stillLoaded(const std::string& /*path*/) { return GetModuleHandleA("tradelib.dll") != nullptr; }
#else
Memory memoryNow() {
    // statm: size resident shared text lib data dt, in pages; data is the
    // private data and stack.
    long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    Memory memory;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld %ld %ld %ld %ld", &size, &resident, &shared, &text, &lib, &data) == 6) {
            const long page = sysconf(_SC_PAGESIZE);
            memory.privateBytes = data * page;
            memory.workingSet = resident * page;
        }
        std::fclose(statm);
    }
    memory.heapInUse = static_cast<long>(mallinfo2().uordblks);
    return memory;
}

bool stillLoaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}
#endif

// The caller's arrays, the same for every cycle.
struct Arrays {
    std::vector<double> lines = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    std::string name = "L1";
    std::string description = "Support buyStart 10, 30 buySL 50";
    int32_t text[16] = {};
    int32_t debug[256] = {};
    int32_t parseText[64] = {};
};

// One cycle's calls; the text of the first that went wrong, or empty.
std::string callOnce(const CycleApi& api, Arrays& a) {
    if (api.libInit(TL_VERSION) != 0) return "libInit(own version) is not 0";
    if (api.logInit("tradelib.log") == 0) return "logInit gave 0";
    if (api.logExit() == 0) return "logExit gave 0";

    int32_t position = api.resetIntBuffer(a.text);
    position = api.printToIntBuffer(a.text, 16, position, "cycle ", -1);
    position = api.printToIntBuffer(a.text, 16, position, "of loads", 2);
    if (position != 8 || std::string(api.intBufferToString(a.text)) != "cycle of")
        return "the text buffer holds \"" + std::string(api.intBufferToString(a.text)) + "\"";

    // A fresh load starts with the length table empty.
    if (api.getTRCmdStrLen(TL_TR_BUY_START) != 0) return "the command lengths survived the unload";
    api._TR_init_common();
    if (api.getTRCmdStrLen(TL_TR_BUY_START) != 8) return "getTRCmdStrLen(buyStart) is not 8";

    std::fill(a.lines.begin(), a.lines.end(), 0.0);
    std::fill(a.strings.begin(), a.strings.end(), MqlString{0, nullptr});
    if (api._TR_insertEmpty(a.strings.data(), a.lines.data(), 0, 0) != 1) return "_TR_insertEmpty refused";
    a.strings[TL_TR_STRING_NAME] = MqlString{static_cast<int32_t>(a.name.size()), a.name.data()};
    a.strings[TL_TR_STRING_DESCRIPTION] = MqlString{static_cast<int32_t>(a.description.size()), a.description.data()};
    api.setTRProperties(a.lines.data(), 0, TL_TR_TYPE_HLINE, 0.0, 1.2, 0.0, 0.0);
    if (api._TR_parseParams(a.strings.data(), a.lines.data(), a.debug, 256, 10, 0, a.parseText, 64, -1, 0) != 1)
        return "_TR_parseParams found no command";
    if (api.getTRParam(a.lines.data(), 0, TL_TR_BUY_START, 0) != 100.0 ||
        api.getTRParam(a.lines.data(), 0, TL_TR_BUY_START, 1) != 300.0)
        return "_TR_parseParams read other distances";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: load_cycles <library> <working folder>\n");
        return 2;
    }
    std::error_code failure;
    const std::string library = std::filesystem::absolute(argv[1], failure).string();
    const std::filesystem::path folder = std::filesystem::absolute(argv[2], failure);
    std::filesystem::remove_all(folder, failure);
    std::filesystem::create_directories(folder, failure);
    std::filesystem::current_path(folder, failure);
    if (failure) {
        std::printf("FAIL: cannot work in %s (%s)\n", folder.string().c_str(), failure.message().c_str());
        return 1;
    }

    Arrays arrays;
    Memory settled;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        std::string error;
        {
            const std::unique_ptr<binding::SharedLibrary> loaded = binding::SharedLibrary::open(library, error);
            if (!loaded) {
                std::printf("FAIL: cycle %d: cannot load %s (%s)\n", cycle, library.c_str(), error.c_str());
                return 1;
            }
            CycleApi api;
            const std::vector<std::string> unbound = api.bind([&](const char* name) { return loaded->symbol(name); });
            if (!unbound.empty()) {
                std::printf("FAIL: cycle %d: cannot bind %s\n", cycle, unbound.front().c_str());
                return 1;
            }
            error = callOnce(api, arrays);
        }
        if (!error.empty()) {
            std::printf("FAIL: cycle %d: %s\n", cycle, error.c_str());
            return 1;
        }
        if (stillLoaded(library)) {
            std::printf("FAIL: cycle %d: the library stays loaded after its last handle was freed\n", cycle);
            return 1;
        }
        if (cycle == kSettledCycles) settled = memoryNow();
    }
    const Memory last = memoryNow();

    int failures = 0;
    std::printf("private bytes: %ld after %d cycles, %ld after %d (%+ld)\n", settled.privateBytes, kSettledCycles,
                last.privateBytes, kCycles, last.privateBytes - settled.privateBytes);
    std::printf("working set:   %ld after %d cycles, %ld after %d (%+ld)\n", settled.workingSet, kSettledCycles,
                last.workingSet, kCycles, last.workingSet - settled.workingSet);
    std::printf("heap in use:   %ld after %d cycles, %ld after %d (%+ld)\n", settled.heapInUse, kSettledCycles,
                last.heapInUse, kCycles, last.heapInUse - settled.heapInUse);
    if (settled.heapInUse == 0) {
        // A sanitizer's allocator owns the heap and its shadow memory follows
        // every mapping: the figures are its own, not the library's.
        std::printf("memory not compared: the heap is a sanitizer's\n");
    } else {
        if (last.heapInUse - settled.heapInUse > kHeapBytesPerCycle * (kCycles - kSettledCycles)) {
            std::printf("FAIL: the heap in use grew by more than %ld bytes a cycle\n", kHeapBytesPerCycle);
            ++failures;
        }
        if (settled.privateBytes == 0 || settled.workingSet == 0) {
            std::printf("FAIL: the process's memory cannot be read\n");
            ++failures;
        }
        if (last.privateBytes - settled.privateBytes > kToleranceBytes) {
            std::printf("FAIL: private bytes grew by more than %ld\n", kToleranceBytes);
            ++failures;
        }
        if (last.workingSet - settled.workingSet > kToleranceBytes) {
            std::printf("FAIL: the working set grew by more than %ld\n", kToleranceBytes);
            ++failures;
        }
    }
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, failure)) {
        std::printf("FAIL: left behind in the working folder: %s\n", entry.path().filename().string().c_str());
        ++failures;
    }
    if (failure) {
        std::printf("FAIL: cannot list %s (%s)\n", folder.string().c_str(), failure.message().c_str());
        ++failures;
    }
    std::printf("%s: %d load cycles of %s, %d failures\n", failures == 0 ? "PASS" : "FAIL", kCycles, library.c_str(),
                failures);
    return failures == 0 ? 0 : 1;
}
