// Loading the library at run time: dlopen and dlsym on Linux, LoadLibrary
// and GetProcAddress on Windows.
#ifndef TRADELIB_REPLAY_SHARED_LIBRARY_H
#define TRADELIB_REPLAY_SHARED_LIBRARY_H

#include <memory>
#include <string>

#include "replay/library_api.h"

namespace replay {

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

// Opens the library, binds every export the replay calls and checks the
// version handshake; throws std::runtime_error saying what failed.
struct BoundLibrary {
    std::unique_ptr<SharedLibrary> library;
    LibraryApi api;
};
BoundLibrary bindLibrary(const std::string& path);

}  // namespace replay

#endif
