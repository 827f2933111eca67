// The order command vocabulary: MetaTrader 4 trade operation codes (the
// header's TL_OP_*), their sides and kinds, their words, and the one rule that
// picks a per-command value.
//
// Side membership is by value list, not parity: an even or odd value outside
// 0..5 belongs to no side. -1 stands for all commands.
#ifndef TRADELIB_COMMANDS_ORDER_CMD_H
#define TRADELIB_COMMANDS_ORDER_CMD_H

#include <cstdint>

#include "tradelib.h"

namespace tradelib {

using OrderCmd = int32_t;

inline constexpr OrderCmd kOpBuy = TL_OP_BUY;
inline constexpr OrderCmd kOpSell = TL_OP_SELL;
inline constexpr OrderCmd kOpBuyLimit = TL_OP_BUYLIMIT;
inline constexpr OrderCmd kOpSellLimit = TL_OP_SELLLIMIT;
inline constexpr OrderCmd kOpBuyStop = TL_OP_BUYSTOP;
inline constexpr OrderCmd kOpSellStop = TL_OP_SELLSTOP;
inline constexpr OrderCmd kOpAll = TL_OP_ALL;
// The table below and the tests of a range rely on this order.
static_assert(kOpAll + 1 == kOpBuy && kOpBuy + 1 == kOpSell && kOpSell + 1 == kOpBuyLimit &&
              kOpBuyLimit + 1 == kOpSellLimit && kOpSellLimit + 1 == kOpBuyStop && kOpBuyStop + 1 == kOpSellStop);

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

// Index of a two-element per-flag array: a true (non-zero) flag selects
// element 0, a false flag element 1.
constexpr int32_t flagSlot(int32_t flag) { return flag != 0 ? 0 : 1; }

// Index of a two-element parameter array: 0 and 1 select themselves,
// anything else no element (-1).
constexpr int32_t paramSlot(int32_t value) { return value == 0 ? 0 : value == 1 ? 1 : -1; }

// Whether `value` passes the command's limit: below `buyLimit` for the buy
// side, at or above `sellLimit` for the sell side (equality fails on the buy
// side and passes on the sell side); never for any other command.
constexpr bool cmdPassesLimit(OrderCmd cmd, int32_t value, int32_t buyLimit, int32_t sellLimit) {
    return selectByCmd(cmd, value < buyLimit, value >= sellLimit, false);
}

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

// Where a price lies for the command to act: "above" for the buy side,
// "below" for the sell side, "??" for anything else.
const char* cmdAfterWord(OrderCmd cmd);
// The comparison sign of the same rule: ">", "<" or "??".
const char* cmdGreaterSign(OrderCmd cmd);

}  // namespace tradelib

#endif
