// The replay core's view of the library in the unit tests: every export it
// calls, bound to the library linked into the test program.
#ifndef TRADELIB_TESTS_REPLAY_REPLAY_API_H
#define TRADELIB_TESTS_REPLAY_REPLAY_API_H

#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/terminal/line_records.h"

namespace replaytest {

inline const replay::LibraryApi& linkedApi() {
    static const replay::LibraryApi api = [] {
        replay::LibraryApi bound;
#define TL_REPLAY_LINKED(name) bound.name = &::name;
        TL_REPLAY_FUNCTIONS(TL_REPLAY_LINKED)
#undef TL_REPLAY_LINKED
        return bound;
    }();
    return api;
}

inline const std::vector<std::string>& commandWords() {
    static const std::vector<std::string> names = replay::commandNames(linkedApi());
    return names;
}

}  // namespace replaytest

#endif
