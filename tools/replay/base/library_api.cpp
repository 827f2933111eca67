#include "replay/base/library_api.h"

#include <stdexcept>
#include <vector>

namespace replay {

BoundLibrary bindLibrary(const std::string& path) {
    BoundLibrary bound;
    std::string error;
    bound.library = binding::SharedLibrary::open(path, error);
    if (!bound.library) throw std::runtime_error("cannot load the library " + path + ": " + error);
    const std::vector<std::string> missing =
        bound.api.bind([&](const char* name) { return bound.library->symbol(name); });
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
        throw std::runtime_error("the library " + path + " does not export: " + names);
    }
    if (bound.api.libInit(kLibraryVersion) != 0) {
        throw std::runtime_error("the library " + path + " is not version " + std::string(kLibraryVersion));
    }
    return bound;
}

}  // namespace replay
