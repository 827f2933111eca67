// Exports of the order book: the per-order fields, the set counters and
// indexes, insertion and removal, snapshots and reports.
#include "tradelib.h"

#include "frame/boundary.h"
#include "frame/caller_string.h"
#include "frame/text_buffer.h"
#include "frame/text_builder.h"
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

namespace {

// The accessors of a slot field and of a set-record field; a set-wide field
// (CountAll) is the same for every command. Each export below is one line, so
// that a search for its name finds its definition.
using F = OrderField;
using S = StatsField;

template <OrderField Field>
OrderFieldType<Field> read(int32_t set, const void* table, int32_t index) {
    return ConstOrderTable(table, set).slot(index).get<Field>();
}
template <OrderField Field>
void write(int32_t set, void* table, int32_t index, OrderFieldType<Field> value) {
    OrderTable(table, set).slot(index).set<Field>(value);
}
template <StatsField Field>
StatsFieldType<Field> read(int32_t set, const void* stats, OrderCmd cmd) {
    return ConstOrderSetStats(stats, set).get<Field>(cmd);
}
template <StatsField Field>
void write(int32_t set, void* stats, OrderCmd cmd, StatsFieldType<Field> value) {
    OrderSetStats(stats, set).set<Field>(cmd, value);
}
template <StatsField Field>
void add(int32_t set, void* stats, OrderCmd cmd, StatsFieldType<Field> delta) {
    OrderSetStats(stats, set).add<Field>(cmd, delta);
}

}  // namespace

TL_API int32_t TL_CALL getOrderTck(int32_t set, const void* table, int32_t index) { return read<F::Tck>(set, table, index); }
TL_API void TL_CALL setOrderTck(int32_t set, void* table, int32_t index, int32_t value) { write<F::Tck>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderTckStart(int32_t set, const void* table, int32_t index) { return read<F::TckStart>(set, table, index); }
TL_API void TL_CALL setOrderTckStart(int32_t set, void* table, int32_t index, int32_t value) { write<F::TckStart>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderCmd(int32_t set, const void* table, int32_t index) { return read<F::Cmd>(set, table, index); }
TL_API void TL_CALL setOrderCmd(int32_t set, void* table, int32_t index, int32_t value) { write<F::Cmd>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderMagic(int32_t set, const void* table, int32_t index) { return read<F::Magic>(set, table, index); }
TL_API void TL_CALL setOrderMagic(int32_t set, void* table, int32_t index, int32_t value) { write<F::Magic>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderCoverIdx(int32_t set, const void* table, int32_t index) { return read<F::CoverIdx>(set, table, index); }
TL_API void TL_CALL setOrderCoverIdx(int32_t set, void* table, int32_t index, int32_t value) { write<F::CoverIdx>(set, table, index, value); }
TL_API double TL_CALL getOrderLots(int32_t set, const void* table, int32_t index) { return read<F::Lots>(set, table, index); }
TL_API void TL_CALL setOrderLots(int32_t set, void* table, int32_t index, double value) { write<F::Lots>(set, table, index, value); }
TL_API double TL_CALL getOrderLotsStart(int32_t set, const void* table, int32_t index) { return read<F::LotsStart>(set, table, index); }
TL_API void TL_CALL setOrderLotsStart(int32_t set, void* table, int32_t index, double value) { write<F::LotsStart>(set, table, index, value); }
TL_API double TL_CALL getOrderOpen(int32_t set, const void* table, int32_t index) { return read<F::Open>(set, table, index); }
TL_API void TL_CALL setOrderOpen(int32_t set, void* table, int32_t index, double value) { write<F::Open>(set, table, index, value); }
TL_API double TL_CALL getOrderClose(int32_t set, const void* table, int32_t index) { return read<F::Close>(set, table, index); }
TL_API void TL_CALL setOrderClose(int32_t set, void* table, int32_t index, double value) { write<F::Close>(set, table, index, value); }
TL_API double TL_CALL getOrderSL(int32_t set, const void* table, int32_t index) { return read<F::SL>(set, table, index); }
TL_API void TL_CALL setOrderSL(int32_t set, void* table, int32_t index, double value) { write<F::SL>(set, table, index, value); }
TL_API double TL_CALL getOrderTP(int32_t set, const void* table, int32_t index) { return read<F::TP>(set, table, index); }
TL_API void TL_CALL setOrderTP(int32_t set, void* table, int32_t index, double value) { write<F::TP>(set, table, index, value); }
TL_API double TL_CALL getOrderSwap(int32_t set, const void* table, int32_t index) { return read<F::Swap>(set, table, index); }
TL_API void TL_CALL setOrderSwap(int32_t set, void* table, int32_t index, double value) { write<F::Swap>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderOpenTime(int32_t set, const void* table, int32_t index) { return read<F::OpenTime>(set, table, index); }
TL_API void TL_CALL setOrderOpenTime(int32_t set, void* table, int32_t index, int32_t value) { write<F::OpenTime>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderCloseTime(int32_t set, const void* table, int32_t index) { return read<F::CloseTime>(set, table, index); }
TL_API void TL_CALL setOrderCloseTime(int32_t set, void* table, int32_t index, int32_t value) { write<F::CloseTime>(set, table, index, value); }
TL_API int32_t TL_CALL getOrderExpTime(int32_t set, const void* table, int32_t index) { return read<F::ExpTime>(set, table, index); }
TL_API void TL_CALL setOrderExpTime(int32_t set, void* table, int32_t index, int32_t value) { write<F::ExpTime>(set, table, index, value); }

// ---- Order set counters and indexes

TL_API int32_t TL_CALL getOrdersCountAll(int32_t set, const void* stats) { return read<S::CountAll>(set, stats, kOpAll); }
TL_API void TL_CALL setOrdersCountAll(int32_t set, void* stats, int32_t value) { write<S::CountAll>(set, stats, kOpAll, value); }
TL_API void TL_CALL addOrdersCountAll(int32_t set, void* stats, int32_t delta) { add<S::CountAll>(set, stats, kOpAll, delta); }
TL_API int32_t TL_CALL getOrdersCount(int32_t set, const void* stats, int32_t cmd) { return read<S::Count>(set, stats, cmd); }
TL_API void TL_CALL setOrdersCount(int32_t set, void* stats, int32_t cmd, int32_t value) { write<S::Count>(set, stats, cmd, value); }
TL_API void TL_CALL addOrdersCount(int32_t set, void* stats, int32_t cmd, int32_t delta) { add<S::Count>(set, stats, cmd, delta); }
TL_API int32_t TL_CALL getOrdersIndexFirst(int32_t set, const void* stats, int32_t cmd) { return read<S::IndexFirst>(set, stats, cmd); }
TL_API void TL_CALL setOrdersIndexFirst(int32_t set, void* stats, int32_t cmd, int32_t value) { write<S::IndexFirst>(set, stats, cmd, value); }
TL_API int32_t TL_CALL getOrdersIndexLast(int32_t set, const void* stats, int32_t cmd) { return read<S::IndexLast>(set, stats, cmd); }
TL_API void TL_CALL setOrdersIndexLast(int32_t set, void* stats, int32_t cmd, int32_t value) { write<S::IndexLast>(set, stats, cmd, value); }
TL_API int32_t TL_CALL getOrdersIndexLimit(int32_t set, const void* stats, int32_t cmd) { return read<S::IndexLimit>(set, stats, cmd); }
TL_API void TL_CALL setOrdersIndexLimit(int32_t set, void* stats, int32_t cmd, int32_t value) { write<S::IndexLimit>(set, stats, cmd, value); }
TL_API int32_t TL_CALL getOrdersIndexStop(int32_t set, const void* stats, int32_t cmd) { return read<S::IndexStop>(set, stats, cmd); }
TL_API void TL_CALL setOrdersIndexStop(int32_t set, void* stats, int32_t cmd, int32_t value) { write<S::IndexStop>(set, stats, cmd, value); }
TL_API double TL_CALL getOrdersLots(int32_t set, const void* stats, int32_t cmd) { return read<S::Lots>(set, stats, cmd); }
TL_API void TL_CALL setOrdersLots(int32_t set, void* stats, int32_t cmd, double value) { write<S::Lots>(set, stats, cmd, value); }
TL_API void TL_CALL addOrdersLots(int32_t set, void* stats, int32_t cmd, double delta) { add<S::Lots>(set, stats, cmd, delta); }
TL_API double TL_CALL getOrdersLotsStart(int32_t set, const void* stats, int32_t cmd) { return read<S::LotsStart>(set, stats, cmd); }
TL_API void TL_CALL setOrdersLotsStart(int32_t set, void* stats, int32_t cmd, double value) { write<S::LotsStart>(set, stats, cmd, value); }
TL_API void TL_CALL addOrdersLotsStart(int32_t set, void* stats, int32_t cmd, double delta) { add<S::LotsStart>(set, stats, cmd, delta); }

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
        TextBuilder text;
        appendOrderListing(text, ConstOrderSetStats(stats, set), ConstOrderTable(table, set), symbols, cmd,
                           summaryOnly != 0);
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
        TextBuilder text;
        appendRiskRewardSummary(text, ConstOrderSetStats(stats, set), ConstOrderTable(table, set), cmd);
        if (!text.empty()) TextBufferWriter::appending(out, outSize).flush(text);
    });
}
