// printf-style formatting into a growing string, of any length. The C99
// printf of every target (mingw builds use their own, not the system's), so
// the format is checked as GNU printf.
#ifndef TRADELIB_REPLAY_TEXT_FORMAT_H
#define TRADELIB_REPLAY_TEXT_FORMAT_H

#include <string>

namespace replay {

__attribute__((format(gnu_printf, 2, 3))) void appendFormat(std::string& out, const char* format, ...);

}  // namespace replay

#endif
