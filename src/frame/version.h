#ifndef TRADELIB_FRAME_VERSION_H
#define TRADELIB_FRAME_VERSION_H

#include "tradelib.h"

namespace tradelib {

// The version text an Expert Advisor checks with libInit.
inline constexpr char kLibraryVersion[] = TL_VERSION;

// Three-way comparison of two texts as unsigned bytes; a text that is a
// prefix of the other sorts first.
int compareBytes(const char* left, const char* right);

}  // namespace tradelib

#endif
