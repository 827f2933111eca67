// printf-style formatting into a growing string, of any length. The C99
// printf of every target (mingw builds use their own, not the system's), so
// the format is checked as GNU printf.
#ifndef TRADELIB_REPLAY_TEXT_FORMAT_H
#define TRADELIB_REPLAY_TEXT_FORMAT_H

#include <string>

// clang knows only the one printf archetype, which is the C99 one there.
#if defined(__clang__)
#define TL_REPLAY_PRINTF printf
#else
#define TL_REPLAY_PRINTF gnu_printf
#endif

namespace replay {

__attribute__((format(TL_REPLAY_PRINTF, 2, 3))) void appendFormat(std::string& out, const char* format, ...);

}  // namespace replay

#endif
