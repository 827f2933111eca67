// The library as an Expert Advisor's import block declares it: one pointer
// a function of the block, typed as the terminal passes each MQL4 parameter
// (the build writes generated/mql4_imports.inc from the same mapping as the
// block), bound by the function's exported name.
#ifndef TRADELIB_TESTS_TERMINAL_MQL4_IMPORTS_H
#define TRADELIB_TESTS_TERMINAL_MQL4_IMPORTS_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "binding/export_binder.h"
#include "binding/shared_library.h"
#include "tradelib.h"

namespace terminal {

// An MQL4 int that holds an address: a text result, or a text handed back.
using TlAddress = std::uintptr_t;

struct Mql4Imports {
#define TL_MQL4_IMPORT(result, name, parameters) result(TL_CALL* name) parameters = nullptr;
#include "mql4_imports.inc"
#undef TL_MQL4_IMPORT
};

inline constexpr int kImportCount = 0
#define TL_MQL4_IMPORT(result, name, parameters) +1
#include "mql4_imports.inc"
#undef TL_MQL4_IMPORT
    ;

// Binds every function with `resolve(name)`, which returns the export's
// address or null; returns the names that could not be bound.
template <typename Resolve>
std::vector<std::string> bindImports(Mql4Imports& api, const Resolve& resolve) {
    std::vector<std::string> missing;
#define TL_MQL4_IMPORT(result, name, parameters) ::binding::bindExport(api.name, #name, resolve, missing);
#include "mql4_imports.inc"
#undef TL_MQL4_IMPORT
    return missing;
}

// A string array's size: the terminal's constant on 32-bit targets, where a
// descriptor is two ints; the bridge's count where it is a native MqlString.
inline int32_t arrayInts(const Mql4Imports& dll, int32_t count, int32_t slotInts, int32_t terminalInts) {
    return sizeof(void*) == 4 ? terminalInts : dll.bridgeStringsSize(count, slotInts);
}

// Loads the library at `path` and binds the whole block from it, as the
// terminal does when an Expert Advisor starts; prints what failed ("FAIL: ...")
// or the line of step 0, and gives null when the block could not be bound.
inline std::unique_ptr<binding::SharedLibrary> loadImports(const std::string& path, Mql4Imports& dll) {
    std::string error;
    std::unique_ptr<binding::SharedLibrary> library = binding::SharedLibrary::open(path, error);
    if (!library) {
        std::printf("FAIL: cannot load %s: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    const std::vector<std::string> missing = bindImports(dll, [&](const char* name) { return library->symbol(name); });
    for (const std::string& name : missing) std::printf("FAIL: %s does not export %s\n", path.c_str(), name.c_str());
    if (!missing.empty()) return nullptr;
    std::printf("ok    0 %d functions of the import block bound by name from %s\n", kImportCount, path.c_str());
    return library;
}

}  // namespace terminal

#endif
