// The MetaTrader 4 order commands the replay trades.
#ifndef TRADELIB_REPLAY_MT4_COMMANDS_H
#define TRADELIB_REPLAY_MT4_COMMANDS_H

#include <cstdint>

namespace replay {

inline constexpr int32_t kOpBuy = 0;
inline constexpr int32_t kOpSell = 1;

}  // namespace replay

#endif
