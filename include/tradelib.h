/*
 * tradelib: trade management for MetaTrader 4 Expert Advisors.
 *
 * This header is the single list of the library's exports. Every exported
 * function is declared exactly once below, on one line of the form
 *
 *     TL_API <result> TL_CALL <name>(<arguments>);
 *
 * preceded by a one-line documentation comment. The build reads these lines
 * to generate the Windows module-definition file, the expected export table
 * and the name list of the Windows load test, so keep each declaration on a
 * single line. TL_ALSO_DECORATED marks the functions that the DLL exports a
 * second time under their stdcall-decorated name ("_name@bytes"), the name an
 * Expert Advisor built against older releases binds to.
 *
 * Conventions for every function:
 *  - int, bool, color and datetime arrive as int32_t; bool is 0 or 1.
 *  - Arrays are pointers to element 0 of the caller's array; the library
 *    never learns an array's size and never checks an index against it.
 *  - Command codes are always checked: an invalid command gives a neutral
 *    result and no caller array is touched on its account.
 *  - A text argument whose pointer is null is an empty text.
 *  - Returned texts are constant strings that live as long as the process,
 *    or the caller's own buffer.
 */
#ifndef TRADELIB_H
#define TRADELIB_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define TL_CALL __stdcall
#else
#define TL_CALL
#endif

#ifdef __cplusplus
#define TL_EXTERN_C extern "C"
#else
#define TL_EXTERN_C
#endif

/* On Windows the module-definition file alone decides the export table. */
#if defined(_WIN32)
#define TL_API TL_EXTERN_C
#else
#define TL_API TL_EXTERN_C __attribute__((visibility("default")))
#endif

/* Marks an export that the DLL also offers under its decorated name. */
#define TL_ALSO_DECORATED

/*
 * An element of an MQL4 string array as the terminal lays it out: a 32-bit
 * length followed by a pointer to the characters (8 bytes on 32-bit targets).
 */
typedef struct MqlString {
    int32_t length;
    char* text;
} MqlString;

/* ---- Version ---------------------------------------------------------- */

/** Compares `version` with "1.00825" as unsigned bytes: 0 equal, -1 the library's sorts first, 1 it sorts after. */
TL_API int32_t TL_CALL libInit(const char* version);

/* ---- Logging (silent) ------------------------------------------------- */

/** Addresses the process-wide log with a path; writes nothing and returns the log instance as a non-zero value. */
TL_API int32_t TL_CALL logInit(const char* path);
/** Addresses the process-wide log without a path (it stays alive until unload); returns the same value as logInit. */
TL_API TL_ALSO_DECORATED int32_t TL_CALL logExit(void);
/** Accepts a debug text and does nothing with it. */
TL_API void TL_CALL logDebug(const char* text);

/* ---- Text buffers and strings ----------------------------------------- */

/** Empties the text of an integer text buffer (element 0 becomes 0) and returns 0, the first print position. */
TL_API TL_ALSO_DECORATED int32_t TL_CALL resetIntBuffer(int32_t* buffer);
/** Returns -1, the position that appends after the text already in a buffer. */
TL_API TL_ALSO_DECORATED int32_t TL_CALL continueIntBuffer(void);
/** Prints `text` (at most `maxLength` characters, all when negative) into `size` bytes at `position` (-1 appends); returns the position after it. */
TL_API int32_t TL_CALL printToStringBuffer(char* bytes, int32_t size, int32_t position, const char* text, int32_t maxLength);
/** printToStringBuffer on an integer buffer of `count` elements (4 characters each). */
TL_API int32_t TL_CALL printToIntBuffer(int32_t* buffer, int32_t count, int32_t position, const char* text, int32_t maxLength);
/** Returns the buffer's address as its NUL-terminated text. */
TL_API const char* TL_CALL intBufferToString(int32_t* buffer);
/** Returns 1 when the text pointer is null, else 0 (an empty text gives 0). */
TL_API int32_t TL_CALL isStrNull(const char* text);
/** Turns A-Z into a-z in place and returns the same pointer. */
TL_API char* TL_CALL strToLower(char* text);
/** Turns a-z into A-Z in place and returns the same pointer. */
TL_API char* TL_CALL strToUpper(char* text);

/* ---- Order command codes ---------------------------------------------- */

/** 1 when both commands are on the same side, with -1 matching everything; an invalid first command gives 0. */
TL_API int32_t TL_CALL isCmdSame(int32_t cmd, int32_t other);
/** 1 for a buy-side command (0, 2, 4), else 0. */
TL_API int32_t TL_CALL isCmdBuy(int32_t cmd);
/** 1 for a sell-side command (1, 3, 5), else 0. */
TL_API int32_t TL_CALL isCmdSell(int32_t cmd);
/** 1 for a pending command (2 to 5), else 0. */
TL_API int32_t TL_CALL isCmdPending(int32_t cmd);
/** 1 for a limit command (2, 3), else 0. */
TL_API int32_t TL_CALL isCmdLimit(int32_t cmd);
/** 1 for a stop command (4, 5), else 0. */
TL_API int32_t TL_CALL isCmdStop(int32_t cmd);
/** Price direction: -1 for the sell side, 1 for everything else. */
TL_API int32_t TL_CALL getCmdDirection(int32_t cmd);
/** Swaps BUY and SELL; every other command gives -1. */
TL_API int32_t TL_CALL getCmdOpposite(int32_t cmd);
/** The market command of the command's side (0 or 1), -1 without a side. */
TL_API int32_t TL_CALL getCmdBase(int32_t cmd);
/** The limit command of the command's side (2 or 3), -1 without a side. */
TL_API int32_t TL_CALL getCmdAsLimit(int32_t cmd);
/** The stop command of the command's side (4 or 5), -1 without a side. */
TL_API int32_t TL_CALL getCmdAsStop(int32_t cmd);
/** Index of a per-side pair: BUY 0, SELL 1, everything else -1. */
TL_API int32_t TL_CALL getCmdIndex(int32_t cmd);
/** 0 gives 0, 1 gives 1, anything else -1. */
TL_API int32_t TL_CALL getParamIndex(int32_t value);
/** A false flag gives 1, a true flag 0. */
TL_API int32_t TL_CALL getBoolIndex(int32_t flag);
/** The command's 9-character name ("BUY      ", " **ALL** ", " INVALID "). */
TL_API const char* TL_CALL getCmdStr(int32_t cmd);
/** "above" for the buy side, "below" for the sell side, "??" otherwise. */
TL_API const char* TL_CALL getCmdStrAfter(int32_t cmd);
/** ">" for the buy side, "<" for the sell side, "??" otherwise. */
TL_API const char* TL_CALL getCmdStrGreater(int32_t cmd);

/* ---- Command-indexed values ------------------------------------------- */

/** The buy, sell or other value by the command's side. */
TL_API int32_t TL_CALL getCmdIntValue(int32_t cmd, int32_t buyValue, int32_t sellValue, int32_t otherValue);
/** The buy, sell or other value by the command's side. */
TL_API double TL_CALL getCmdDoubleValue(int32_t cmd, double buyValue, double sellValue, double otherValue);
/** 1 when the flag selected by the command's side is non-zero, else 0. */
TL_API int32_t TL_CALL getCmdBoolValue(int32_t cmd, int32_t buyFlag, int32_t sellFlag, int32_t otherFlag);
/** The text pointer selected by the command's side, as given (it may be null). */
TL_API const char* TL_CALL getCmdStringValue(int32_t cmd, const char* buyText, const char* sellText, const char* otherText);
/** Buy side: value < buyLimit; sell side: value >= sellLimit; otherwise 0. */
TL_API int32_t TL_CALL compareCmdIntDirection(int32_t cmd, int32_t value, int32_t buyLimit, int32_t sellLimit);
/** The buy or sell colour by the command's side, 0 without a side. */
TL_API int32_t TL_CALL getOpeningColor(int32_t cmd, int32_t buyColor, int32_t sellColor);

/* ---- Order table ------------------------------------------------------ */

/* ---- Order set counters and indexes ----------------------------------- */

/* ---- Order insertion and removal -------------------------------------- */

/* ---- Order snapshots and reports -------------------------------------- */

/* ---- Market info and price levels ------------------------------------- */

/* ---- Numeric and time functions --------------------------------------- */

/** Rounds `value` to `digits` decimals, halves away from zero. */
TL_API double TL_CALL _NormalizeDouble(double value, int32_t digits);
/** Compares two values rounded to `digits` decimals: -1, 0 or 1. */
TL_API int32_t TL_CALL dCompare(double a, double b, int32_t digits);
/** Breaks a datetime into 9 calendar fields (sec, min, hour, mday, month 1-12, year-1900, wday, yday, 0). */
TL_API TL_ALSO_DECORATED void TL_CALL timeToTM(int32_t time, int32_t* calendar);
/** Week minute at which trading opens: 1440 + mondayMinute, else weekMinute, else 0. */
TL_API int32_t TL_CALL calcWeekOpenMin(int32_t weekMinute, int32_t mondayMinute);
/** Week minute at which trading closes: 7200 + fridayMinute, else 10080. */
TL_API int32_t TL_CALL calcWeekCloseMin(int32_t fridayMinute);
/** Day minute at which trading opens: 0 without an hour, else 60 * hour + minute (a negative minute counts as 0). */
TL_API int32_t TL_CALL calcDayOpenMin(int32_t hour, int32_t minute);
/** Day minute at which trading closes: 1440 without an hour, else 60 * hour + minute (a negative minute counts as 60). */
TL_API int32_t TL_CALL calcDayCloseMin(int32_t hour, int32_t minute);
/** Opening time of the bar of `period` minutes that contains `time` (a period below 1 gives `time`). */
TL_API int32_t TL_CALL getBarTime(int32_t time, int32_t period);

/* ---- Profit cover ----------------------------------------------------- */

/* ---- Filter flags, results, caches and indicator buffers -------------- */

/* ---- Strategy codes and magic numbers --------------------------------- */

/* ---- Trend-line command table and records ----------------------------- */

/** Fills the process-wide table of command-name lengths (every length is 0 until then). */
TL_API void TL_CALL _TR_init_common(void);
/** The bit of a command kind in a command set: 1 shifted left by the kind's low 5 bits. */
TL_API int32_t TL_CALL getTRCmd(int32_t kind);
/** 1 when the command set holds the kind's bit, else 0. */
TL_API int32_t TL_CALL isTRCmd(int32_t commands, int32_t kind);
/** The name of a command kind ("buyStart" ... "sellLimit"); "??" outside 0..17. */
TL_API const char* TL_CALL getTRCmdStr(int32_t kind);
/** The lower-case name of a command kind ("buystart" ... "selllimit"); "??" outside 0..17. */
TL_API const char* TL_CALL getTRCmdStrLower(int32_t kind);
/** The length of a command kind's name once _TR_init_common has run, else 0; 0 outside 0..17. */
TL_API int32_t TL_CALL getTRCmdStrLen(int32_t kind);
/** buyStart (0) for a buy-side command, sellStart (1) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxStart(int32_t orderCmd);
/** buyAdd (2) for a buy-side command, sellAdd (3) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxAdd(int32_t orderCmd);
/** buyCloseSL (4) for a buy-side command, sellCloseSL (5) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxCloseSL(int32_t orderCmd);
/** buySL (6) for a buy-side command, sellSL (7) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxSL(int32_t orderCmd);
/** buyTP (8) for a buy-side command, sellTP (9) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxTP(int32_t orderCmd);
/** buyProfitSL (10) for a buy-side command, sellProfitSL (11) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxProfitSL(int32_t orderCmd);
/** buyReversal (12) for a buy-side command, sellReversal (13) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxReversal(int32_t orderCmd);
/** buyStop (14) for a buy-side command, sellStop (15) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxStop(int32_t orderCmd);
/** buyLimit (16) for a buy-side command, sellLimit (17) for a sell-side one, else -1. */
TL_API int32_t TL_CALL getTRCmdIdxLimit(int32_t orderCmd);
/** The chart object type of a record (1 horizontal line, 2 trend line, 0 empty), truncated. */
TL_API int32_t TL_CALL getTRType(const double* table, int32_t index);
/** The command set of a record, truncated. */
TL_API int32_t TL_CALL getTRCmds(const double* table, int32_t index);
/** Adds a command kind to a record's command set. */
TL_API void TL_CALL addTRCmd(double* table, int32_t index, int32_t kind);
/** Removes a command kind from a record's command set. */
TL_API void TL_CALL delTRCmd(double* table, int32_t index, int32_t kind);
/** A record's distance (`which` 0) or second value (1) of a command kind. */
TL_API double TL_CALL getTRParam(const double* table, int32_t index, int32_t kind, int32_t which);
/** Stores a record's distance (`which` 0) or second value (1) of a command kind. */
TL_API void TL_CALL setTRParam(double* table, int32_t index, int32_t kind, int32_t which, double value);
/** A record's line price at a bar shift (0..71). */
TL_API double TL_CALL getTRPrice(const double* table, int32_t index, int32_t shift);
/** Stores a record's line price at a bar shift (0..71). */
TL_API void TL_CALL setTRPrice(double* table, int32_t index, int32_t shift, double value);
/** 1 when the record holds this object: same type and, exactly, price1 (type 1) or all four anchors (type 2). */
TL_API int32_t TL_CALL isTREqual(const double* table, int32_t index, int32_t type, double time1, double price1, double time2, double price2);
/** Stores the type, and price1 (type 1) or all four anchors (type 2) of a record. */
TL_API void TL_CALL setTRProperties(double* table, int32_t index, int32_t type, double time1, double price1, double time2, double price2);
/** Opens an empty record at `pos` (0..count), rotating the string rows; 0 when the table is full or pos is outside. */
TL_API int32_t TL_CALL _TR_insertEmpty(MqlString* strings, double* table, int32_t count, int32_t pos);
/** Removes record `pos` (0..count-1), rotating its strings to the first free row; 0 for a count outside 1..500 or pos outside. */
TL_API int32_t TL_CALL _TR_removeAt(MqlString* strings, double* table, int32_t count, int32_t pos);

/* ---- Trend-line parameter parsing ------------------------------------- */

/** Records (or, with `remove`, cuts out of the text into textOut) the command words of a row's description; 1 when one was found. */
TL_API int32_t TL_CALL _TR_parseParams(const MqlString* strings, double* table, int32_t* debugBuf, int32_t debugSize, int32_t factor, int32_t index, int32_t* textOut, int32_t textOutSize, int32_t kind, int32_t remove);

/* ---- Trend-line price levels ------------------------------------------ */

/** The stop-loss for the order command nearest below (buy) or above (sell) `ref` over all lines; 0 when none. */
TL_API double TL_CALL _TR_getSL(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, double ref);
/** The take-profit for the order command furthest above (buy) or below (sell) `ref` over all lines; 0 when none. */
TL_API double TL_CALL _TR_getTP(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, double ref);
/** The profit stop-loss for the order command nearest below (buy) or above (sell) `ref`; 0 when none. */
TL_API double TL_CALL _TR_getProfitSL(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, double ref);
/** The stop-order price for the order command nearest above (buy) or below (sell) `ref`; 0 when none. */
TL_API TL_ALSO_DECORATED double TL_CALL _TR_getStop(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, double ref);
/** The limit-order price for the order command nearest below (buy) or above (sell) `ref`; 0 when none. */
TL_API TL_ALSO_DECORATED double TL_CALL _TR_getLimit(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, double ref);
/** The level of a command kind chosen over all lines around `ref` (0: no reference); 0 when none (orderCmd is not used). */
TL_API double TL_CALL _TR_getLimitForCmd(int32_t symbolIndex, const double* markets, const double* table, int32_t orderCmd, int32_t kind, double ref);

/* ---- Trend-line information text -------------------------------------- */

/** Updates the snapshot of the order command's lines in `rows` (up to 100 rows) and `rowCount`; 1 when it changed. */
TL_API int32_t TL_CALL _TR_getTrendlineInfoParams(int32_t symbolIndex, const double* markets, const double* table, int32_t count, int32_t orderCmd, void* rows, int32_t* rowCount);
/** Appends the lines that open, add to, reverse into or close an order of the command, and its S/L and T/P, to textBuf. */
TL_API void TL_CALL _TR_getTrendLineInfo(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* textBuf, int32_t textSize, int32_t orderCmd);
/** Appends every line with commands, from the highest record down, with its commands and parameters, to textBuf. */
TL_API void TL_CALL _TR_getTrendLineInfoRaw(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* textBuf, int32_t textSize);

/* ---- Trend-line signal filters and their cache ------------------------ */

/* ---- For C++ callers only --------------------------------------------- */
#ifdef __cplusplus
#include <string>
/** Prints `text` as printToIntBuffer does, then empties it; the library's own text producers use it. */
TL_API int32_t TL_CALL printToIntBufferAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text, int32_t maxLength);
#endif

#endif /* TRADELIB_H */
