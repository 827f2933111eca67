#include "commands/order_cmd.h"

namespace tradelib {

const char* cmdName(OrderCmd cmd) {
    static constexpr const char* kNames[] = {"BUY      ", "SELL     ", "BUYLIMIT ", "SELLLIMIT", "BUYSTOP  ", "SELLSTOP "};
    if (cmd == kOpAll) return " **ALL** ";
    if (cmd >= kOpBuy && cmd <= kOpSellStop) return kNames[cmd];
    return " INVALID ";
}

const char* cmdAfterWord(OrderCmd cmd) { return selectByCmd(cmd, "above", "below", "??"); }

const char* cmdGreaterSign(OrderCmd cmd) { return selectByCmd(cmd, ">", "<", "??"); }

}  // namespace tradelib
