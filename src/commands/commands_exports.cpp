// Exports of the order command vocabulary and the command-indexed values.
#include "tradelib.h"

#include "commands/order_cmd.h"

using namespace tradelib;

namespace {

constexpr int32_t flag(bool value) { return value ? 1 : 0; }

}  // namespace

TL_API int32_t TL_CALL isCmdSame(int32_t cmd, int32_t other) { return flag(cmdIsSame(cmd, other)); }
TL_API int32_t TL_CALL isCmdBuy(int32_t cmd) { return flag(cmdIsBuy(cmd)); }
TL_API int32_t TL_CALL isCmdSell(int32_t cmd) { return flag(cmdIsSell(cmd)); }
TL_API int32_t TL_CALL isCmdPending(int32_t cmd) { return flag(cmdIsPending(cmd)); }
TL_API int32_t TL_CALL isCmdLimit(int32_t cmd) { return flag(cmdIsLimit(cmd)); }
TL_API int32_t TL_CALL isCmdStop(int32_t cmd) { return flag(cmdIsStop(cmd)); }
TL_API int32_t TL_CALL getCmdDirection(int32_t cmd) { return cmdDirection(cmd); }
TL_API int32_t TL_CALL getCmdOpposite(int32_t cmd) { return cmdOpposite(cmd); }
TL_API int32_t TL_CALL getCmdBase(int32_t cmd) { return cmdBase(cmd); }
TL_API int32_t TL_CALL getCmdAsLimit(int32_t cmd) { return cmdAsLimit(cmd); }
TL_API int32_t TL_CALL getCmdAsStop(int32_t cmd) { return cmdAsStop(cmd); }
TL_API int32_t TL_CALL getCmdIndex(int32_t cmd) { return cmdIndex(cmd); }
TL_API int32_t TL_CALL getParamIndex(int32_t value) { return paramSlot(value); }
TL_API int32_t TL_CALL getBoolIndex(int32_t value) { return flagSlot(value); }
TL_API const char* TL_CALL getCmdStr(int32_t cmd) { return cmdName(cmd); }
TL_API const char* TL_CALL getCmdStrAfter(int32_t cmd) { return cmdAfterWord(cmd); }
TL_API const char* TL_CALL getCmdStrGreater(int32_t cmd) { return cmdGreaterSign(cmd); }

TL_API int32_t TL_CALL getCmdIntValue(int32_t cmd, int32_t buyValue, int32_t sellValue, int32_t otherValue) {
    return selectByCmd(cmd, buyValue, sellValue, otherValue);
}
TL_API double TL_CALL getCmdDoubleValue(int32_t cmd, double buyValue, double sellValue, double otherValue) {
    return selectByCmd(cmd, buyValue, sellValue, otherValue);
}
TL_API int32_t TL_CALL getCmdBoolValue(int32_t cmd, int32_t buyFlag, int32_t sellFlag, int32_t otherFlag) {
    return flag(selectByCmd(cmd, buyFlag, sellFlag, otherFlag) != 0);
}
TL_API const char* TL_CALL getCmdStringValue(int32_t cmd, const char* buyText, const char* sellText, const char* otherText) {
    return selectByCmd(cmd, buyText, sellText, otherText);
}
TL_API int32_t TL_CALL compareCmdIntDirection(int32_t cmd, int32_t value, int32_t buyLimit, int32_t sellLimit) {
    return flag(cmdPassesLimit(cmd, value, buyLimit, sellLimit));
}
TL_API int32_t TL_CALL getOpeningColor(int32_t cmd, int32_t buyColor, int32_t sellColor) {
    return selectByCmd(cmd, buyColor, sellColor, 0);
}
