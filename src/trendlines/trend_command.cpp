#include "trendlines/trend_command.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "frame/letter_case.h"

namespace tradelib {

namespace {

using enum LevelPick;
using enum ReferenceSide;
using enum SecondValue;

// Stop-losses, profit stop-losses, stop and limit orders take the level nearest
// to the reference on their side; take-profits the one furthest from it.
constexpr TrendCommandInfo kTrendCommands[kTrendCommandCount] = {
    {"buyStart", 1u << 0, +1, None, Above, 5, 0, LimitDistance},
    {"sellStart", 1u << 1, -1, None, Above, 5, 0, LimitDistance},
    {"buyAdd", 1u << 2, +1, None, Above, 5, 100, AsGiven},
    {"sellAdd", 1u << 3, -1, None, Above, 5, 100, AsGiven},
    {"buyCloseSL", 1u << 4, -1, None, Above, 10, 0, AsGiven},
    {"sellCloseSL", 1u << 5, +1, None, Above, 10, 0, AsGiven},
    {"buySL", 1u << 6, -1, Highest, Below, 10, 0, Zero},
    {"sellSL", 1u << 7, +1, Lowest, Above, 10, 0, Zero},
    {"buyTP", 1u << 8, -1, Highest, Above, 10, 0, AsGiven},
    {"sellTP", 1u << 9, +1, Lowest, Below, 10, 0, AsGiven},
    {"buyProfitSL", 1u << 10, -1, Highest, Below, 10, 0, Scaled},
    {"sellProfitSL", 1u << 11, +1, Lowest, Above, 10, 0, Scaled},
    {"buyReversal", 1u << 12, +1, None, Above, 20, 0, LimitDistance},
    {"sellReversal", 1u << 13, -1, None, Above, 20, 0, LimitDistance},
    {"buyStop", 1u << 14, +1, Lowest, Above, 5, 0, AsGiven},
    {"sellStop", 1u << 15, -1, Highest, Below, 5, 0, AsGiven},
    {"buyLimit", 1u << 16, -1, Highest, Below, 5, 0, AsGiven},
    {"sellLimit", 1u << 17, +1, Lowest, Above, 5, 0, AsGiven},
};

constexpr bool bitsFollowKinds() {
    for (int32_t kind = 0; kind < kTrendCommandCount; ++kind) {
        if (kTrendCommands[kind].bit != (1u << kind)) return false;
    }
    return true;
}
static_assert(bitsFollowKinds(), "kind k is bit k of a command set, as trendCommandBit gives it");

constexpr const char* kNeutralName = "??";

// Room for the longest name and its terminator.
constexpr std::size_t kNameCapacity = 16;

// The lower-case names, derived from the names when the library is built.
constexpr auto kLowerNames = [] {
    std::array<std::array<char, kNameCapacity>, kTrendCommandCount> lower{};
    for (int32_t kind = 0; kind < kTrendCommandCount; ++kind) {
        const std::string_view name = kTrendCommands[kind].name;
        if (name.size() >= kNameCapacity) throw "a command name longer than kNameCapacity";  // fails the build
        for (std::size_t i = 0; i < name.size(); ++i) lower[kind][i] = toLowerLetter(name[i]);
    }
    return lower;
}();

constexpr TrendCommandsByFirstByte kKindsByFirstByte = [] {
    TrendCommandsByFirstByte kinds{};
    for (int32_t kind = 0; kind < kTrendCommandCount; ++kind) {
        kinds[static_cast<unsigned char>(kLowerNames[kind][0])] |= trendCommandBit(kind);
    }
    return kinds;
}();

}  // namespace

const TrendCommandsByFirstByte& trendCommandsByFirstByte() { return kKindsByFirstByte; }

const TrendCommandInfo& trendCommandInfo(TrendCommand kind) { return kTrendCommands[kind]; }

const char* trendCommandName(int32_t kind) { return isTrendCommand(kind) ? kTrendCommands[kind].name : kNeutralName; }

const char* trendCommandLowerName(int32_t kind) {
    return isTrendCommand(kind) ? kLowerNames[kind].data() : kNeutralName;
}

void TrendCommandLengths::fill() {
    for (int32_t kind = 0; kind < kTrendCommandCount; ++kind) {
        const auto length = static_cast<int32_t>(std::string_view(kTrendCommands[kind].name).size());
        lengths_[kind].store(length, std::memory_order_relaxed);
    }
}

int32_t TrendCommandLengths::length(int32_t kind) const {
    return isTrendCommand(kind) ? lengths_[kind].load(std::memory_order_relaxed) : 0;
}

TrendCommandLengths& processCommandLengths() {
    // Constant-initialised: zero from load, before any call.
    static constinit TrendCommandLengths lengths;
    return lengths;
}

}  // namespace tradelib
