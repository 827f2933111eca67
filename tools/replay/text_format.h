// printf-style formatting into a growing string, of any length.
#ifndef TRADELIB_REPLAY_TEXT_FORMAT_H
#define TRADELIB_REPLAY_TEXT_FORMAT_H

#include <string>

namespace replay {

__attribute__((format(printf, 2, 3))) void appendFormat(std::string& out, const char* format, ...);

}  // namespace replay

#endif
