// The replay: history bars through the library, bar by bar, the way an
// Expert Advisor that trades from trend lines drives it.
//
// Every bar is replayed as four ticks (see bar_ticks.h). On each tick the
// open orders are closed when the price reaches their stop loss or take
// profit (see stop_rules.h), then managed: partial take-profit lines, profit stop-loss lines and the
// profit-cover plan. On the first tick of a bar, between the two, the signal
// filters look at the bars closed so far: a close-stop-loss line closes the
// side's orders, a start or reversal line opens an order when the side has
// none, an add line opens another while the side has fewer than max_orders.
// Orders open at that first tick, the open of the bar after the signal bar.
#ifndef TRADELIB_REPLAY_REPLAY_ENGINE_H
#define TRADELIB_REPLAY_REPLAY_ENGINE_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "replay/bar_array.h"
#include "replay/bar_ticks.h"
#include "replay/command_levels.h"
#include "replay/history_csv.h"
#include "replay/library_api.h"
#include "replay/lines_file.h"
#include "replay/market_row.h"
#include "replay/order_book.h"
#include "replay/replay_result.h"
#include "replay/settings.h"
#include "replay/text_log.h"
#include "replay/trend_filters.h"
#include "replay/trend_table.h"

namespace replay {

class ReplayEngine {
public:
    ReplayEngine(const LibraryApi& api, const std::vector<Bar>& bars, const std::vector<ChartLine>& lines,
                 const Settings& settings, TextLog& log);
    ReplayEngine(const ReplayEngine&) = delete;
    ReplayEngine& operator=(const ReplayEngine&) = delete;

    // Replays every bar; orders still open after the last bar close at its
    // close (reason endOfData).
    ReplayResult run();

private:
    struct OrderNotes {
        std::string entry;
        std::size_t openBar;
        int64_t openTime;
        std::vector<int32_t> partialLines;  // take-profit lines that closed a part already
    };

    void describeLines();
    void recordLevels(std::size_t bar);
    void tick(std::size_t bar, const BarTick& tick, bool first);
    void checkStops(std::size_t bar, const BarTick& tick, bool first);
    void signals(std::size_t bar);
    void manage(std::size_t bar, const BarTick& tick);
    using PriceFilter = FilterAnswer (TrendFilters::*)(const MarketRow&, const TrendTable&, int32_t, double, double);
    // A price filter's answer for the order when one of its lines fired.
    std::optional<FilterAnswer> priceSignal(std::size_t bar, const BarTick& tick, const OpenOrder& order,
                                            PriceFilter filter, const char* name);
    void partialTakeProfit(std::size_t bar, const BarTick& tick, int32_t ticket);
    void profitStopLoss(std::size_t bar, const BarTick& tick, int32_t ticket);
    void profitCover(std::size_t bar, const BarTick& tick, int32_t ticket);

    bool logAnswer(const FilterAnswer& answer, std::size_t bar, const std::string& title);
    void openOrder(std::size_t bar, int32_t cmd, const std::string& entry);
    // Closes `lots` of the order (all of it when `lots` reaches its open lots).
    void closeOrder(std::size_t bar, const char* tickName, const OpenOrder& order, double lots, double price,
                    const char* reason);
    void moveStopLoss(std::size_t bar, const BarTick& tick, const OpenOrder& order, double proposed, const char* why);

    double closingPrice(int32_t cmd) const;
    std::string sideName(int32_t cmd) const;
    std::string signalName(const FilterAnswer& answer) const;

    const LibraryApi& api_;
    const std::vector<Bar>& bars_;
    const Settings& settings_;
    TextLog& log_;
    MarketRow market_;
    TrendTable lines_;
    OrderBook book_;
    BarArray rates_;
    TrendFilters filters_;
    CommandLevels levels_;
    std::vector<int32_t> cover_;
    int32_t nextTicket_ = 1;
    std::map<int32_t, OrderNotes> notes_;
    ReplayResult result_;
};

}  // namespace replay

#endif
