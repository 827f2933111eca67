#include "replay/shared_library.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace replay {

#if defined(_WIN32)

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        error = "error " + std::to_string(GetLastError());
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(reinterpret_cast<void*>(module)));
}

SharedLibrary::~SharedLibrary() { FreeLibrary(reinterpret_cast<HMODULE>(handle_)); }

AnyFunction SharedLibrary::symbol(const char* name) const {
    // FARPROC is a generic function pointer; void(*)() carries it.
    return reinterpret_cast<AnyFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)));
}

std::string defaultLibraryPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "tradelib.dll";
    std::string directory(path, length);
    const std::size_t slash = directory.find_last_of("\\/");
    return slash == std::string::npos ? "tradelib.dll" : directory.substr(0, slash + 1) + "tradelib.dll";
}

#else

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown error";
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

AnyFunction SharedLibrary::symbol(const char* name) const {
    return reinterpret_cast<AnyFunction>(dlsym(handle_, name));
}

std::string defaultLibraryPath() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "./libtradelib.so";
    std::string directory(path, static_cast<std::size_t>(length));
    const std::size_t slash = directory.find_last_of('/');
    return slash == std::string::npos ? "./libtradelib.so" : directory.substr(0, slash + 1) + "libtradelib.so";
}

#endif

BoundLibrary bindLibrary(const std::string& path) {
    BoundLibrary bound;
    std::string error;
    bound.library = SharedLibrary::open(path, error);
    if (!bound.library) throw std::runtime_error("cannot load the library " + path + ": " + error);
    const std::vector<std::string> missing =
        bindLibraryApi(bound.api, [&](const char* name) { return bound.library->symbol(name); });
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
