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

/* Marks a pointer argument that addresses one int the caller passes by reference. */
#define TL_REF

/* Marks a character pointer that addresses a byte buffer the function fills, not a text. */
#define TL_BYTES

/* Marks a character pointer that MQL4 passes as a number: the address a text result gave. */
#define TL_ADDRESS

/*
 * An element of an MQL4 string array as the terminal lays it out: a 32-bit
 * length followed by a pointer to the characters (8 bytes on 32-bit targets).
 */
typedef struct MqlString {
    int32_t length;
    char* text;
} MqlString;

/* ---- Caller array layouts --------------------------------------------- */
/* Sizes, row widths and field indexes of the caller's arrays. Every array is */
/* one-dimensional here: element [row][field] of a table lies at */
/* row * width + field. A cell is 8 bytes; an int cell holds a raw 32-bit */
/* integer in its first 4 bytes, read and written only through the library. */
/* A singular name is a width (TL_TR_RECORD), a plural one a count (TL_TR_RECORDS). */

/* Order commands, the terminal's OP_ codes. */
#define TL_OP_ALL (-1) /* every command (selections and reports) */
#define TL_OP_BUY 0 /* buy at Ask */
#define TL_OP_SELL 1 /* sell at Bid */
#define TL_OP_BUYLIMIT 2 /* pending buy below Ask */
#define TL_OP_SELLLIMIT 3 /* pending sell above Bid */
#define TL_OP_BUYSTOP 4 /* pending buy above Ask */
#define TL_OP_SELLSTOP 5 /* pending sell below Bid */

/* Raw storage: the order table, set records, filter results and snapshot rows. */
#define TL_CELL_BYTES 8 /* bytes of one cell (a double, or an int cell) */

/* Text buffer: an int array of N elements holds up to 4 * N - 1 characters. */
#define TL_TEXT_CHARS_PER_INT 4 /* characters one int element carries */

/* MarketInfo: double array, one row per symbol index. */
#define TL_MARKET_ROW 9 /* doubles a symbol */
#define TL_MARKET_ASK 0 /* Ask */
#define TL_MARKET_BID 1 /* Bid */
#define TL_MARKET_POINT 2 /* price of one point */
#define TL_MARKET_DIGITS 3 /* decimals of prices */
#define TL_MARKET_STOPLEVEL 4 /* broker's stop level in points */
#define TL_MARKET_MINLOT 5 /* smallest lot size */
#define TL_MARKET_MAXLOT 6 /* largest lot size */
#define TL_MARKET_LOTSTEP 7 /* lot step, above 0 */
#define TL_MARKET_UNUSED 8 /* the caller's cell, never read */

/* OrderTable: raw storage, sets of slots of 16 cells; order symbols: one string a slot. */
#define TL_ORDER_SLOT_CELLS 16 /* cells a slot */
#define TL_ORDER_SLOT_BYTES 128 /* bytes a slot */
#define TL_ORDER_SET_SLOTS 1001 /* slots a set, also symbol elements a set */
#define TL_ORDER_SET_CELLS 16016 /* cells a set */
#define TL_ORDER_SET_BYTES 128128 /* bytes a set */
#define TL_ORDER_MAX 1000 /* orders a set holds at most */
#define TL_ORDER_TCK 0 /* int cell: ticket */
#define TL_ORDER_TCK_START 1 /* int cell: ticket the order was first opened under */
#define TL_ORDER_CMD 2 /* int cell: order command */
#define TL_ORDER_MAGIC 3 /* int cell: magic number */
#define TL_ORDER_COVER_IDX 4 /* int cell: profit-cover level reached, -1 none */
#define TL_ORDER_LOTS 5 /* double: lots still open */
#define TL_ORDER_LOTS_START 6 /* double: lots opened with */
#define TL_ORDER_OPEN 7 /* double: open price */
#define TL_ORDER_CLOSE 8 /* double: close price */
#define TL_ORDER_SL 9 /* double: stop loss, 0 none */
#define TL_ORDER_TP 10 /* double: take profit, 0 none */
#define TL_ORDER_SWAP 11 /* double: swap */
#define TL_ORDER_OPEN_TIME 12 /* int cell: open time */
#define TL_ORDER_CLOSE_TIME 13 /* int cell: close time */
#define TL_ORDER_EXP_TIME 14 /* int cell: expiry of a pending order */
#define TL_ORDER_SPARE 15 /* cell never read or written */

/* OrderSetStats: raw storage, one record a set; side fields from the side's first cell. */
#define TL_STATS_CELLS 34 /* cells a set record */
#define TL_STATS_BYTES 272 /* bytes a set record */
#define TL_STATS_COUNT_ALL 0 /* int cell: orders in the set */
#define TL_STATS_BUY 2 /* first cell of the buy side */
#define TL_STATS_SELL 12 /* first cell of the sell side */
#define TL_STATS_SIDE_COUNT 0 /* int cell: orders of the side */
#define TL_STATS_SIDE_INDEX_FIRST 1 /* int cell: slot of the earliest market order, -1 none */
#define TL_STATS_SIDE_INDEX_LAST 2 /* int cell: slot of the latest market order, -1 none */
#define TL_STATS_SIDE_EXTRA1 3 /* int cell: the caller's */
#define TL_STATS_SIDE_EXTRA2 4 /* int cell: the caller's */
#define TL_STATS_SIDE_INDEX_LIMIT 5 /* int cell: lowest slot of a limit order, -1 none */
#define TL_STATS_SIDE_INDEX_STOP 6 /* int cell: lowest slot of a stop order, -1 none */
#define TL_STATS_SIDE_EXTRA_VALUE 8 /* double: the caller's */
#define TL_STATS_BUY_LOTS 22 /* double: lots of the buy side */
#define TL_STATS_BUY_LOTS_START 23 /* double: starting lots of the buy side */
#define TL_STATS_SELL_LOTS 27 /* double: lots of the sell side */
#define TL_STATS_SELL_LOTS_START 28 /* double: starting lots of the sell side */

/* Risk/reward parameters of getOrderInfoParams: double array of entries (lots, ratio). */
#define TL_RR_PARAMS 10 /* doubles of the array */
#define TL_RR_ENTRIES 5 /* entries: four orders and the totals */
#define TL_RR_ENTRY 2 /* doubles an entry */
#define TL_RR_MAX_ORDERS 4 /* orders entered at most */
#define TL_RR_LOTS 0 /* lots of an entry */
#define TL_RR_RATIO 1 /* risk/reward ratio of an entry */

/* Calendar of timeToTM: int array. */
#define TL_TM_FIELDS 9 /* ints of the array */
#define TL_TM_SEC 0 /* second, 0-59 */
#define TL_TM_MIN 1 /* minute, 0-59 */
#define TL_TM_HOUR 2 /* hour, 0-23 */
#define TL_TM_MDAY 3 /* day of the month, 1-31 */
#define TL_TM_MON 4 /* month, 1-12 */
#define TL_TM_YEAR 5 /* years since 1900 */
#define TL_TM_WDAY 6 /* day of the week, 0 Sunday */
#define TL_TM_YDAY 7 /* day of the year, 0-365 */
#define TL_TM_ISDST 8 /* daylight-saving flag, always 0 */

/* Profit-cover table: int array, one row per symbol index, levels of 4 ints. */
#define TL_COVER_ROW 44 /* ints a symbol */
#define TL_COVER_LEVELS 11 /* levels a symbol */
#define TL_COVER_LEVEL 4 /* ints a level */
#define TL_COVER_DISTANCE 0 /* points of profit that reach the level */
#define TL_COVER_SL_SIZE 1 /* stop-loss size in points */
#define TL_COVER_TP_SIZE 2 /* take-profit size in points */
#define TL_COVER_CLOSE_PERCENT 3 /* percent of the starting lots closed in total */

/* Filter-result record pair: raw storage, a BUY record then a SELL record. */
#define TL_FILTER_RESULT_CELLS 22 /* cells of the pair */
#define TL_FILTER_RESULT_RECORD 11 /* cells a record */
#define TL_FILTER_RESULT_BUY 0 /* first cell of the BUY record */
#define TL_FILTER_RESULT_SELL 11 /* first cell of the SELL record */
#define TL_FILTER_RESULT_TIME_OFF 1 /* int cell: time, flag off */
#define TL_FILTER_RESULT_VALUE_OFF 2 /* int cell: value, flag off */
#define TL_FILTER_RESULT_TIME_ON 3 /* int cell: time, flag on */
#define TL_FILTER_RESULT_VALUE_ON 4 /* int cell: value, flag on */
#define TL_FILTER_RESULT_START_TYPE 6 /* int cell: start type */
#define TL_FILTER_RESULT_START_OPEN 7 /* double: start opening price */
#define TL_FILTER_RESULT_START_SL 8 /* double: start stop loss */
#define TL_FILTER_RESULT_START_TP 9 /* double: start take profit */
#define TL_FILTER_RESULT_START_TP2 10 /* double: start second take profit */

/* Filter cache: int array. */
#define TL_FILTER_CACHE_INTS 9 /* ints of the array */
#define TL_FILTER_CACHE_BUY_TIME_ON 1 /* BUY time, flag on */
#define TL_FILTER_CACHE_BUY_TIME_OFF 2 /* BUY time, flag off */
#define TL_FILTER_CACHE_SELL_TIME_ON 3 /* SELL time, flag on */
#define TL_FILTER_CACHE_SELL_TIME_OFF 4 /* SELL time, flag off */
#define TL_FILTER_CACHE_BUY_VALUE_ON 5 /* BUY value, flag on */
#define TL_FILTER_CACHE_BUY_VALUE_OFF 6 /* BUY value, flag off */
#define TL_FILTER_CACHE_SELL_VALUE_ON 7 /* SELL value, flag on */
#define TL_FILTER_CACHE_SELL_VALUE_OFF 8 /* SELL value, flag off */

/* Indicator buffers: double array, one row per indicator. */
#define TL_IND_VALUES 80 /* doubles an indicator, element 0 the current bar */

/* TrendLineTable: double array of records. */
#define TL_TR_RECORDS 500 /* records of the table */
#define TL_TR_RECORD 114 /* doubles a record */
#define TL_TR_TABLE_DOUBLES 57000 /* doubles of the table, 500 records */
#define TL_TR_TYPE 0 /* object type: 0 empty, 1 horizontal line, 2 trend line */
#define TL_TR_COMMANDS 1 /* command set, bit k for kind k */
#define TL_TR_TIME1 2 /* time of the first anchor */
#define TL_TR_PRICE1 3 /* price of the first anchor, the price of a horizontal line */
#define TL_TR_TIME2 4 /* time of the second anchor */
#define TL_TR_PRICE2 5 /* price of the second anchor */
#define TL_TR_PARAMS 6 /* first parameter: kind k at TL_TR_PARAMS + 2 * k + which */
#define TL_TR_PARAM_DISTANCE 0 /* which: the distance in points */
#define TL_TR_PARAM_SECOND 1 /* which: the second value */
#define TL_TR_PRICES 42 /* line price at shift 0; shift s at TL_TR_PRICES + s */
#define TL_TR_PRICE_SHIFTS 72 /* shifts with a line price, 0 to 71 */
#define TL_TR_TYPE_EMPTY 0 /* type of an empty record */
#define TL_TR_TYPE_HLINE 1 /* type of a horizontal line */
#define TL_TR_TYPE_TREND 2 /* type of a trend line */

/* TrendLineStrings: string array, one row of two strings per record. */
#define TL_TR_STRING_COLUMNS 2 /* strings a row */
#define TL_TR_STRING_ELEMENTS 1000 /* strings of the array, 500 rows */
#define TL_TR_STRING_NAME 0 /* the object's name */
#define TL_TR_STRING_DESCRIPTION 1 /* the object's description, with the commands */

/* TrendCommand: the kinds of trend-line commands, even kinds buy, odd kinds sell. */
#define TL_TR_ALL_KINDS (-1) /* every kind, for _TR_parseParams */
#define TL_TR_BUY_START 0 /* buyStart */
#define TL_TR_SELL_START 1 /* sellStart */
#define TL_TR_BUY_ADD 2 /* buyAdd */
#define TL_TR_SELL_ADD 3 /* sellAdd */
#define TL_TR_BUY_CLOSE_SL 4 /* buyCloseSL */
#define TL_TR_SELL_CLOSE_SL 5 /* sellCloseSL */
#define TL_TR_BUY_SL 6 /* buySL */
#define TL_TR_SELL_SL 7 /* sellSL */
#define TL_TR_BUY_TP 8 /* buyTP */
#define TL_TR_SELL_TP 9 /* sellTP */
#define TL_TR_BUY_PROFIT_SL 10 /* buyProfitSL */
#define TL_TR_SELL_PROFIT_SL 11 /* sellProfitSL */
#define TL_TR_BUY_REVERSAL 12 /* buyReversal */
#define TL_TR_SELL_REVERSAL 13 /* sellReversal */
#define TL_TR_BUY_STOP 14 /* buyStop */
#define TL_TR_SELL_STOP 15 /* sellStop */
#define TL_TR_BUY_LIMIT 16 /* buyLimit */
#define TL_TR_SELL_LIMIT 17 /* sellLimit */
#define TL_TR_KINDS 18 /* number of kinds */

/* Trend-line snapshot of _TR_getTrendlineInfoParams: raw storage, rows of 6 cells. */
#define TL_TR_INFO_ROWS 100 /* rows at most */
#define TL_TR_INFO_ROW 6 /* cells a row */
#define TL_TR_INFO_CELLS 600 /* cells of the array, 100 rows */
#define TL_TR_INFO_KIND 0 /* int cell: the row's kind */
#define TL_TR_INFO_INDEX 1 /* int cell: the line's record */
#define TL_TR_INFO_LEVEL 2 /* double: the command's price */
#define TL_TR_INFO_SECOND 3 /* double: the command's second value */
#define TL_TR_INFO_SL 4 /* double: row 0, the nearest stop loss */
#define TL_TR_INFO_TP 5 /* double: row 0, the furthest take profit */

/* Bars of the filters: packed 44-byte records, oldest first; byte offsets. */
#define TL_BAR_BYTES 44 /* bytes a bar */
#define TL_BAR_TIME 0 /* unsigned 32-bit open time */
#define TL_BAR_OPEN 4 /* double: open */
#define TL_BAR_LOW 12 /* double: low */
#define TL_BAR_HIGH 20 /* double: high */
#define TL_BAR_CLOSE 28 /* double: close */
#define TL_BAR_VOLUME 36 /* double: volume */

/* TrendFilterSettings: int array the filters read. */
#define TL_FILTER_SETTINGS_INTS 6 /* ints the filters need */
#define TL_FILTER_BREAK_BARS 2 /* bars a break may take */
#define TL_FILTER_PULLBACK_BARS 3 /* bars a pullback may take */
#define TL_FILTER_REVERSAL_BARS 4 /* bars a reversal may take */
#define TL_FILTER_STOP_REMOVE_POINTS 5 /* stop-order remove distance in points */

/* _TR_aLastTrend: int array, a pair (record, kind) per direction, -1 -1 none. */
#define TL_LAST_TREND_INTS 4 /* ints of the array */
#define TL_LAST_TREND_BUY 0 /* first int of the BUY pair */
#define TL_LAST_TREND_SELL 2 /* first int of the SELL pair */
#define TL_LAST_TREND_RECORD 0 /* the pair's record index */
#define TL_LAST_TREND_KIND 1 /* the pair's kind */

/* Trend-line filter cache list: int array of four _TR_aLastTrend pairs. */
#define TL_TREND_CACHE_INTS 8 /* ints of the array */
#define TL_TREND_CACHE_BUY_ON 0 /* BUY pair, flag on */
#define TL_TREND_CACHE_BUY_OFF 2 /* BUY pair, flag off */
#define TL_TREND_CACHE_SELL_ON 4 /* SELL pair, flag on */
#define TL_TREND_CACHE_SELL_OFF 6 /* SELL pair, flag off */

/* String bridge: a string array kept in a caller int array, descriptors first, then text slots. */
#define TL_STRING_DESCRIPTOR_INTS 2 /* ints a descriptor (length, address) takes in the 32-bit terminal */
#define TL_SYMBOL_SLOT_INTS 8 /* ints of an order symbol's text slot, 31 characters */
#define TL_SYMBOLS_INTS 10010 /* ints of a set's order-symbol array: 1001 descriptors and slots */
#define TL_TR_STRING_SLOT_INTS 64 /* ints of a line name's or description's slot, 255 characters */
#define TL_TR_STRINGS_INTS 66000 /* ints of the trend-line string array: 1000 descriptors and slots */
/* The 64-bit terminal's descriptor is 16 bytes (length, 4 bytes of padding, address), so */
/* its arrays take more ints: the same layouts for a 64-bit DLL carry the suffix _64. */
#define TL_STRING_DESCRIPTOR_INTS_64 4 /* ints a descriptor (length, padding, address) takes in the 64-bit terminal */
#define TL_SYMBOLS_INTS_64 12012 /* ints of a set's order-symbol array in the 64-bit terminal */
#define TL_TR_STRINGS_INTS_64 68000 /* ints of the trend-line string array in the 64-bit terminal */

/* Trader settings: double array of every choice the trader's rules make; trSettingsDefaults writes the defaults shown. */
#define TL_TS_DOUBLES 64 /* doubles of the array */
#define TL_TS_LOTS 0 /* lots of a new order, on the broker's lot grid (0.1) */
#define TL_TS_MAX_LOTS 1 /* lot cap of a new order, 0 the broker's maximum (0) */
#define TL_TS_FACTOR 2 /* points per unit of the distances in line descriptions (10) */
#define TL_TS_BREAK_BARS 3 /* bars a break may take, 0 to 72 (6) */
#define TL_TS_PULLBACK_BARS 4 /* bars a pullback may take, 0 to 72, with the break at most 71 (6) */
#define TL_TS_REVERSAL_BARS 5 /* bars a reversal may take, 0 to 71 (12) */
#define TL_TS_SEARCH_END 6 /* oldest bar shift the bar filters search, -1 no limit (-1) */
#define TL_TS_DEFAULT_SL 7 /* stop loss in points when no line gives one, 0 none (300) */
#define TL_TS_DEFAULT_TP 8 /* take profit in points when no line gives one, 0 none (0) */
#define TL_TS_PARTIAL_BASE 9 /* a partial take-profit's share is of: 0 the starting lots, 1 the open lots (0) */
#define TL_TS_PROFIT_SL_FROM 10 /* a profit stop-loss is measured from: 0 the line, 1 the closing price (0) */
#define TL_TS_MAX_ORDERS 11 /* open orders a side at most, the first and its additions, 1 to 1000 (3) */
#define TL_TS_TRADE_REVERSAL 12 /* 1: reversal lines open orders, 0: they are not read (1) */
#define TL_TS_TRADE_ADD 13 /* 1: add lines open further orders, 0: they are not read (1) */
#define TL_TS_CLOSE_SL 14 /* 1: close-stop-loss lines close a side's orders, 0: they are not read (1) */
#define TL_TS_MAGIC 15 /* magic number of the orders the trader opens (0) */
#define TL_TS_COVER_LEVELS 16 /* profit-cover levels in use, 0 to 11 (3) */
#define TL_TS_COVER 20 /* first cell of the profit-cover plan: level k at TL_TS_COVER + TL_COVER_LEVEL * k, fields as TL_COVER_* (200 10 0 0, 400 200 0 50, 700 450 0 25) */

/* Trader memory: int array that carries the trader's filter memory from tick to tick; trMemoryReset prepares it. */
#define TL_TRADER_MEMORY_INTS 34 /* ints of the array */
#define TL_TRADER_LAST_TREND 0 /* first int of its _TR_aLastTrend (TL_LAST_TREND_INTS ints) */
#define TL_TRADER_FILTER_CACHE 4 /* first int of its filter cache (TL_FILTER_CACHE_INTS ints): flag on the entry signal, flag off the close-stop-loss signal of the bar */
#define TL_TRADER_TREND_CACHE 13 /* first int of its trend-line filter cache list (TL_TREND_CACHE_INTS ints), the lines of those signals */
#define TL_TRADER_UNCLEAR_OPEN 2 /* the entry signal's filter cache value while an open of it failed unclearly (2, 6, 128): no open on that side until trReconcile settles it */
#define TL_TRADER_RETRY_BAR 21 /* int: open time of the bar its failed operations count on */
#define TL_TRADER_RETRIES 22 /* first int of its failed operations of that bar: TL_TRADER_RETRY_SLOTS entries of TL_TRADER_RETRY_INTS ints */
#define TL_TRADER_RETRY_SLOTS 4 /* operations counted at once */
#define TL_TRADER_RETRY_INTS 3 /* ints an entry */
#define TL_TRADER_RETRY_ORDER 0 /* the order's ticket, or -1 - command for an open */
#define TL_TRADER_RETRY_KIND 1 /* the operation, TL_ACTION_*; 0 a free entry */
#define TL_TRADER_RETRY_COUNT 2 /* its failures on the bar */
#define TL_TRADER_RETRIES_MAX 3 /* failures of one operation on a bar after which the trader asks for it again only on the next bar */

/* Terminal orders: double array of the terminal's open orders of the chart's symbol, one row an order, for trReconcile. */
#define TL_TERM_CELLS 9 /* doubles a row */
#define TL_TERM_TICKET 0 /* the order's ticket */
#define TL_TERM_CMD 1 /* its command, TL_OP_* */
#define TL_TERM_LOTS 2 /* its lots */
#define TL_TERM_OPEN 3 /* its open price */
#define TL_TERM_SL 4 /* its stop loss, 0 none */
#define TL_TERM_TP 5 /* its take profit, 0 none */
#define TL_TERM_OPEN_TIME 6 /* its open time */
#define TL_TERM_MAGIC 7 /* its magic number */
#define TL_TERM_FROM 8 /* the ticket its comment names ("from #1001"), 0 none: a hint, never needed */

/* Order state: the trader's part of a booked order, to keep across restarts (for example in terminal global variables). */
#define TL_STATE_CELLS 3 /* doubles of the array */
#define TL_STATE_TICKET_START 0 /* the ticket the order was first opened under */
#define TL_STATE_LOTS_START 1 /* the lots it was opened with */
#define TL_STATE_COVER_IDX 2 /* the profit-cover level it reached, -1 none */

/* Trader actions: double array of rows the trader writes for the caller to carry out. */
#define TL_ACT_CELLS 12 /* doubles a row */
#define TL_ACT_ROWS 64 /* rows of an action array that holds every action of a tick with up to 15 orders a side */
#define TL_ACT_KIND 0 /* what to do: TL_ACTION_* */
#define TL_ACT_CMD 1 /* order command: TL_OP_BUY or TL_OP_SELL */
#define TL_ACT_TICKET 2 /* ticket of the order, 0 for an open */
#define TL_ACT_LOTS 3 /* lots to open or to close */
#define TL_ACT_PRICE 4 /* price to open or close at: Ask or Bid now; 0 for a modify */
#define TL_ACT_SL 5 /* stop loss of the open or modify, 0 none */
#define TL_ACT_TP 6 /* take profit of the open or modify, 0 none */
#define TL_ACT_RECORD 7 /* trend-line record whose command caused it, -1 none */
#define TL_ACT_TREND_KIND 8 /* that command's kind (TL_TR_*), -1 none */
#define TL_ACT_REASON 9 /* why: TL_REASON_* */
#define TL_ACT_COVER_LEVEL 10 /* profit-cover level a done outcome records on the order, -1 none */
#define TL_ACT_CONSUME 11 /* 1: a done outcome cuts the command out of its line's description */
#define TL_ACTION_OPEN 1 /* open a market order */
#define TL_ACTION_MODIFY 2 /* move the stop loss or take profit of an order */
#define TL_ACTION_CLOSE 3 /* close an order */
#define TL_ACTION_CLOSE_PART 4 /* close part of an order */
#define TL_REASON_START 1 /* a close through a start line */
#define TL_REASON_REVERSAL 2 /* a reversal off a reversal line */
#define TL_REASON_ADD 3 /* a close through an add line */
#define TL_REASON_CLOSE_SL 4 /* a close through a close-stop-loss line */
#define TL_REASON_PARTIAL_TP 5 /* the price reached a partial take-profit line */
#define TL_REASON_PROFIT_SL 6 /* the price reached a profit stop-loss line */
#define TL_REASON_PROFIT_COVER 7 /* the profit reached a level of the profit-cover plan */

/* Results of trReport. */
#define TL_REPORT_REFUSED (-1) /* the row or the outcome does not fit the book: nothing changed */
#define TL_REPORT_FAILED 0 /* a failed outcome: nothing changed, the action comes again while its reason holds */
#define TL_REPORT_DONE 1 /* the book changed */
#define TL_REPORT_DONE_TEXT 2 /* the book changed and the line's new description is in textOut, to store on the chart and in the strings */

/* ---- Version ---------------------------------------------------------- */

/* The library's version text, the one libInit compares with. */
#define TL_VERSION "1.00825"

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
TL_API int32_t TL_CALL printToStringBuffer(char* TL_BYTES bytes, int32_t size, int32_t position, const char* text, int32_t maxLength);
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

/** The character pointer of element `index` of the order-symbol array (`set` is ignored); null for a null array. */
TL_API TL_ALSO_DECORATED const char* TL_CALL getOrderSymbol(int32_t set, const MqlString* symbols, int32_t index);
/** Field Tck of slot `index` of set `set`: the ticket. */
TL_API int32_t TL_CALL getOrderTck(int32_t set, const void* table, int32_t index);
/** Stores field Tck of slot `index` of set `set` (the ticket); no counter changes. */
TL_API void TL_CALL setOrderTck(int32_t set, void* table, int32_t index, int32_t value);
/** Field TckStart of slot `index` of set `set`: the ticket the order was first opened under. */
TL_API int32_t TL_CALL getOrderTckStart(int32_t set, const void* table, int32_t index);
/** Stores field TckStart of slot `index` of set `set` (the ticket the order was first opened under); no counter changes. */
TL_API void TL_CALL setOrderTckStart(int32_t set, void* table, int32_t index, int32_t value);
/** Field Cmd of slot `index` of set `set`: the order command (0 to 5). */
TL_API int32_t TL_CALL getOrderCmd(int32_t set, const void* table, int32_t index);
/** Stores field Cmd of slot `index` of set `set` (the order command (0 to 5)); no counter changes. */
TL_API void TL_CALL setOrderCmd(int32_t set, void* table, int32_t index, int32_t value);
/** Field Magic of slot `index` of set `set`: the magic number. */
TL_API int32_t TL_CALL getOrderMagic(int32_t set, const void* table, int32_t index);
/** Stores field Magic of slot `index` of set `set` (the magic number); no counter changes. */
TL_API void TL_CALL setOrderMagic(int32_t set, void* table, int32_t index, int32_t value);
/** Field CoverIdx of slot `index` of set `set`: the profit-cover level last reached (-1 none). */
TL_API int32_t TL_CALL getOrderCoverIdx(int32_t set, const void* table, int32_t index);
/** Stores field CoverIdx of slot `index` of set `set` (the profit-cover level last reached (-1 none)); no counter changes. */
TL_API void TL_CALL setOrderCoverIdx(int32_t set, void* table, int32_t index, int32_t value);
/** Field Lots of slot `index` of set `set`: the lots still open. */
TL_API double TL_CALL getOrderLots(int32_t set, const void* table, int32_t index);
/** Stores field Lots of slot `index` of set `set` (the lots still open); no counter changes. */
TL_API void TL_CALL setOrderLots(int32_t set, void* table, int32_t index, double value);
/** Field LotsStart of slot `index` of set `set`: the lots the order was opened with. */
TL_API double TL_CALL getOrderLotsStart(int32_t set, const void* table, int32_t index);
/** Stores field LotsStart of slot `index` of set `set` (the lots the order was opened with); no counter changes. */
TL_API void TL_CALL setOrderLotsStart(int32_t set, void* table, int32_t index, double value);
/** Field Open of slot `index` of set `set`: the open price. */
TL_API double TL_CALL getOrderOpen(int32_t set, const void* table, int32_t index);
/** Stores field Open of slot `index` of set `set` (the open price); no counter changes. */
TL_API void TL_CALL setOrderOpen(int32_t set, void* table, int32_t index, double value);
/** Field Close of slot `index` of set `set`: the close price. */
TL_API double TL_CALL getOrderClose(int32_t set, const void* table, int32_t index);
/** Stores field Close of slot `index` of set `set` (the close price); no counter changes. */
TL_API void TL_CALL setOrderClose(int32_t set, void* table, int32_t index, double value);
/** Field SL of slot `index` of set `set`: the stop-loss price (0 none). */
TL_API double TL_CALL getOrderSL(int32_t set, const void* table, int32_t index);
/** Stores field SL of slot `index` of set `set` (the stop-loss price (0 none)); no counter changes. */
TL_API void TL_CALL setOrderSL(int32_t set, void* table, int32_t index, double value);
/** Field TP of slot `index` of set `set`: the take-profit price (0 none). */
TL_API double TL_CALL getOrderTP(int32_t set, const void* table, int32_t index);
/** Stores field TP of slot `index` of set `set` (the take-profit price (0 none)); no counter changes. */
TL_API void TL_CALL setOrderTP(int32_t set, void* table, int32_t index, double value);
/** Field Swap of slot `index` of set `set`: the accumulated swap. */
TL_API double TL_CALL getOrderSwap(int32_t set, const void* table, int32_t index);
/** Stores field Swap of slot `index` of set `set` (the accumulated swap); no counter changes. */
TL_API void TL_CALL setOrderSwap(int32_t set, void* table, int32_t index, double value);
/** Field OpenTime of slot `index` of set `set`: the open time. */
TL_API int32_t TL_CALL getOrderOpenTime(int32_t set, const void* table, int32_t index);
/** Stores field OpenTime of slot `index` of set `set` (the open time); no counter changes. */
TL_API void TL_CALL setOrderOpenTime(int32_t set, void* table, int32_t index, int32_t value);
/** Field CloseTime of slot `index` of set `set`: the close time. */
TL_API int32_t TL_CALL getOrderCloseTime(int32_t set, const void* table, int32_t index);
/** Stores field CloseTime of slot `index` of set `set` (the close time); no counter changes. */
TL_API void TL_CALL setOrderCloseTime(int32_t set, void* table, int32_t index, int32_t value);
/** Field ExpTime of slot `index` of set `set`: the expiry time of a pending order. */
TL_API int32_t TL_CALL getOrderExpTime(int32_t set, const void* table, int32_t index);
/** Stores field ExpTime of slot `index` of set `set` (the expiry time of a pending order); no counter changes. */
TL_API void TL_CALL setOrderExpTime(int32_t set, void* table, int32_t index, int32_t value);

/* ---- Order set counters and indexes ----------------------------------- */

/** The number of orders in the set, all commands. */
TL_API int32_t TL_CALL getOrdersCountAll(int32_t set, const void* stats);
/** Stores the number of orders in the set. */
TL_API void TL_CALL setOrdersCountAll(int32_t set, void* stats, int32_t value);
/** Adds `delta` to the number of orders in the set. */
TL_API void TL_CALL addOrdersCountAll(int32_t set, void* stats, int32_t delta);
/** The number of orders of the command's side (buy side for 0, 2, 4; sell side otherwise). */
TL_API int32_t TL_CALL getOrdersCount(int32_t set, const void* stats, int32_t cmd);
/** Stores the number of orders of the command's side. */
TL_API void TL_CALL setOrdersCount(int32_t set, void* stats, int32_t cmd, int32_t value);
/** Adds `delta` to the number of orders of the command's side. */
TL_API void TL_CALL addOrdersCount(int32_t set, void* stats, int32_t cmd, int32_t delta);
/** The slot of the side's earliest market order (-1 none). */
TL_API int32_t TL_CALL getOrdersIndexFirst(int32_t set, const void* stats, int32_t cmd);
/** Stores the slot of the side's earliest market order. */
TL_API void TL_CALL setOrdersIndexFirst(int32_t set, void* stats, int32_t cmd, int32_t value);
/** The slot of the side's latest market order (-1 none). */
TL_API int32_t TL_CALL getOrdersIndexLast(int32_t set, const void* stats, int32_t cmd);
/** Stores the slot of the side's latest market order. */
TL_API void TL_CALL setOrdersIndexLast(int32_t set, void* stats, int32_t cmd, int32_t value);
/** The lowest slot of the side's limit orders (-1 none). */
TL_API int32_t TL_CALL getOrdersIndexLimit(int32_t set, const void* stats, int32_t cmd);
/** Stores the lowest slot of the side's limit orders. */
TL_API void TL_CALL setOrdersIndexLimit(int32_t set, void* stats, int32_t cmd, int32_t value);
/** The lowest slot of the side's stop orders (-1 none). */
TL_API int32_t TL_CALL getOrdersIndexStop(int32_t set, const void* stats, int32_t cmd);
/** Stores the lowest slot of the side's stop orders. */
TL_API void TL_CALL setOrdersIndexStop(int32_t set, void* stats, int32_t cmd, int32_t value);
/** The sum of Lots of the side's orders. */
TL_API double TL_CALL getOrdersLots(int32_t set, const void* stats, int32_t cmd);
/** Stores the sum of Lots of the side's orders. */
TL_API void TL_CALL setOrdersLots(int32_t set, void* stats, int32_t cmd, double value);
/** Adds `delta` to the sum of Lots of the side's orders. */
TL_API void TL_CALL addOrdersLots(int32_t set, void* stats, int32_t cmd, double delta);
/** The sum of LotsStart of the side's orders. */
TL_API double TL_CALL getOrdersLotsStart(int32_t set, const void* stats, int32_t cmd);
/** Stores the sum of LotsStart of the side's orders. */
TL_API void TL_CALL setOrdersLotsStart(int32_t set, void* stats, int32_t cmd, double value);
/** Adds `delta` to the sum of LotsStart of the side's orders. */
TL_API void TL_CALL addOrdersLotsStart(int32_t set, void* stats, int32_t cmd, double delta);
/** Zeroes CountAll and both sides' counts and lot totals and sets the eight indexes to -1; the caller's fields stay. */
TL_API void TL_CALL initArrays(int32_t set, void* stats);
/** Sets the first, last, limit and stop indexes of both sides to -1. */
TL_API void TL_CALL initArrayIndexes(int32_t set, void* stats);
/** Recomputes the eight indexes from the set's orders (ties of open time go to the highest slot). */
TL_API void TL_CALL updateArrayIndexes(int32_t set, void* stats, const void* table, int32_t ignored);
/** The slot holding ticket `tck` (-1 if none) when `exact` is non-zero, else the position at which to insert it. */
TL_API int32_t TL_CALL indexOfTck(int32_t set, const void* stats, const void* table, int32_t tck, int32_t ignored, int32_t exact);
/** The position at which to insert ticket `tck`, keeping tickets ascending; 0 without searching when `useSearch` is 0. */
TL_API int32_t TL_CALL insertIndexOfTck(int32_t set, const void* stats, const void* table, int32_t tck, int32_t useSearch);

/* ---- Order insertion and removal -------------------------------------- */

/** Inserts an order at slot `pos` (0 to CountAll) of set 0 and counts it on its side; 1 when inserted, 0 when refused. */
TL_API int32_t TL_CALL insertOrderAt(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos, int32_t ignored, int32_t cmd, int32_t tck, double lots, double open, double close, double sl, double tp, double swap, int32_t openTime, int32_t magic, int32_t tckStart, double lotsStart);
/** Removes the order at slot `pos` (0 to CountAll - 1) of set 0 and uncounts it; 1 when removed, 0 when refused. */
TL_API int32_t TL_CALL removeOrderAt(int32_t set, void* stats, MqlString* symbols, void* table, int32_t pos);

/* ---- Order snapshots and reports -------------------------------------- */

/** Copies the 272-byte record of set `set` from `current` to `saved`. */
TL_API void TL_CALL infoArraySave(int32_t set, const void* current, void* saved);
/** 1 when the counters, indexes, lot totals and caller's fields of record `set` are equal in both arrays, else 0. */
TL_API int32_t TL_CALL isInfoArrayEqual(int32_t set, const void* first, const void* second);
/** Writes the listing of the set's orders of `cmd`'s side (-1 all) into `out` from its start; `summaryOnly` keeps the one-line header. */
TL_API void TL_CALL _printArrays(int32_t set, const void* stats, const MqlString* symbols, const void* table, int32_t cmd, int32_t ignored, int32_t* out, int32_t outSize, int32_t summaryOnly);
/** Stores the lots and risk/reward of the first four market orders of `cmd` and their totals into `params`; 1 when anything changed. */
TL_API int32_t TL_CALL getOrderInfoParams(int32_t set, const void* stats, const void* table, int32_t cmd, double* params, int32_t* TL_REF entryCount);
/** Appends the risk/reward summary of the set's market orders of `cmd`'s side to `out`. */
TL_API void TL_CALL getOrderInfo(int32_t set, const void* stats, const void* table, int32_t* out, int32_t outSize, int32_t cmd);

/* ---- Market info and price levels ------------------------------------- */

/** Ask of the symbol's MarketInfo row (field 0). */
TL_API TL_ALSO_DECORATED double TL_CALL getMarketAsk(int32_t symbolIndex, const double* markets);
/** Bid of the symbol's MarketInfo row (field 1). */
TL_API TL_ALSO_DECORATED double TL_CALL getMarketBid(int32_t symbolIndex, const double* markets);
/** Point, the price of one point (field 2). */
TL_API TL_ALSO_DECORATED double TL_CALL getMarketPoint(int32_t symbolIndex, const double* markets);
/** The broker's stop level in points as stored (field 4). */
TL_API TL_ALSO_DECORATED double TL_CALL getMarketStop(int32_t symbolIndex, const double* markets);
/** Digits, the number of decimals of prices (field 3 truncated). */
TL_API TL_ALSO_DECORATED int32_t TL_CALL getMarketPrec(int32_t symbolIndex, const double* markets);
/** BUY Ask, SELL Bid (as stored); a pending command `price` moved `distance` points up (buy side) or down (sell side), rounded; 0.0 without a side. */
TL_API double TL_CALL getOpeningPrice(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance);
/** Bid for the buy side, Ask for the sell side (as stored); 0.0 without a side. */
TL_API double TL_CALL getClosingPrice(int32_t symbolIndex, int32_t cmd, const double* markets);
/** Stop loss `distance` points from `price` (from Ask or Bid when `price` is 0.0), rounded; 0.0 for distance 0 or without a side. */
TL_API double TL_CALL getSL(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance);
/** Take profit `distance` points from `price` (from Ask or Bid when `price` is 0.0), rounded; 0.0 for distance 0 or without a side. */
TL_API double TL_CALL getTP(int32_t symbolIndex, int32_t cmd, const double* markets, double price, int32_t distance);
/** A pending price moved out of the broker's stop zone, rounded; a market order's price as given; 0.0 without a side. */
TL_API double TL_CALL adjustOpen(int32_t symbolIndex, int32_t cmd, const double* markets, double price);
/** A stop loss moved out of the broker's stop zone, rounded; 0.0 without a side. */
TL_API double TL_CALL adjustSL(int32_t symbolIndex, int32_t cmd, const double* markets, double stopLoss);
/** A take profit moved out of the broker's stop zone, rounded; 0.0 without a side. */
TL_API double TL_CALL adjustTP(int32_t symbolIndex, int32_t cmd, const double* markets, double takeProfit);
/** The tradable lot size nearest below `lots`: 0.0 below MinLot, on the lot grid, within MaxLot and a positive `maxLots` cap. */
TL_API double TL_CALL adjustLots(int32_t symbolIndex, const double* markets, double lots, double maxLots);
/** -1, 0, 1: price - reference (buy side) or reference - price (sell side) against `distance` points; 0 without a side. */
TL_API int32_t TL_CALL cmpDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double reference, double distance);
/** -1, 0, 1: Ask - price (buy side) or price - Bid (sell side) against `distance` points; 0 without a side. */
TL_API int32_t TL_CALL cmpOpenDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double distance);
/** -1, 0, 1: Bid - price (buy side) or price - Ask (sell side) against `distance` points; 0 without a side. */
TL_API int32_t TL_CALL cmpCloseDistance(int32_t symbolIndex, int32_t cmd, const double* markets, double price, double distance);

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

/** Distance in points of profit of a level of the symbol's profit-cover row (44 integers a symbol, 4 a level). */
TL_API int32_t TL_CALL getProfitCoverDistance(int32_t symbolIndex, const int32_t* table, int32_t level);
/** Stop-loss size in points of a profit-cover level. */
TL_API int32_t TL_CALL getProfitCoverSLsize(int32_t symbolIndex, const int32_t* table, int32_t level);
/** Take-profit size in points of a profit-cover level. */
TL_API int32_t TL_CALL getProfitCoverTPsize(int32_t symbolIndex, const int32_t* table, int32_t level);
/** Percent of the starting lots closed in total once a profit-cover level is reached. */
TL_API int32_t TL_CALL getProfitCoverClosePercent(int32_t symbolIndex, const int32_t* table, int32_t level);
/** The highest level reached after `currentLevel` by the profit from `openPrice` (at the closing price when `price` is 0.0); `currentLevel` without a side. */
TL_API int32_t TL_CALL getProfitCoverIndex(int32_t symbolIndex, int32_t cmd, const double* markets, const int32_t* table, int32_t levelCount, int32_t currentLevel, double openPrice, double price);
/** getLotsToClose for the close percents of levels 0 to `level` added up. */
TL_API double TL_CALL getProfitCoverCloseLots(int32_t symbolIndex, const int32_t* table, int32_t level, double lotsStart, double lotsNow);
/** Lots to close now so that `percent` (0 to 100) of `lotsStart` is closed, at most `lotsNow`, at 2 decimals. */
TL_API double TL_CALL getLotsToClose(double percent, double lotsStart, double lotsNow);

/* ---- Filter flags, results, caches and indicator buffers -------------- */

/** Whether a filter of `filterType` applies given the combined outcome `value` so far and the flag. */
TL_API int32_t TL_CALL isFilterActive(int32_t value, int32_t filterType, int32_t flag);
/** Folds `value` into the combined outcome `*state` (-1 not yet set): 1 when the combination passes, else 0. */
TL_API int32_t TL_CALL updateFiltered(int32_t* TL_REF state, int32_t value, int32_t flag);
/** Stores `time` in the direction's filter result unless it is there already: 1 changed, 0 not or without an entry. */
TL_API int32_t TL_CALL isFilterResultTimeChanged(void* records, int32_t cmd, int32_t flag, int32_t time);
/** The time of the direction's filter result for the flag; 0 without an entry. */
TL_API int32_t TL_CALL getFilterResultTime(const void* records, int32_t cmd, int32_t flag);
/** Stores the time of the direction's filter result for the flag (first 4 bytes of its cell). */
TL_API void TL_CALL setFilterResultTime(void* records, int32_t cmd, int32_t flag, int32_t time);
/** The value of the direction's filter result for the flag; -1 without an entry. */
TL_API int32_t TL_CALL getFilterResultValue(const void* records, int32_t cmd, int32_t flag);
/** Stores the value of the direction's filter result for the flag (first 4 bytes of its cell). */
TL_API void TL_CALL setFilterResultValue(void* records, int32_t cmd, int32_t flag, int32_t value);
/** The start type of the direction's filter result; -1 without an entry. */
TL_API int32_t TL_CALL getFilterResultStartType(const void* records, int32_t cmd);
/** The start opening price of the direction's filter result; 0.0 without an entry. */
TL_API double TL_CALL getFilterResultStartOpen(const void* records, int32_t cmd);
/** The start stop loss of the direction's filter result; 0.0 without an entry. */
TL_API double TL_CALL getFilterResultStartSL(const void* records, int32_t cmd);
/** The start take profit of the direction's filter result; 0.0 without an entry. */
TL_API double TL_CALL getFilterResultStartTP(const void* records, int32_t cmd);
/** The start second take profit of the direction's filter result; 0.0 without an entry. */
TL_API double TL_CALL getFilterResultStartTP2(const void* records, int32_t cmd);
/** Stores `time` in the direction's filter cache unless it is there already: 1 changed, 0 not or without an entry. */
TL_API int32_t TL_CALL isFilterCacheTimeChanged(int32_t* cache, int32_t cmd, int32_t flag, int32_t time);
/** The cached time of the direction for the flag; 0 without an entry. */
TL_API int32_t TL_CALL getFilterCacheTime(const int32_t* cache, int32_t cmd, int32_t flag);
/** Stores the cached time of the direction for the flag. */
TL_API void TL_CALL setFilterCacheTime(int32_t* cache, int32_t cmd, int32_t flag, int32_t time);
/** The cached value of the direction for the flag; -1 without an entry. */
TL_API int32_t TL_CALL getFilterCacheValue(const int32_t* cache, int32_t cmd, int32_t flag);
/** Stores the cached value of the direction for the flag. */
TL_API void TL_CALL setFilterCacheValue(int32_t* cache, int32_t cmd, int32_t flag, int32_t value);
/** Element `element` of the indicator's row of 80 doubles. */
TL_API double TL_CALL getInd(const double* buffers, int32_t indicator, int32_t element);
/** Stores element `element` of the indicator's row of 80 doubles. */
TL_API void TL_CALL setInd(double* buffers, int32_t indicator, int32_t element, double value);
/** Moves the indicator's elements 1 to 78 up to 2 to 79; elements 0 and 1 keep their values. */
TL_API void TL_CALL indShift(double* buffers, int32_t indicator);

/* ---- Strategy codes and magic numbers --------------------------------- */

/** The strategy code of `name`, letter case ignored; 0x08000000 for any other name (a null name included). */
TL_API int32_t TL_CALL getStrategyCode(const char* name);
/** The strategy name of `code`, or "INVALID!". */
TL_API const char* TL_CALL getStrategyStr(int32_t code);
/** 1 when the two magic numbers are equal, else 0. */
TL_API TL_ALSO_DECORATED int32_t TL_CALL isMagicCompensate(int32_t magic, int32_t otherMagic);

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
/** Opens an empty record at `pos` (0..count), rotating the rows of names and descriptions; 0 when the table is full or pos is outside. */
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
TL_API int32_t TL_CALL _TR_getTrendlineInfoParams(int32_t symbolIndex, const double* markets, const double* table, int32_t count, int32_t orderCmd, void* rows, int32_t* TL_REF rowCount);
/** Appends the lines that open, add to, reverse into or close an order of the command, and its S/L and T/P, to textBuf. */
TL_API void TL_CALL _TR_getTrendLineInfo(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* textBuf, int32_t textSize, int32_t orderCmd);
/** Appends every line with commands, from the highest record down, with its commands and parameters, to textBuf. */
TL_API void TL_CALL _TR_getTrendLineInfoRaw(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* textBuf, int32_t textSize);

/* ---- Trend-line signal filters and their cache ------------------------ */

/** Break-and-pullback filter over closed bars for `kind`: 1 a signal (the line in lastTrend), 0 none, -1 an error (see the debug text). */
TL_API int32_t TL_CALL _TR_filterTrendClose(const void* rates, int32_t barCount, int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, const int32_t* settings, int32_t* lastTrend, int32_t* infoBuffer, int32_t infoSize, int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd, int32_t kind, int32_t searchEnd);
/** Reversal filter over closed bars for the order command's reversal lines: 1 a signal (the line in lastTrend), 0 none, -1 an error. */
TL_API int32_t TL_CALL _TR_filterTrendReversal(const void* rates, int32_t barCount, int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, const int32_t* settings, int32_t* lastTrend, int32_t* infoBuffer, int32_t infoSize, int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd, int32_t searchEnd);
/** 1 when the opening price is within the remove distance (settings[5] points) of a stop line's level, else 0; `levelOnly` non-zero returns the stop level. */
TL_API double TL_CALL _TR_filterTrendStopOrder(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, const int32_t* settings, int32_t* lastTrend, int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd, int32_t levelOnly);
/** The fraction of the position to close at the first partial take-profit line the closing price reached, 0 when none. */
TL_API double TL_CALL _TR_filterTrendPartialTP(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* lastTrend, int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd, double openPrice, double takeProfit);
/** The stop-loss distance (points) of the first profit stop-loss line the closing price reached, 0 when none. */
TL_API double TL_CALL _TR_filterTrendProfitSL(int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t* lastTrend, int32_t* debugBuffer, int32_t debugSize, int32_t orderCmd, double openPrice, double takeProfit);
/** Stores the direction's lastTrend pair (-1, -1 when lastTrend is null) in the list pair of the direction and flag; no direction changes nothing. */
TL_API void TL_CALL _TR_saveFilterCacheTrendlineLst(int32_t* list, int32_t orderCmd, int32_t flag, const int32_t* lastTrend);
/** Puts the list pair of the direction and flag back into the direction's lastTrend pair; no direction or a null lastTrend changes nothing. */
TL_API void TL_CALL _TR_loadFilterCacheTrendlineLst(const int32_t* list, int32_t orderCmd, int32_t flag, int32_t* lastTrend);

/* ---- Bridge for current terminals ------------------------------------- */
/*
 * Terminals of build 600 and later hand a DLL strings as UTF-16 and refuse
 * string arrays as arguments. Such an Expert Advisor passes texts as uchar
 * arrays and keeps each string array in an int array of its own: `count`
 * descriptors laid out as MqlString (on 32-bit targets two ints, length and
 * address), then `count` text slots of `slotInts` ints each. The exports that
 * take a string array read such an int array as it is. The descriptors hold
 * addresses inside the int array, so it must never move: declare it with a
 * fixed size at global scope and never resize it. The bridge allocates
 * nothing and keeps nothing; a refused call writes nothing.
 */

/** Ints that a text array of `count` elements with slots of `slotInts` ints takes; 0 when either is below 1 or the size passes 2^31 - 1. */
TL_API int32_t TL_CALL bridgeStringsSize(int32_t count, int32_t slotInts);
/** Prepares `array` (`arraySize` ints) as a text array of `count` empty texts, each descriptor pointing at a slot of its own; returns `count`, or 0 when it does not fit. */
TL_API int32_t TL_CALL bridgePrepareStrings(int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts);
/** Copies `text` into the slot element `index` points at, cut to the slot at the last whole UTF-8 character and terminated, and sets its length; returns the length, or -1 when the index or its descriptor is not one of this array. */
TL_API int32_t TL_CALL bridgeSetString(int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts, int32_t index, const char* text);
/** Copies element `index`'s text into `out` (`outSize` bytes), cut to fit at the last whole UTF-8 character and terminated; returns the length copied, or -1 when refused. */
TL_API int32_t TL_CALL bridgeGetString(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts, int32_t index, char* TL_BYTES out, int32_t outSize);
/** 1 when every descriptor points at a slot of this array and no two at the same slot, else 0 (a check, not for every tick). */
TL_API int32_t TL_CALL bridgeCheckStrings(const int32_t* array, int32_t arraySize, int32_t count, int32_t slotInts);
/** The length of the text at `address`, a text result of an export; 0 for address 0. */
TL_API int32_t TL_CALL bridgeTextLength(const char* TL_ADDRESS address);
/** Copies the text at `address` into `out` (`outSize` bytes), cut to fit at the last whole UTF-8 character and terminated; returns the length copied (address 0 is an empty text, a 0-byte `out` is not written). */
TL_API int32_t TL_CALL bridgeCopyText(const char* TL_ADDRESS address, char* TL_BYTES out, int32_t outSize);
/** Copies the library's version text ("1.00825") into `out` (`outSize` bytes) as bridgeCopyText does; returns the length copied. */
TL_API int32_t TL_CALL bridgeVersion(char* TL_BYTES out, int32_t outSize);

/* ---- Trader ------------------------------------------------------------ */
/*
 * The trading rules of the road of one bar, once for every caller: the
 * trader decides, the caller carries out. On every tick the caller calls
 * trTick, carries out the rows it wrote into the action array in their order
 * (OrderSend, OrderModify, OrderClose in a terminal) and reports each outcome
 * with trReport. Only a done outcome changes the book or a line; a failed one
 * changes nothing, and the action comes again on a later tick while its
 * reason holds. When an outcome was done, the caller calls trTick once more
 * on the same tick with newBar 0: a done close may let an entry through.
 * Orders that leave by their stop loss or take profit (or by hand) leave the
 * book with trForget. The trader keeps nothing between calls: the book, the
 * lines, the settings and the memory array are the caller's.
 *
 * On the first tick of a bar (newBar non-zero) the bar filters run over the
 * closed bars, for each side: the close-stop-loss lines while the side has
 * orders; then, for a side without orders (or whose orders a close-stop-loss
 * signal closes), the start lines and, without a start signal, the reversal
 * lines; for a side with fewer than TL_TS_MAX_ORDERS orders, the add lines.
 * Their signals are kept in the memory for the rest of the bar. On every tick
 * a close-stop-loss signal closes the side's orders; an entry signal opens an
 * order (a start or reversal signal while the side has none, an add signal
 * while it has fewer than the maximum), at Ask or Bid, with the nearest stop
 * loss and furthest take profit the lines give (else the default distances)
 * moved out of the broker's stop zone, and the lots on the broker's grid; a
 * done open spends the signal. Each open order is then managed: a profit
 * stop-loss line or the profit-cover plan moves its stop loss (only in its
 * favour) and the plan its take profit, in one modify; a partial take-profit
 * line or the plan closes part of it (the plan's close once its stop moved). A partial take-profit or profit
 * stop-loss command acts once: its done outcome cuts it out of the line's
 * description. Entry and close-stop-loss commands stay on their lines.
 */

/** Writes the default settings into `settings` (`size` doubles); returns TL_TS_DOUBLES, or 0 when the array is smaller (nothing written). */
TL_API int32_t TL_CALL trSettingsDefaults(double* settings, int32_t size);
/** 1 when the settings are usable, else 0 with the first refusal (setting and value) in `text`. */
TL_API int32_t TL_CALL trCheckSettings(const double* settings, int32_t* text, int32_t textSize);
/** Prepares the trader memory (`size` ints): no signal, no line; returns TL_TRADER_MEMORY_INTS, or 0 when the array is smaller (nothing written). */
TL_API int32_t TL_CALL trMemoryReset(int32_t* memory, int32_t size);
/** Decides the actions of one tick into `actions` (`actionRows` rows of TL_ACT_CELLS) from the bars (oldest first, the last one forming), the market row, the lines and the book of `set`; journal texts into `info`, the filters' reasons into `debug`; returns the rows written, or -1 when the settings or a cell of these arrays are refused (the reason in `debug`). */
TL_API int32_t TL_CALL trTick(const void* rates, int32_t barCount, int32_t newBar, int32_t symbolIndex, const double* markets, const MqlString* strings, const double* table, int32_t count, int32_t set, const void* stats, const void* orders, const double* settings, int32_t* memory, double* actions, int32_t actionRows, int32_t* info, int32_t infoSize, int32_t* debug, int32_t debugSize);
/** Learns the outcome of action row `row` of `actionRows`: done (1) with the ticket (an open's new ticket, or the ticket a partial close left the rest under, 0 when it kept its own), the price, the lots and the time, or failed (0) with the terminal's error code; returns TL_REPORT_*, the journal text in `info`. */
TL_API int32_t TL_CALL trReport(int32_t set, void* stats, MqlString* symbols, void* orders, const MqlString* strings, double* table, const double* settings, int32_t* memory, const double* actions, int32_t actionRows, int32_t row, int32_t done, int32_t ticket, double price, double lots, int32_t time, int32_t error, int32_t* textOut, int32_t textOutSize, int32_t* info, int32_t infoSize);
/** Brings the book of `set` to the terminal's open orders (`rows` rows of TL_TERM_CELLS in `terminal`, those of the chart's symbol): books the market orders of the settings' magic number that it does not hold (the rest of a partial close, the same command, open time and open price as an order that is gone, with that order's first ticket, starting lots and cover level), takes the lots, stop loss and take profit of every booked order from the terminal, forgets the orders the terminal no longer holds, and settles the sides whose open was unclear; one line a change in `info`; returns the number of changes, or -1 when refused (the reason in `info`, nothing changed). */
TL_API int32_t TL_CALL trReconcile(int32_t set, void* stats, MqlString* symbols, void* orders, const double* settings, int32_t* memory, const double* terminal, int32_t rows, int32_t* info, int32_t infoSize);
/** Writes booked order `ticket`'s trader state into `state` (`stateSize` doubles, TL_STATE_CELLS used); 1 when it is booked, else 0 with nothing written. */
TL_API int32_t TL_CALL trOrderState(int32_t set, const void* stats, const void* orders, int32_t ticket, double* state, int32_t stateSize);
/** Gives booked order `ticket` the trader state that trOrderState wrote (TL_STATE_CELLS doubles); 1 when done, 0 when the order is not booked or a cell is out of range (nothing changed). */
TL_API int32_t TL_CALL trOrderStateSet(int32_t set, void* stats, void* orders, int32_t ticket, const double* state);
/** Tells the trader memory (TL_TRADER_MEMORY_INTS ints) that the caller took record `record` out of the trend-line table (_TR_removeAt): a signal of that line is dropped, and the lines above it are named one record lower; 1 when done, 0 for a record outside the table or no memory. */
TL_API int32_t TL_CALL trLineRemoved(int32_t* memory, int32_t record);
/** Takes order `ticket` out of the book of `set` after it closed outside the trader's actions (stop loss, take profit, by hand); 1 when it was booked, else 0 (also for a book the trader refuses, nothing changed). */
TL_API int32_t TL_CALL trForget(int32_t set, void* stats, MqlString* symbols, void* orders, int32_t ticket);

/* ---- For C++ callers only --------------------------------------------- */
#ifdef __cplusplus
#include <string>
/** Prints `text` as printToIntBuffer does, then empties it; the library's own text producers use it. */
TL_API int32_t TL_CALL printToIntBufferAndClear(int32_t* buffer, int32_t count, int32_t position, std::string& text, int32_t maxLength);
#endif

#endif /* TRADELIB_H */
