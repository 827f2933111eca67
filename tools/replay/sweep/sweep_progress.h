// The progress of a sweep on a terminal: passes done of all, passes a second
// and the time left, redrawn in place on the standard error. Nothing is
// drawn when the standard error is not a terminal.
#ifndef TRADELIB_REPLAY_SWEEP_SWEEP_PROGRESS_H
#define TRADELIB_REPLAY_SWEEP_SWEEP_PROGRESS_H

#include <chrono>
#include <cstdint>
#include <string>

namespace replay {

// The bar's line for `done` of `total` passes after `seconds`, `width`
// characters of bar: "[#####-----]  50/100 passes  12.5/s  0:04 left".
std::string progressLine(uint64_t done, uint64_t total, double seconds, int width);

class ProgressBar {
public:
    // Draws only when `enabled` (the program passes whether stderr is a terminal).
    ProgressBar(uint64_t total, bool enabled);
    // Redraws the bar for `done` passes.
    void show(uint64_t done);
    // Leaves the bar's last state on its own line.
    void finish(uint64_t done);

private:
    uint64_t total_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
};

// Whether the standard error is a terminal.
bool stderrIsTerminal();

}  // namespace replay

#endif
