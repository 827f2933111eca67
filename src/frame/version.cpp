#include "frame/version.h"

#include "tradelib.h"

namespace tradelib {

int compareBytes(const char* left, const char* right) {
    const auto* a = reinterpret_cast<const unsigned char*>(left);
    const auto* b = reinterpret_cast<const unsigned char*>(right);
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    if (*a == *b) return 0;
    return *a < *b ? -1 : 1;
}

}  // namespace tradelib

TL_API int32_t TL_CALL libInit(const char* version) {
    // A null text is an empty text, which every version sorts after.
    return tradelib::compareBytes(tradelib::kLibraryVersion, version == nullptr ? "" : version);
}
