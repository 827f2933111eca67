#include "replay/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace replay {

void appendFormat(std::string& out, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&out[start], static_cast<std::size_t>(length) + 1, format, arguments);
        out.resize(start + static_cast<std::size_t>(length));
    }
    va_end(arguments);
}

}  // namespace replay
