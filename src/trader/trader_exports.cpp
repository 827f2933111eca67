// Exports of the trader.
#include "tradelib.h"

#include <cstring>
#include <string>

#include "frame/boundary.h"
#include "frame/text_buffer.h"
#include "trader/reconcile.h"
#include "trader/signal_memory.h"
#include "trader/trader_report.h"
#include "trader/trader_settings.h"
#include "trader/trader_tick.h"

using namespace tradelib;

TL_API int32_t TL_CALL trSettingsDefaults(double* settings, int32_t size) {
    if (settings == nullptr || size < TL_TS_DOUBLES) return 0;
    writeDefaultSettings(settings);
    return TL_TS_DOUBLES;
}

TL_API int32_t TL_CALL trCheckSettings(const double* settings, int32_t* text, int32_t textSize) {
    return guarded(0, [&] {
        std::string refusal;
        TraderSettings read;
        const bool usable = readTraderSettings(settings, read, refusal);
        TextBufferWriter::replacing(text, textSize).flush(refusal);
        return usable ? 1 : 0;
    });
}

TL_API int32_t TL_CALL trMemoryReset(int32_t* memory, int32_t size) {
    if (memory == nullptr || size < TL_TRADER_MEMORY_INTS) return 0;
    int32_t cells[TL_TRADER_MEMORY_INTS];
    for (int32_t& cell : cells) cell = -1;
    // No bar has a signal yet: times 0, values 0; no operation failed.
    for (int32_t i = 0; i < TL_FILTER_CACHE_INTS; ++i) cells[TL_TRADER_FILTER_CACHE + i] = 0;
    for (int32_t i = TL_TRADER_RETRY_BAR; i < TL_TRADER_MEMORY_INTS; ++i) cells[i] = 0;
    std::memcpy(memory, cells, sizeof cells);
    return TL_TRADER_MEMORY_INTS;
}

TL_API int32_t TL_CALL trTick(const void* rates, int32_t barCount, int32_t newBar, int32_t symbolIndex,
                              const double* markets, const MqlString* strings, const double* table, int32_t count,
                              int32_t set, const void* stats, const void* orders, const double* settings,
                              int32_t* memory, double* actions, int32_t actionRows, int32_t* info, int32_t infoSize,
                              int32_t* debug, int32_t debugSize) {
    const TickArgs args{rates, barCount, newBar != 0, symbolIndex, markets, strings, table, count, set, stats, orders,
                        settings, memory, actions, actionRows, info, infoSize, debug, debugSize};
    return guarded(-1, [&] { return traderTick(args); });
}

TL_API int32_t TL_CALL trReport(int32_t set, void* stats, MqlString* symbols, void* orders, const MqlString* strings,
                                double* table, const double* settings, int32_t* memory, const double* actions,
                                int32_t actionRows, int32_t row, int32_t done, int32_t ticket, double price, double lots,
                                int32_t time, int32_t error, int32_t* textOut, int32_t textOutSize, int32_t* info,
                                int32_t infoSize) {
    const ReportArgs args{set,  stats,      symbols, orders, strings, table, settings, memory,  actions,     actionRows, row,
                          done != 0, ticket, price,   lots,   time,    error, textOut,  textOutSize, info, infoSize};
    return guarded(TL_REPORT_REFUSED, [&] { return traderReport(args); });
}

TL_API int32_t TL_CALL trForget(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket) {
    return guarded(0, [&] { return forgetOrder(set, stats, symbols, orders, ticket) ? 1 : 0; });
}

TL_API int32_t TL_CALL trReconcile(int32_t set, void* stats, MqlString* symbols, void* orders, const double* settings,
                                   int32_t* memory, const double* terminal, int32_t rows, int32_t* info,
                                   int32_t infoSize) {
    const ReconcileArgs args{set, stats, symbols, orders, settings, memory, terminal, rows, info, infoSize};
    return guarded(-1, [&] { return reconcileBook(args); });
}

TL_API int32_t TL_CALL trOrderState(int32_t set, const void* stats, const void* orders, int32_t ticket, double* state,
                                    int32_t stateSize) {
    if (stateSize < TL_STATE_CELLS) return 0;
    return guarded(0, [&] { return readOrderState(set, stats, orders, ticket, state) ? 1 : 0; });
}

TL_API int32_t TL_CALL trOrderStateSet(int32_t set, void* stats, void* orders, int32_t ticket, const double* state) {
    return guarded(0, [&] { return writeOrderState(set, stats, orders, ticket, state) ? 1 : 0; });
}

TL_API int32_t TL_CALL trLineRemoved(int32_t* memory, int32_t record) { return lineRemoved(memory, record) ? 1 : 0; }
