// The ticks of a tick file as the passes of one thread replay them: the
// first pass reads the file and keeps its ticks in a temporary file
// (SpillFile, 24 bytes a tick), the later ones read them back from there a
// block at a time, so that a sweep reads and checks the file once a thread
// and never holds it in memory.
#ifndef TRADELIB_REPLAY_BROKER_TICK_TAPE_H
#define TRADELIB_REPLAY_BROKER_TICK_TAPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "replay/base/spill_file.h"
#include "replay/inputs/tick_csv.h"

namespace replay {

class TickTape {
public:
    explicit TickTape(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Every tick of the file is on the tape.
    bool complete() const { return complete_; }

    // Keeps the next tick of the file; false when no temporary file can be
    // made (the tape then stays incomplete).
    bool record(const Tick& tick);
    // The file's last tick is kept.
    void finish();

    // The ticks of a complete tape, in order.
    class Reader {
    public:
        explicit Reader(const TickTape& tape) : tape_(tape) {}
        bool next(Tick& tick);

    private:
        const TickTape& tape_;
        std::vector<Tick> block_;
        std::size_t next_ = 0;
        uint64_t offset_ = 0;
    };

private:
    static constexpr std::size_t kBlockTicks = 1 << 14;

    void flush();

    std::string path_;
    SpillFile spill_;
    std::vector<Tick> pending_;
    bool failed_ = false;
    bool complete_ = false;
};

}  // namespace replay

#endif
