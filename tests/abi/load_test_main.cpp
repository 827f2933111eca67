// The terminal's view of tradelib.dll: load it by name, bind every export the
// header declares by its exported name, and call a representative set through
// __stdcall pointers. Exits non-zero naming every failure.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "abi/representative_calls.h"
#include "binding/shared_library.h"

namespace {

const char* const kExportNames[] = {
#define TL_EXPORT_NAME(name) name,
#include "export_names.inc"
#undef TL_EXPORT_NAME
};

}  // namespace

int main() {
    std::string error;
    const std::unique_ptr<binding::SharedLibrary> library = binding::SharedLibrary::open("tradelib.dll", error);
    if (!library) {
        std::printf("FAIL: cannot load tradelib.dll (%s)\n", error.c_str());
        return 1;
    }
    const auto exportAddress = [&](const char* name) { return library->symbol(name); };

    int failures = 0;
    int resolved = 0;
    for (const char* name : kExportNames) {
        const binding::AnyFunction address = exportAddress(name);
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
            if (exportAddress(plain.c_str()) != address) {
                std::printf("FAIL: %s and %s are different functions\n", name, plain.c_str());
                ++failures;
            }
        }
    }

    loadcheck::Api api;
    const auto unbound = api.bind(exportAddress);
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

    std::printf("%s: %d exports resolved by name, %d failures\n", failures == 0 ? "PASS" : "FAIL", resolved, failures);
    return failures == 0 ? 0 : 1;
}
