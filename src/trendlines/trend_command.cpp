#include "trendlines/trend_command.h"

#include <string_view>

namespace tradelib {

namespace {

using enum LevelPick;
using enum ReferenceSide;
using enum SecondValue;

// Stop-losses, profit stop-losses, stop and limit orders take the level nearest
// to the reference on their side; take-profits the one furthest from it.
constexpr TrendCommandInfo kTrendCommands[kTrendCommandCount] = {
    {"buyStart", "buystart", 1u << 0, +1, None, Above, 5, 0, LimitDistance},
    {"sellStart", "sellstart", 1u << 1, -1, None, Above, 5, 0, LimitDistance},
    {"buyAdd", "buyadd", 1u << 2, +1, None, Above, 5, 100, AsGiven},
    {"sellAdd", "selladd", 1u << 3, -1, None, Above, 5, 100, AsGiven},
    {"buyCloseSL", "buyclosesl", 1u << 4, -1, None, Above, 10, 0, AsGiven},
    {"sellCloseSL", "sellclosesl", 1u << 5, +1, None, Above, 10, 0, AsGiven},
    {"buySL", "buysl", 1u << 6, -1, Highest, Below, 10, 0, Zero},
    {"sellSL", "sellsl", 1u << 7, +1, Lowest, Above, 10, 0, Zero},
    {"buyTP", "buytp", 1u << 8, -1, Highest, Above, 10, 0, AsGiven},
    {"sellTP", "selltp", 1u << 9, +1, Lowest, Below, 10, 0, AsGiven},
    {"buyProfitSL", "buyprofitsl", 1u << 10, -1, Highest, Below, 10, 0, Scaled},
    {"sellProfitSL", "sellprofitsl", 1u << 11, +1, Lowest, Above, 10, 0, Scaled},
    {"buyReversal", "buyreversal", 1u << 12, +1, None, Above, 20, 0, LimitDistance},
    {"sellReversal", "sellreversal", 1u << 13, -1, None, Above, 20, 0, LimitDistance},
    {"buyStop", "buystop", 1u << 14, +1, Lowest, Above, 5, 0, AsGiven},
    {"sellStop", "sellstop", 1u << 15, -1, Highest, Below, 5, 0, AsGiven},
    {"buyLimit", "buylimit", 1u << 16, -1, Highest, Below, 5, 0, AsGiven},
    {"sellLimit", "selllimit", 1u << 17, +1, Lowest, Above, 5, 0, AsGiven},
};

constexpr bool bitsFollowKinds() {
    for (int32_t kind = 0; kind < kTrendCommandCount; ++kind) {
        if (kTrendCommands[kind].bit != (1u << kind)) return false;
    }
    return true;
}
static_assert(bitsFollowKinds(), "kind k is bit k of a command set");

constexpr const char* kNeutralName = "??";

}  // namespace

const TrendCommandInfo& trendCommandInfo(TrendCommand kind) { return kTrendCommands[kind]; }

uint32_t trendCommandBit(int32_t kind) {
    if (isTrendCommand(kind)) return kTrendCommands[kind].bit;
    return 1u << (static_cast<uint32_t>(kind) & 31u);
}

const char* trendCommandName(int32_t kind) { return isTrendCommand(kind) ? kTrendCommands[kind].name : kNeutralName; }

const char* trendCommandLowerName(int32_t kind) {
    return isTrendCommand(kind) ? kTrendCommands[kind].lowerName : kNeutralName;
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
