// Nothing may throw across the boundary into the terminal: exports that
// build texts or otherwise allocate run their body through `guarded`, which
// turns any exception (in practice, memory exhaustion) into a neutral result.
#ifndef TRADELIB_FRAME_BOUNDARY_H
#define TRADELIB_FRAME_BOUNDARY_H

#include <utility>

namespace tradelib {

template <typename Result, typename Body>
Result guarded(Result fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}

template <typename Body>
void guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace tradelib

#endif
