// Exports of the trend-line commands: vocabulary, record accessors and
// editors, description parsing, price levels and information texts.
#include "tradelib.h"

#include "frame/boundary.h"
#include "frame/text_buffer.h"
#include "frame/text_builder.h"
#include "trendlines/trend_core.h"
#include "trendlines/trend_info.h"
#include "trendlines/trend_parser.h"

using namespace tradelib;

namespace {

constexpr int32_t flag(bool value) { return value ? 1 : 0; }

ConstTrendLineRecord constRecord(const double* table, int32_t index) { return ConstTrendLineTable(table).record(index); }
TrendLineRecord record(double* table, int32_t index) { return TrendLineTable(table).record(index); }

double levelForGroup(int32_t symbolIndex, const double* markets, const double* table, TrendGroup group,
                     int32_t orderCmd, double ref) {
    return selectTrendLevel(symbolIndex, markets, ConstTrendLineTable(table), groupKind(group, orderCmd), ref);
}

}  // namespace

// ---- Command vocabulary

TL_API void TL_CALL _TR_init_common(void) { processCommandLengths().fill(); }
TL_API int32_t TL_CALL getTRCmd(int32_t kind) { return static_cast<int32_t>(trendCommandBit(kind)); }
TL_API int32_t TL_CALL isTRCmd(int32_t commands, int32_t kind) { return flag(hasTrendCommand(commands, kind)); }
TL_API const char* TL_CALL getTRCmdStr(int32_t kind) { return trendCommandName(kind); }
TL_API const char* TL_CALL getTRCmdStrLower(int32_t kind) { return trendCommandLowerName(kind); }
TL_API int32_t TL_CALL getTRCmdStrLen(int32_t kind) { return processCommandLengths().length(kind); }

TL_API int32_t TL_CALL getTRCmdIdxStart(int32_t orderCmd) { return groupKind(TrendGroup::Start, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxAdd(int32_t orderCmd) { return groupKind(TrendGroup::Add, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxCloseSL(int32_t orderCmd) { return groupKind(TrendGroup::CloseSL, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxSL(int32_t orderCmd) { return groupKind(TrendGroup::SL, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxTP(int32_t orderCmd) { return groupKind(TrendGroup::TP, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxProfitSL(int32_t orderCmd) { return groupKind(TrendGroup::ProfitSL, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxReversal(int32_t orderCmd) { return groupKind(TrendGroup::Reversal, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxStop(int32_t orderCmd) { return groupKind(TrendGroup::Stop, orderCmd); }
TL_API int32_t TL_CALL getTRCmdIdxLimit(int32_t orderCmd) { return groupKind(TrendGroup::Limit, orderCmd); }

// ---- Record accessors

TL_API int32_t TL_CALL getTRType(const double* table, int32_t index) { return constRecord(table, index).type(); }
TL_API int32_t TL_CALL getTRCmds(const double* table, int32_t index) { return constRecord(table, index).commands(); }
TL_API void TL_CALL addTRCmd(double* table, int32_t index, int32_t kind) { record(table, index).addCommand(kind); }
TL_API void TL_CALL delTRCmd(double* table, int32_t index, int32_t kind) { record(table, index).removeCommand(kind); }

TL_API double TL_CALL getTRParam(const double* table, int32_t index, int32_t kind, int32_t which) {
    return constRecord(table, index).param(kind, which);
}
TL_API void TL_CALL setTRParam(double* table, int32_t index, int32_t kind, int32_t which, double value) {
    record(table, index).setParam(kind, which, value);
}
TL_API double TL_CALL getTRPrice(const double* table, int32_t index, int32_t shift) {
    return constRecord(table, index).price(shift);
}
TL_API void TL_CALL setTRPrice(double* table, int32_t index, int32_t shift, double value) {
    record(table, index).setPrice(shift, value);
}

TL_API int32_t TL_CALL isTREqual(const double* table, int32_t index, int32_t type, double time1, double price1,
                                 double time2, double price2) {
    return flag(holdsChartObject(constRecord(table, index), {type, time1, price1, time2, price2}));
}
TL_API void TL_CALL setTRProperties(double* table, int32_t index, int32_t type, double time1, double price1,
                                    double time2, double price2) {
    storeChartObject(record(table, index), {type, time1, price1, time2, price2});
}

// ---- Table editors

TL_API int32_t TL_CALL _TR_insertEmpty(MqlString* strings, double* table, int32_t count, int32_t pos) {
    return flag(insertEmptyTrendLine(TrendLineStrings(strings), TrendLineTable(table), count, pos));
}
TL_API int32_t TL_CALL _TR_removeAt(MqlString* strings, double* table, int32_t count, int32_t pos) {
    return flag(removeTrendLine(TrendLineStrings(strings), TrendLineTable(table), count, pos));
}

// ---- Parameter parsing

TL_API int32_t TL_CALL _TR_parseParams(const MqlString* strings, double* table, int32_t* debugBuf, int32_t debugSize,
                                       int32_t factor, int32_t index, int32_t* textOut, int32_t textOutSize,
                                       int32_t kind, int32_t remove) {
    return guarded(0, [&] {
        const TrendParseRequest request{index, factor, kind, remove != 0};
        return flag(parseTrendLineParams(ConstTrendLineStrings(strings), TrendLineTable(table), request,
                                         {debugBuf, debugSize}, {textOut, textOutSize}, processCommandLengths()));
    });
}

// ---- Price levels

TL_API double TL_CALL _TR_getLimitForCmd(int32_t symbolIndex, const double* markets, const double* table,
                                         int32_t /*orderCmd*/, int32_t kind, double ref) {
    return selectTrendLevel(symbolIndex, markets, ConstTrendLineTable(table), kind, ref);
}
TL_API double TL_CALL _TR_getSL(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd,
                                double ref) {
    return levelForGroup(symbolIndex, markets, table, TrendGroup::SL, orderCmd, ref);
}
TL_API double TL_CALL _TR_getTP(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd,
                                double ref) {
    return levelForGroup(symbolIndex, markets, table, TrendGroup::TP, orderCmd, ref);
}
TL_API double TL_CALL _TR_getProfitSL(int32_t symbolIndex, const double* markets, const double* table,
                                      int32_t orderCmd, double ref) {
    return levelForGroup(symbolIndex, markets, table, TrendGroup::ProfitSL, orderCmd, ref);
}
TL_API double TL_CALL _TR_getStop(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd,
                                  double ref) {
    return levelForGroup(symbolIndex, markets, table, TrendGroup::Stop, orderCmd, ref);
}
TL_API double TL_CALL _TR_getLimit(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd,
                                   double ref) {
    return levelForGroup(symbolIndex, markets, table, TrendGroup::Limit, orderCmd, ref);
}

// ---- Information texts

TL_API int32_t TL_CALL _TR_getTrendlineInfoParams(int32_t symbolIndex, const double* markets, const double* table,
                                                  int32_t count, int32_t orderCmd, void* rows, int32_t* rowCount) {
    const TrendLineSet lines{symbolIndex, markets, ConstTrendLineTable(table), count};
    return flag(updateTrendLineInfoSnapshot(lines, orderCmd, rows, rowCount));
}

TL_API void TL_CALL _TR_getTrendLineInfo(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                         const double* table, int32_t count, int32_t* textBuf, int32_t textSize,
                                         int32_t orderCmd) {
    guarded([&] {
        TextBuilder text;
        appendTrendLineInfo(text, {symbolIndex, markets, ConstTrendLineTable(table), count},
                            ConstTrendLineStrings(strings), orderCmd);
        TextBufferWriter::appending(textBuf, textSize).flush(text);
    });
}

TL_API void TL_CALL _TR_getTrendLineInfoRaw(int32_t symbolIndex, const double* markets, const MqlString* strings,
                                            const double* table, int32_t count, int32_t* textBuf, int32_t textSize) {
    guarded([&] {
        TextBuilder text;
        appendTrendLineInfoRaw(text, {symbolIndex, markets, ConstTrendLineTable(table), count},
                               ConstTrendLineStrings(strings));
        TextBufferWriter::appending(textBuf, textSize).flush(text);
    });
}
