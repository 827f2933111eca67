// Dice: a stream of numbers from a seed, the same on every machine and
// standard library (splitmix64), so that a seed replays the same faults,
// resamplings and searches. The standard distributions are not fixed by the
// language, so every draw is made here.
#ifndef TRADELIB_REPLAY_BASE_DICE_H
#define TRADELIB_REPLAY_BASE_DICE_H

#include <cstdint>

namespace replay {

class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 up to (not including) 1.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // A whole number from 0 to `below` - 1 (`below` above 0).
    uint64_t below(uint64_t below) { return next() % below; }

private:
    uint64_t state_;
};

// The seed of draw `index` of a series seeded `seed`: each draw (a Monte
// Carlo run, a search's generation) has dice of its own, so that any part of
// a series can be thrown alone, as a shard does, and give the same numbers.
inline uint64_t seedOf(uint64_t seed, uint64_t index) {
    Dice mixer(seed ^ (index * 0xD1B54A32D192ED03ull));
    mixer.next();
    return mixer.next();
}

}  // namespace replay

#endif
