// The library is complete: beside the families it adds under prefixes of
// their own, the header declares exactly the 197 functions of the export
// index (by plain name; the decorated Windows names are extra spellings of 13
// of them), family by family.
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

const char* const kIndex[] = {
    // Version
    "libInit",
    // Logging
    "logInit", "logExit", "logDebug",
    // Text buffer and strings
    "resetIntBuffer", "continueIntBuffer", "printToIntBuffer", "printToIntBufferAndClear", "printToStringBuffer",
    "intBufferToString", "isStrNull", "strToLower", "strToUpper",
    // Command classification and names
    "isCmdSame", "isCmdBuy", "isCmdSell", "isCmdPending", "isCmdLimit", "isCmdStop", "getCmdDirection",
    "getCmdOpposite", "getCmdBase", "getCmdAsLimit", "getCmdAsStop", "getCmdIndex", "getParamIndex", "getBoolIndex",
    "getCmdStr", "getCmdStrAfter", "getCmdStrGreater",
    // Command-indexed values
    "getCmdIntValue", "getCmdDoubleValue", "getCmdBoolValue", "getCmdStringValue", "compareCmdIntDirection",
    "getOpeningColor",
    // Order fields
    "getOrderSymbol", "getOrderTck", "setOrderTck", "getOrderTckStart", "setOrderTckStart", "getOrderCmd",
    "setOrderCmd", "getOrderMagic", "setOrderMagic", "getOrderCoverIdx", "setOrderCoverIdx", "getOrderLots",
    "setOrderLots", "getOrderLotsStart", "setOrderLotsStart", "getOrderOpen", "setOrderOpen", "getOrderClose",
    "setOrderClose", "getOrderSL", "setOrderSL", "getOrderTP", "setOrderTP", "getOrderSwap", "setOrderSwap",
    "getOrderOpenTime", "setOrderOpenTime", "getOrderCloseTime", "setOrderCloseTime", "getOrderExpTime",
    "setOrderExpTime",
    // Order set counters and indexes
    "getOrdersCountAll", "setOrdersCountAll", "addOrdersCountAll", "getOrdersCount", "setOrdersCount",
    "addOrdersCount", "getOrdersIndexFirst", "setOrdersIndexFirst", "getOrdersIndexLast", "setOrdersIndexLast",
    "getOrdersIndexLimit", "setOrdersIndexLimit", "getOrdersIndexStop", "setOrdersIndexStop", "getOrdersLots",
    "setOrdersLots", "addOrdersLots", "getOrdersLotsStart", "setOrdersLotsStart", "addOrdersLotsStart",
    "initArrays", "initArrayIndexes", "updateArrayIndexes", "indexOfTck", "insertIndexOfTck",
    // Order insertion and removal
    "insertOrderAt", "removeOrderAt",
    // Order snapshots and reports
    "infoArraySave", "isInfoArrayEqual", "_printArrays", "getOrderInfo", "getOrderInfoParams",
    // Market info and price levels
    "getMarketAsk", "getMarketBid", "getMarketPoint", "getMarketStop", "getMarketPrec", "getOpeningPrice",
    "getClosingPrice", "getSL", "getTP", "adjustOpen", "adjustSL", "adjustTP", "adjustLots", "cmpDistance",
    "cmpOpenDistance", "cmpCloseDistance",
    // Numeric and time functions
    "_NormalizeDouble", "dCompare", "timeToTM", "calcWeekOpenMin", "calcWeekCloseMin", "calcDayOpenMin",
    "calcDayCloseMin", "getBarTime",
    // Profit cover
    "getProfitCoverDistance", "getProfitCoverSLsize", "getProfitCoverTPsize", "getProfitCoverClosePercent",
    "getProfitCoverIndex", "getProfitCoverCloseLots", "getLotsToClose",
    // Filter flags, results, caches, indicator buffers
    "isFilterActive", "updateFiltered", "isFilterResultTimeChanged", "getFilterResultTime", "setFilterResultTime",
    "getFilterResultValue", "setFilterResultValue", "getFilterResultStartType", "getFilterResultStartOpen",
    "getFilterResultStartSL", "getFilterResultStartTP", "getFilterResultStartTP2", "isFilterCacheTimeChanged",
    "getFilterCacheTime", "setFilterCacheTime", "getFilterCacheValue", "setFilterCacheValue", "getInd", "setInd",
    "indShift",
    // Strategy codes and magic numbers
    "getStrategyCode", "getStrategyStr", "isMagicCompensate",
    // Trend-line command table and records
    "_TR_init_common", "getTRCmd", "isTRCmd", "getTRCmdStr", "getTRCmdStrLower", "getTRCmdStrLen",
    "getTRCmdIdxStart", "getTRCmdIdxAdd", "getTRCmdIdxCloseSL", "getTRCmdIdxSL", "getTRCmdIdxTP",
    "getTRCmdIdxProfitSL", "getTRCmdIdxReversal", "getTRCmdIdxStop", "getTRCmdIdxLimit", "getTRType", "getTRCmds",
    "addTRCmd", "delTRCmd", "getTRParam", "setTRParam", "getTRPrice", "setTRPrice", "isTREqual", "setTRProperties",
    "_TR_insertEmpty", "_TR_removeAt",
    // Trend-line parameter parsing
    "_TR_parseParams",
    // Trend-line price levels
    "_TR_getSL", "_TR_getTP", "_TR_getProfitSL", "_TR_getStop", "_TR_getLimit", "_TR_getLimitForCmd",
    // Trend-line information text
    "_TR_getTrendlineInfoParams", "_TR_getTrendLineInfo", "_TR_getTrendLineInfoRaw",
    // Trend-line signal filters and their cache
    "_TR_filterTrendClose", "_TR_filterTrendReversal", "_TR_filterTrendStopOrder", "_TR_filterTrendPartialTP",
    "_TR_filterTrendProfitSL", "_TR_saveFilterCacheTrendlineLst", "_TR_loadFilterCacheTrendlineLst",
};

// Every name the build derived from the header's declarations.
const char* const kDeclared[] = {
#define TL_EXPORT_NAME(name) name,
#include "export_names.inc"
#undef TL_EXPORT_NAME
};

// The families the product adds beside the index, each under a prefix of its own.
const char* const kAddedPrefixes[] = {"bridge", "tr"};

bool isAdded(const std::string& name) {
    for (const char* prefix : kAddedPrefixes) {
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(ExportIndex, TheHeaderDeclaresExactlyTheIndexedFunctions) {
    const std::set<std::string> index(std::begin(kIndex), std::end(kIndex));
    ASSERT_EQ(index.size(), 197u) << "the index lists a name twice";
    std::set<std::string> declared;
    for (const char* name : kDeclared) {
        if (std::strchr(name, '@') == nullptr && !isAdded(name)) declared.insert(name);
    }
    for (const std::string& name : index) EXPECT_TRUE(declared.count(name) == 1) << "not declared: " << name;
    for (const std::string& name : declared) EXPECT_TRUE(index.count(name) == 1) << "not in the index: " << name;
}

}  // namespace
