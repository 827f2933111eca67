// The library the replay runs on: loaded by path, every export the replay
// calls bound by name, and the version handshake passed.
#ifndef TRADELIB_REPLAY_BOUND_LIBRARY_H
#define TRADELIB_REPLAY_BOUND_LIBRARY_H

#include <memory>
#include <string>

#include "binding/shared_library.h"
#include "replay/library_api.h"

namespace replay {

struct BoundLibrary {
    std::unique_ptr<binding::SharedLibrary> library;
    LibraryApi api;
};

// Opens the library, binds every export the replay calls and checks the
// version handshake; throws std::runtime_error saying what failed.
BoundLibrary bindLibrary(const std::string& path);

}  // namespace replay

#endif
