// Exports of the order book: the per-order fields, the set counters and
// indexes, insertion and removal, snapshots and reports.
#include <cstring>
#include <string>

#include "tradelib.h"

#include "frame/boundary.h"
#include "frame/caller_string.h"
#include "frame/text_buffer.h"
#include "orders/order_book.h"
#include "orders/order_index.h"
#include "orders/order_report.h"
#include "orders/order_stats.h"
#include "orders/order_table.h"

using namespace tradelib;

// ---- Order table

TL_API const char* TL_CALL getOrderSymbol(int32_t /*set*/, const MqlString* symbols, int32_t index) {
    return symbols == nullptr ? nullptr : stringElementText(symbols, index);
}

// getOrder<Field> and setOrder<Field> for every field of a slot.
#define TL_ORDER_FIELD_EXPORTS(name, type, cell)                                             \
    TL_API type TL_CALL getOrder##name(int32_t set, const void* table, int32_t index) {      \
        return ConstOrderTable(table, set).slot(index).get<OrderField::name>();         \
    }                                                                                        \
    TL_API void TL_CALL setOrder##name(int32_t set, void* table, int32_t index, type value) { \
        OrderTable(table, set).slot(index).set<OrderField::name>(value);                     \
    }
TL_ORDER_FIELDS(TL_ORDER_FIELD_EXPORTS)
#undef TL_ORDER_FIELD_EXPORTS

// ---- Order set counters and indexes

// getOrders<Field>, setOrders<Field> and, for counters and totals,
// addOrders<Field>, by the kind of each field of the set record.
#define TL_STATS_GETTER_SETTER(name, type, sideParam, side)                                          \
    TL_API type TL_CALL getOrders##name(int32_t set, const void* stats sideParam) {                  \
        return ConstOrderSetStats(stats, set).get<StatsField::name>(side);                      \
    }                                                                                                \
    TL_API void TL_CALL setOrders##name(int32_t set, void* stats sideParam, type value) {            \
        OrderSetStats(stats, set).set<StatsField::name>(side, value);                                \
    }
#define TL_STATS_ADDER(name, type, sideParam, side)                                                  \
    TL_API void TL_CALL addOrders##name(int32_t set, void* stats sideParam, type delta) {            \
        OrderSetStats(stats, set).add<StatsField::name>(side, delta);                                \
    }
#define TL_SIDE_PARAM , int32_t cmd
#define TL_NO_PARAM
#define TL_STATS_EXPORTS_SetCounter(name, type)              \
    TL_STATS_GETTER_SETTER(name, type, TL_NO_PARAM, kOpAll) \
    TL_STATS_ADDER(name, type, TL_NO_PARAM, kOpAll)
#define TL_STATS_EXPORTS_SideCounter(name, type)          \
    TL_STATS_GETTER_SETTER(name, type, TL_SIDE_PARAM, cmd) \
    TL_STATS_ADDER(name, type, TL_SIDE_PARAM, cmd)
#define TL_STATS_EXPORTS_SideIndex(name, type) TL_STATS_GETTER_SETTER(name, type, TL_SIDE_PARAM, cmd)
#define TL_STATS_EXPORTS_CallerField(name, type)
#define TL_STATS_FIELD_EXPORTS(name, type, buy, sell, kind) TL_STATS_EXPORTS_##kind(name, type)
TL_ORDER_STATS_FIELDS(TL_STATS_FIELD_EXPORTS)
#undef TL_STATS_FIELD_EXPORTS
#undef TL_STATS_EXPORTS_CallerField
#undef TL_STATS_EXPORTS_SideIndex
#undef TL_STATS_EXPORTS_SideCounter
#undef TL_STATS_EXPORTS_SetCounter
#undef TL_NO_PARAM
#undef TL_SIDE_PARAM
#undef TL_STATS_ADDER
#undef TL_STATS_GETTER_SETTER

TL_API void TL_CALL initArrays(int32_t set, void* stats) { resetOrderStats(OrderSetStats(stats, set)); }

TL_API void TL_CALL initArrayIndexes(int32_t set, void* stats) { resetOrderIndexes(OrderSetStats(stats, set)); }

TL_API void TL_CALL updateArrayIndexes(int32_t set, void* stats, const void* table, int32_t /*ignored*/) {
    updateOrderIndexes(OrderSetStats(stats, set), ConstOrderTable(table, set));
}

TL_API int32_t TL_CALL indexOfTck(int32_t set, const void* stats, const void* table, int32_t tck, int32_t /*ignored*/,
                                  int32_t exact) {
    return findTicket(ConstOrderSetStats(stats, set), ConstOrderTable(table, set), tck, exact != 0);
}

TL_API int32_t TL_CALL insertIndexOfTck(int32_t set, const void* stats, const void* table, int32_t tck, int32_t useSearch) {
    if (useSearch == 0) return 0;
    return findTicket(ConstOrderSetStats(stats, set), ConstOrderTable(table, set), tck, false);
}

// ---- Order insertion and removal

TL_API int32_t TL_CALL insertOrderAt(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos,
                                     int32_t /*ignored*/, int32_t cmd, int32_t tck, double lots, double open, double close,
                                     double sl, double tp, double swap, int32_t openTime, int32_t magic, int32_t tckStart,
                                     double lotsStart) {
    const NewOrder order{cmd, tck, lots, open, close, sl, tp, swap, openTime, magic, tckStart, lotsStart};
    return insertOrder(set, stats, symbols, table, pos, order) ? 1 : 0;
}

TL_API int32_t TL_CALL removeOrderAt(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos) {
    return removeOrder(set, stats, symbols, table, pos) ? 1 : 0;
}

// ---- Order snapshots and reports

TL_API void TL_CALL infoArraySave(int32_t set, const void* current, void* saved) {
    copyOrderStats(ConstOrderSetStats(current, set), OrderSetStats(saved, set));
}

TL_API int32_t TL_CALL isInfoArrayEqual(int32_t set, const void* first, const void* second) {
    return orderStatsEqual(ConstOrderSetStats(first, set), ConstOrderSetStats(second, set)) ? 1 : 0;
}

TL_API void TL_CALL _printArrays(int32_t set, const void* stats, const MqlString* symbols, const void* table, int32_t cmd,
                                 int32_t /*ignored*/, int32_t* out, int32_t outSize, int32_t summaryOnly) {
    guarded([&] {
        std::string text = orderListing(ConstOrderSetStats(stats, set), ConstOrderTable(table, set), symbols,
                                        cmd, summaryOnly != 0);
        TextBufferWriter::replacing(out, outSize).flush(text);
    });
}

TL_API int32_t TL_CALL getOrderInfoParams(int32_t set, const void* stats, const void* table, int32_t cmd, double* params,
                                          int32_t* entryCount) {
    return storeRiskRewardParams(ConstOrderSetStats(stats, set), ConstOrderTable(table, set), cmd, params,
                                 entryCount)
               ? 1
               : 0;
}

TL_API void TL_CALL getOrderInfo(int32_t set, const void* stats, const void* table, int32_t* out, int32_t outSize,
                                 int32_t cmd) {
    guarded([&] {
        std::string text = riskRewardSummary(ConstOrderSetStats(stats, set), ConstOrderTable(table, set), cmd);
        if (!text.empty()) TextBufferWriter::appending(out, outSize).flush(text);
    });
}
