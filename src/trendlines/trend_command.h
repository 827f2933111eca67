// The vocabulary of trend-line commands: the TL_TR_KINDS command kinds a line
// description can carry, in buy/sell pairs (even kind buy, odd kind sell).
//
// Everything the library knows about a kind lives in one row of one table:
// its name (the lower-case name follows from it), bit in a command set, the direction in which its
// distance moves the line price, how a level of the kind is chosen among all
// lines, and how the parser fills its parameters.
#ifndef TRADELIB_TRENDLINES_TREND_COMMAND_H
#define TRADELIB_TRENDLINES_TREND_COMMAND_H

#include <array>
#include <atomic>
#include <cstdint>

#include "tradelib.h"

namespace tradelib {

using TrendCommand = int32_t;

inline constexpr int32_t kTrendCommandCount = TL_TR_KINDS;

// Marks a value that the description did not give, or a level not found.
inline constexpr double kNotGiven = 9999999.0;

// Which level of a kind is chosen among all lines, relative to a reference.
enum class LevelPick { None, Highest, Lowest };
enum class ReferenceSide { Below, Above };

// How the parser turns the second value of a kind into what is stored.
enum class SecondValue {
    LimitDistance,  // 0 when the distance exceeds it, otherwise times the factor
    AsGiven,        // stored as given, not multiplied
    Zero,           // always 0
    Scaled,         // times the factor
};

struct TrendCommandInfo {
    const char* name;
    uint32_t bit;
    int32_t offsetSign;           // +1: level = line + distance, -1: line - distance
    LevelPick pick;               // which qualifying level is chosen
    ReferenceSide qualifiesWhen;  // a level qualifies strictly on this side of a reference
    int32_t defaultDistance;
    int32_t defaultSecond;
    SecondValue second;
};

inline constexpr bool isTrendCommand(int32_t kind) { return kind >= 0 && kind < kTrendCommandCount; }

// The row of a kind; the kind must be a trend command.
const TrendCommandInfo& trendCommandInfo(TrendCommand kind);

// The bit of any integer kind: 1 shifted left by the kind's low 5 bits (kind
// -1 gives the top bit, which no command set built by the library holds).
// Kind k's row holds bit k.
constexpr uint32_t trendCommandBit(int32_t kind) { return 1u << (static_cast<uint32_t>(kind) & 31u); }

// Whether a command set holds the kind's bit.
inline bool hasTrendCommand(int32_t commands, int32_t kind) {
    return (static_cast<uint32_t>(commands) & trendCommandBit(kind)) != 0;
}

// Names of a kind; any other value gives the neutral text "??".
const char* trendCommandName(int32_t kind);
const char* trendCommandLowerName(int32_t kind);

// For every byte, the kinds whose lower-case name starts with it, as a
// command set: where a search for the names in a text has to look.
using TrendCommandsByFirstByte = std::array<uint32_t, 256>;
const TrendCommandsByFirstByte& trendCommandsByFirstByte();

// The lengths of the command names, zero until filled. Reads and writes are
// atomic, so several threads may fill and read the table at once.
class TrendCommandLengths {
public:
    void fill();
    // The stored length of a kind's name; 0 for any other value.
    int32_t length(int32_t kind) const;

private:
    std::atomic<int32_t> lengths_[kTrendCommandCount] = {};
};

// The process-wide length table that _TR_init_common fills.
TrendCommandLengths& processCommandLengths();

}  // namespace tradelib

#endif
