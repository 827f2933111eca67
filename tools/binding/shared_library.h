// Loading the library at run time: dlopen and dlsym on Linux, LoadLibrary
// and GetProcAddress on Windows.
#ifndef TRADELIB_BINDING_SHARED_LIBRARY_H
#define TRADELIB_BINDING_SHARED_LIBRARY_H

#include <memory>
#include <string>

#include "binding/export_binder.h"

namespace binding {

class SharedLibrary {
public:
    // The library at `path`, or null with the system's reason in `error`.
    static std::unique_ptr<SharedLibrary> open(const std::string& path, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an export, or null.
    AnyFunction symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// The library beside the running program: libtradelib.so, or tradelib.dll on
// Windows.
std::string defaultLibraryPath();

}  // namespace binding

#endif
