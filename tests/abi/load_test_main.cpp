// The terminal's view of tradelib.dll: load it by name, bind every export the
// header declares by its exported name, and call a representative set through
// __stdcall pointers. Exits non-zero naming every failure.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "abi/representative_calls.h"

namespace {

const char* const kExportNames[] = {
#define TL_EXPORT_NAME(name) name,
#include "export_names.inc"
#undef TL_EXPORT_NAME
};

// FARPROC is a generic function pointer; void(*)() is the portable carrier.
using AnyFunction = void (*)();

AnyFunction exportAddress(HMODULE library, const char* name) {
    return reinterpret_cast<AnyFunction>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

int main() {
    HMODULE library = LoadLibraryA("tradelib.dll");
    if (library == nullptr) {
        std::printf("FAIL: cannot load tradelib.dll (error %lu)\n", GetLastError());
        return 1;
    }

    int failures = 0;
    int resolved = 0;
    for (const char* name : kExportNames) {
        const AnyFunction address = exportAddress(library, name);
        if (address == nullptr) {
            std::printf("FAIL: missing export %s\n", name);
            ++failures;
            continue;
        }
        ++resolved;
        // A decorated name "_f@N" must lead to the same function as "f".
        if (name[0] == '_' && std::strchr(name, '@') != nullptr) {
            const char* at = std::strchr(name, '@');
            const std::string plain(name + 1, static_cast<std::size_t>(at - name - 1));
            if (exportAddress(library, plain.c_str()) != address) {
                std::printf("FAIL: %s and %s are different functions\n", name, plain.c_str());
                ++failures;
            }
        }
    }

    loadcheck::Api api;
    const auto unbound = loadcheck::bindApi(api, [&](const char* name) { return exportAddress(library, name); });
    for (const std::string& name : unbound) {
        std::printf("FAIL: cannot bind %s\n", name.c_str());
        ++failures;
    }
    if (unbound.empty()) {
        for (const std::string& failure : loadcheck::runRepresentativeCalls(api)) {
            std::printf("FAIL: %s\n", failure.c_str());
            ++failures;
        }
    }

    FreeLibrary(library);
    std::printf("%s: %d exports resolved by name, %d failures\n", failures == 0 ? "PASS" : "FAIL", resolved, failures);
    return failures == 0 ? 0 : 1;
}
