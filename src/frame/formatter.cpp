#include "frame/formatter.h"

#include <cstdio>

namespace tradelib {

int formatLineV(FormattedLine& line, const char* format, std::va_list args) {
    const int wanted = std::vsnprintf(line, kLineCapacity, format, args);
    if (wanted < 0) {
        line[0] = '\0';
        return 0;
    }
    return wanted < static_cast<int>(kLineCapacity) ? wanted : static_cast<int>(kLineCapacity) - 1;
}

int formatLine(FormattedLine& line, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int written = formatLineV(line, format, args);
    va_end(args);
    return written;
}

void appendFormatted(std::string& text, const char* format, ...) {
    FormattedLine line;
    std::va_list args;
    va_start(args, format);
    const int written = formatLineV(line, format, args);
    va_end(args);
    text.append(line, static_cast<std::size_t>(written));
}

}  // namespace tradelib
