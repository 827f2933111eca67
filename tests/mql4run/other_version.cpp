// A tradelib.dll of another release, as far as an Expert Advisor's start
// sees it: the handshake refuses the header's version and the version text
// names its own.
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define OTHER_API extern "C" __declspec(dllexport)
#define OTHER_CALL __stdcall
#else
#define OTHER_API extern "C" __attribute__((visibility("default")))
#define OTHER_CALL
#endif

namespace {
constexpr char kVersion[] = "1.00824";
}

OTHER_API int32_t OTHER_CALL libInit(const char* version) {
    return version != nullptr && std::strcmp(version, kVersion) == 0 ? 0 : 1;
}

OTHER_API int32_t OTHER_CALL bridgeVersion(char* out, int32_t outSize) {
    if (out == nullptr || outSize < 1) return 0;
    const auto length = static_cast<int32_t>(sizeof kVersion - 1 < static_cast<std::size_t>(outSize) ? sizeof kVersion - 1 : outSize - 1);
    std::memcpy(out, kVersion, static_cast<std::size_t>(length));
    out[length] = '\0';
    return length;
}
