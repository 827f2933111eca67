#include "replay/sweep/sweep_progress.h"

#include <cstdio>

#include "replay/base/plain_text.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace replay {

std::string progressLine(uint64_t done, uint64_t total, double seconds, int width) {
    const uint64_t filled = total == 0 ? static_cast<uint64_t>(width) : done * static_cast<uint64_t>(width) / total;
    std::string line = "[";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(width) - static_cast<std::size_t>(filled), '-');
    line += ']';
    appendFormat(line, " %llu/%llu passes", static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
    if (done == 0 || seconds <= 0.0) return line;
    const double rate = static_cast<double>(done) / seconds;
    appendFormat(line, "  %.1f/s", rate);
    const auto left = static_cast<long long>(static_cast<double>(total - done) / rate + 0.5);
    if (left >= 3600) {
        appendFormat(line, "  %lld:%02lld:%02lld left", left / 3600, left / 60 % 60, left % 60);
    } else {
        appendFormat(line, "  %lld:%02lld left", left / 60, left % 60);
    }
    return line;
}

ProgressBar::ProgressBar(uint64_t total, bool enabled)
    : total_(total), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::show(uint64_t done) {
    if (!enabled_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // "\r" and erasing to the end of the line redraw it in place.
    std::fprintf(stderr, "\r%s\x1b[K", progressLine(done, total_, seconds, 30).c_str());
    std::fflush(stderr);
}

void ProgressBar::finish(uint64_t done) {
    if (!enabled_) return;
    show(done);
    std::fputc('\n', stderr);
}

bool stderrIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace replay
