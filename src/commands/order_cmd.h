// The order command vocabulary: MetaTrader 4 trade operation codes, their
// sides and kinds, and the one rule that picks a per-command value.
//
// Side membership is by value list, not parity: an even or odd value outside
// 0..5 belongs to no side. -1 stands for all commands.
#ifndef TRADELIB_COMMANDS_ORDER_CMD_H
#define TRADELIB_COMMANDS_ORDER_CMD_H

#include <cstdint>

namespace tradelib {

using OrderCmd = int32_t;

inline constexpr OrderCmd kOpBuy = 0;
inline constexpr OrderCmd kOpSell = 1;
inline constexpr OrderCmd kOpBuyLimit = 2;
inline constexpr OrderCmd kOpSellLimit = 3;
inline constexpr OrderCmd kOpBuyStop = 4;
inline constexpr OrderCmd kOpSellStop = 5;
inline constexpr OrderCmd kOpAll = -1;

enum class CmdSide { Buy, Sell, None };

constexpr CmdSide cmdSide(OrderCmd cmd) {
    switch (cmd) {
        case kOpBuy:
        case kOpBuyLimit:
        case kOpBuyStop:
            return CmdSide::Buy;
        case kOpSell:
        case kOpSellLimit:
        case kOpSellStop:
            return CmdSide::Sell;
        default:
            return CmdSide::None;
    }
}

// A command of the table: -1 (all commands) or 0..5.
constexpr bool isKnownCmd(OrderCmd cmd) { return cmd >= kOpAll && cmd <= kOpSellStop; }

constexpr bool cmdIsBuy(OrderCmd cmd) { return cmdSide(cmd) == CmdSide::Buy; }
constexpr bool cmdIsSell(OrderCmd cmd) { return cmdSide(cmd) == CmdSide::Sell; }
constexpr bool cmdIsPending(OrderCmd cmd) { return cmd >= kOpBuyLimit && cmd <= kOpSellStop; }
constexpr bool cmdIsLimit(OrderCmd cmd) { return cmd == kOpBuyLimit || cmd == kOpSellLimit; }
constexpr bool cmdIsStop(OrderCmd cmd) { return cmd == kOpBuyStop || cmd == kOpSellStop; }

// A buy-side command selects the first value, a sell-side command the second,
// anything else (-1 included) the third.
template <typename T>
constexpr T selectByCmd(OrderCmd cmd, T buyValue, T sellValue, T otherValue) {
    switch (cmdSide(cmd)) {
        case CmdSide::Buy:
            return buyValue;
        case CmdSide::Sell:
            return sellValue;
        case CmdSide::None:
            break;
    }
    return otherValue;
}

// Price direction: -1 for the sell side, +1 for everything else.
constexpr int32_t cmdDirection(OrderCmd cmd) { return selectByCmd(cmd, 1, -1, 1); }

// BUY and SELL swap; every other command gives -1.
constexpr OrderCmd cmdOpposite(OrderCmd cmd) {
    return cmd == kOpBuy ? kOpSell : cmd == kOpSell ? kOpBuy : kOpAll;
}

// The market, limit and stop command of the command's side.
constexpr OrderCmd cmdBase(OrderCmd cmd) { return selectByCmd(cmd, kOpBuy, kOpSell, kOpAll); }
constexpr OrderCmd cmdAsLimit(OrderCmd cmd) { return selectByCmd(cmd, kOpBuyLimit, kOpSellLimit, kOpAll); }
constexpr OrderCmd cmdAsStop(OrderCmd cmd) { return selectByCmd(cmd, kOpBuyStop, kOpSellStop, kOpAll); }

// Index of a two-element per-side array: BUY 0, SELL 1, anything else -1.
// Pending commands select no element.
constexpr int32_t cmdIndex(OrderCmd cmd) { return cmd == kOpBuy ? 0 : cmd == kOpSell ? 1 : -1; }

// Same side, with -1 matching everything (see the order of the tests).
constexpr bool cmdIsSame(OrderCmd cmd, OrderCmd other) {
    if (!isKnownCmd(cmd)) return false;
    if (cmd == kOpAll) return true;
    if (!isKnownCmd(other)) return false;
    if (other == kOpAll) return true;
    return cmdSide(cmd) == cmdSide(other);
}

// The 9-character name of a command: " **ALL** " for -1, " INVALID " outside the table.
const char* cmdName(OrderCmd cmd);

}  // namespace tradelib

#endif
