#include "trader/caller_checks.h"

#include <cmath>
#include <cstddef>

#include "commands/order_cmd.h"
#include "frame/caller_memory.h"
#include "frame/formatter.h"
#include "orders/order_stats.h"
#include "orders/order_table.h"
#include "trader/signal_memory.h"

namespace tradelib {

namespace {

bool refuse(std::string& refusal, const char* call, const std::string& what, const std::string& value,
            const std::string& need) {
    appendFormatted(refusal, "%s: %s is %s: %s\n", call, what.c_str(), value.c_str(), need.c_str());
    return false;
}

bool positive(double value) { return std::isfinite(value) && value > 0.0; }


// A market cell's name is its header constant, spelled once there.
struct MarketRule {
    int32_t cell;
    const char* name;
};
#define TL_MARKET_CELL(cell) MarketRule{cell, #cell}

}  // namespace

bool wholeIn(double value, double lowest, double highest) {
    // NaN fails the comparisons, an infinity lies beyond every bound.
    return value >= lowest && value <= highest && std::floor(value) == value;
}

std::string shownValue(double value) {
    // printf spells a negative NaN differently on some targets.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    std::string text;
    appendFormatted(text, "%.10g", value);
    return text;
}

bool checkMarketRow(const char* call, const double* markets, int32_t symbolIndex, std::string& refusal) {
    if (symbolIndex < 0) return refuse(refusal, call, "symbolIndex", std::to_string(symbolIndex), "0 or more is needed");
    const ConstCallerBytes row =
        ConstCallerBytes(markets).from(recordOffset(symbolIndex, std::ptrdiff_t{TL_MARKET_ROW} * kCellBytes));
    const auto cell = [&](const MarketRule& rule) { return row.doubleCell(rule.cell); };
    const auto what = [&](const MarketRule& rule) {
        return "market row " + std::to_string(symbolIndex) + " " + rule.name;
    };
    for (const MarketRule rule : {TL_MARKET_CELL(TL_MARKET_ASK), TL_MARKET_CELL(TL_MARKET_BID),
                                  TL_MARKET_CELL(TL_MARKET_POINT), TL_MARKET_CELL(TL_MARKET_MINLOT),
                                  TL_MARKET_CELL(TL_MARKET_LOTSTEP)}) {
        if (!positive(cell(rule))) return refuse(refusal, call, what(rule), shownValue(cell(rule)), "a number above 0 is needed");
    }
    const MarketRule digits = TL_MARKET_CELL(TL_MARKET_DIGITS);
    if (!wholeIn(cell(digits), 0, kTraderMaxDigits)) {
        return refuse(refusal, call, what(digits), shownValue(cell(digits)), "a whole number from 0 to 15 is needed");
    }
    const MarketRule stopLevel = TL_MARKET_CELL(TL_MARKET_STOPLEVEL);
    if (!wholeIn(cell(stopLevel), 0, kTraderMaxStopLevel)) {
        return refuse(refusal, call, what(stopLevel), shownValue(cell(stopLevel)),
                      "a whole number of points from 0 to 1000000 is needed");
    }
    const MarketRule maxLot = TL_MARKET_CELL(TL_MARKET_MAXLOT);
    const double minLot = cell(TL_MARKET_CELL(TL_MARKET_MINLOT));
    // A maximum of 0 is no cap, as the lot correction reads it.
    if (!(std::isfinite(cell(maxLot)) && (cell(maxLot) == 0.0 || cell(maxLot) >= minLot))) {
        return refuse(refusal, call, what(maxLot), shownValue(cell(maxLot)),
                      "0 (no cap) or a number of at least the minimum lot (TL_MARKET_MINLOT) is needed");
    }
    return true;
}

#undef TL_MARKET_CELL

bool checkBook(const char* call, int32_t set, const void* stats, const void* orders, std::string& refusal) {
    if (set != 0) return refuse(refusal, call, "set", std::to_string(set), "the trader keeps its book in set 0");
    const ConstOrderSetStats record(stats, set);
    const int32_t all = record.countAll();
    if (all < 0 || all > kOrderCapacity) {
        return refuse(refusal, call, "book TL_STATS_COUNT_ALL", std::to_string(all), "a count from 0 to 1000 is needed");
    }
    const ConstOrderTable table(orders, set);
    int32_t sideOrders[2] = {0, 0};
    int32_t previousTicket = 0;
    for (int32_t slot = 0; slot < all; ++slot) {
        const ConstOrderSlot order = table.slot(slot);
        const std::string at = "book slot " + std::to_string(slot) + " ";
        const OrderCmd cmd = order.get<OrderField::Cmd>();
        if (cmd < kOpBuy || cmd > kOpSellStop) {
            return refuse(refusal, call, at + "TL_ORDER_CMD", std::to_string(cmd), "an order command from 0 to 5 is needed");
        }
        // Tickets ascend, so that an order is found by its ticket.
        const int32_t ticket = order.get<OrderField::Tck>();
        if (ticket <= previousTicket) {
            return refuse(refusal, call, at + "TL_ORDER_TCK", std::to_string(ticket),
                          slot == 0 ? "a ticket above 0 is needed"
                                    : "a ticket above 0 and above the slot before's is needed");
        }
        previousTicket = ticket;
        ++sideOrders[cmdIsBuy(cmd) ? 0 : 1];
        if (cmd != kOpBuy && cmd != kOpSell) continue;
        for (const auto& [value, name] : {std::pair{order.get<OrderField::Lots>(), "TL_ORDER_LOTS"},
                                          std::pair{order.get<OrderField::LotsStart>(), "TL_ORDER_LOTS_START"},
                                          std::pair{order.get<OrderField::Open>(), "TL_ORDER_OPEN"}}) {
            if (!positive(value)) return refuse(refusal, call, at + name, shownValue(value), "a number above 0 is needed");
        }
        for (const auto& [value, name] : {std::pair{order.get<OrderField::SL>(), "TL_ORDER_SL"},
                                          std::pair{order.get<OrderField::TP>(), "TL_ORDER_TP"}}) {
            if (!(std::isfinite(value) && value >= 0.0)) {
                return refuse(refusal, call, at + name, shownValue(value), "a price of 0 (none) or above is needed");
            }
        }
        const int32_t level = order.get<OrderField::CoverIdx>();
        if (level < -1 || level >= TL_COVER_LEVELS) {
            return refuse(refusal, call, at + "TL_ORDER_COVER_IDX", std::to_string(level),
                          "a profit-cover level from -1 (none) to 10 is needed");
        }
    }
    // A side's count decides whether an entry is a first order or an
    // addition, so it must be what the slots hold.
    for (const OrderCmd side : {kOpBuy, kOpSell}) {
        const int32_t count = record.get<StatsField::Count>(side);
        const int32_t held = sideOrders[side == kOpBuy ? 0 : 1];
        if (count != held) {
            const std::string what = side == kOpBuy ? "book TL_STATS_BUY + TL_STATS_SIDE_COUNT"
                                                    : "book TL_STATS_SELL + TL_STATS_SIDE_COUNT";
            return refuse(refusal, call, what, std::to_string(count),
                          "the side's orders among the slots, " + std::to_string(held) + ", are needed");
        }
    }
    return true;
}

bool checkLinesAndBars(const char* call, const double* table, int32_t count, const void* rates, int32_t barCount,
                       std::string& refusal) {
    if (count < 0 || count > TL_TR_RECORDS) {
        return refuse(refusal, call, "count", std::to_string(count), "a number of lines from 0 to 500 is needed");
    }
    if (count > 0 && table == nullptr) {
        return refuse(refusal, call, "count", std::to_string(count), "lines need the trend-line table");
    }
    if (barCount > 0 && rates == nullptr) {
        return refuse(refusal, call, "barCount", std::to_string(barCount), "bars need the rate array");
    }
    return true;
}

namespace {

struct MemoryPair {
    int32_t first;      // the pair's record; its kind follows
    const char* name;
    int32_t cmd;        // the side of a cached signal, -1 for a last-signal pair
    int32_t flag;       // the filter cache's flag of a cached signal
};

constexpr MemoryPair kMemoryPairs[] = {
    {TL_TRADER_LAST_TREND + TL_LAST_TREND_BUY, "TL_TRADER_LAST_TREND + TL_LAST_TREND_BUY", -1, 0},
    {TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL, "TL_TRADER_LAST_TREND + TL_LAST_TREND_SELL", -1, 0},
    {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON, "TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_ON", kOpBuy, kEntryFlag},
    {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_OFF, "TL_TRADER_TREND_CACHE + TL_TREND_CACHE_BUY_OFF", kOpBuy,
     kCloseSlFlag},
    {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_ON, "TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_ON", kOpSell,
     kEntryFlag},
    {TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF, "TL_TRADER_TREND_CACHE + TL_TREND_CACHE_SELL_OFF", kOpSell,
     kCloseSlFlag},
};

// The kinds a cached signal of a side and flag may name.
bool kindOfSignal(int32_t kind, int32_t cmd, int32_t flag) {
    if (kind == -1) return true;
    const int32_t sell = cmd == kOpSell ? 1 : 0;
    if (flag == kCloseSlFlag) return kind == TL_TR_BUY_CLOSE_SL + sell;
    return kind == TL_TR_BUY_START + sell || kind == TL_TR_BUY_ADD + sell || kind == TL_TR_BUY_REVERSAL + sell;
}

}  // namespace

bool checkMemory(const char* call, const int32_t* memory, std::string& refusal) {
    const ConstCallerBytes cells(memory);
    for (int32_t slot = 0; slot < TL_TRADER_RETRY_SLOTS; ++slot) {
        const int32_t at = TL_TRADER_RETRIES + slot * TL_TRADER_RETRY_INTS;
        const int32_t kind = cells.intElement(at + TL_TRADER_RETRY_KIND);
        const int32_t count = cells.intElement(at + TL_TRADER_RETRY_COUNT);
        // The names are made only for a refusal: this runs on every tick.
        const auto name = [slot] { return "memory TL_TRADER_RETRIES + " + std::to_string(slot) + " * TL_TRADER_RETRY_INTS"; };
        if (kind < 0 || kind > TL_ACTION_CLOSE_PART) {
            return refuse(refusal, call, name() + " + TL_TRADER_RETRY_KIND", std::to_string(kind),
                          "0 (free) or an operation, TL_ACTION_*, is needed");
        }
        if (count < 0) {
            return refuse(refusal, call, name() + " + TL_TRADER_RETRY_COUNT", std::to_string(count),
                          "a count of 0 or more is needed");
        }
    }
    for (const MemoryPair& pair : kMemoryPairs) {
        const int32_t record = cells.intElement(pair.first + TL_LAST_TREND_RECORD);
        const int32_t kind = cells.intElement(pair.first + TL_LAST_TREND_KIND);
        const auto name = [&pair] { return std::string("memory ") + pair.name; };
        if (record < -1 || record >= TL_TR_RECORDS) {
            return refuse(refusal, call, name() + " + TL_LAST_TREND_RECORD", std::to_string(record),
                          "a trend-line record from -1 (none) to 499 is needed");
        }
        if (kind < -1 || kind >= TL_TR_KINDS || (pair.cmd >= 0 && !kindOfSignal(kind, pair.cmd, pair.flag))) {
            return refuse(refusal, call, name() + " + TL_LAST_TREND_KIND", std::to_string(kind),
                          pair.cmd < 0 ? "a command kind from -1 (none) to 17 is needed"
                                       : "-1 (none) or a command kind of the signal's side and flag is needed");
        }
    }
    return true;
}

}  // namespace tradelib
