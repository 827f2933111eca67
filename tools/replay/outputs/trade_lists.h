// The trade list (trades.csv) and the order events (orders.csv) of a replay.
#ifndef TRADELIB_REPLAY_OUTPUTS_TRADE_LISTS_H
#define TRADELIB_REPLAY_OUTPUTS_TRADE_LISTS_H

#include <string>

#include "replay/base/text_sink.h"
#include "replay/inputs/settings.h"
#include "replay/results/replay_result.h"

namespace replay {

// The trades CSV: a header, then one row per close:
// ticket,side,open_time,open_price,stop_loss,take_profit,close_time,
// close_price,lots,reason,points,profit,balance,duration,entry
std::string tradesCsv(const TradeRows& rows, const Settings& settings, const TextSink& sink = nullptr);

// The order events CSV: a header, then one row per event:
// time,event,ticket,side,lots,price,stop_loss,take_profit,profit,balance,reason
std::string ordersCsv(const OrderEvents& events, const Settings& settings, const TextSink& sink = nullptr);

}  // namespace replay

#endif
