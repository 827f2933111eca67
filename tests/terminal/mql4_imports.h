// The library as an Expert Advisor's import block declares it: one pointer
// a function of the block, typed as the terminal passes each MQL4 parameter
// (the build writes generated/mql4_imports.inc from the same mapping as the
// block), bound by the function's exported name.
#ifndef TRADELIB_TESTS_TERMINAL_MQL4_IMPORTS_H
#define TRADELIB_TESTS_TERMINAL_MQL4_IMPORTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "binding/export_binder.h"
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

}  // namespace terminal

#endif
