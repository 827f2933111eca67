//+------------------------------------------------------------------+
//| tradelib.mqh                                                     |
//| The functions of tradelib.dll, the layouts of the arrays they    |
//| take, the bar record of the trend-line filters, and helpers that |
//| pass strings to them.                                            |
//|                                                                  |
//| Generated from include/tradelib.h by                             |
//| tools/generate/tradelib_gen.py.                                  |
//| Do not edit: change the C header and rebuild.                    |
//+------------------------------------------------------------------+
#property strict

// The version of the library this header belongs to: tl_libInit(TL_VERSION)
// gives 0 with the DLL of the same release.
#define TL_VERSION "1.00825"

// ---- Caller array layouts ---------------------------------------------
// Sizes, row widths and field indexes of the caller's arrays. Every array is
// one-dimensional here: element [row][field] of a table lies at
// row * width + field. A cell is 8 bytes; an int cell holds a raw 32-bit
// integer in its first 4 bytes, read and written only through the library.
// A singular name is a width (TL_TR_RECORD), a plural one a count (TL_TR_RECORDS).

// Order commands, the terminal's OP_ codes.
#define TL_OP_ALL                      (-1)    // every command (selections and reports)
#define TL_OP_BUY                      0       // buy at Ask
#define TL_OP_SELL                     1       // sell at Bid
#define TL_OP_BUYLIMIT                 2       // pending buy below Ask
#define TL_OP_SELLLIMIT                3       // pending sell above Bid
#define TL_OP_BUYSTOP                  4       // pending buy above Ask
#define TL_OP_SELLSTOP                 5       // pending sell below Bid

// Raw storage: the order table, set records, filter results and snapshot rows.
#define TL_CELL_BYTES                  8       // bytes of one cell (a double, or an int cell)

// Text buffer: an int array of N elements holds up to 4 * N - 1 characters.
#define TL_TEXT_CHARS_PER_INT          4       // characters one int element carries

// MarketInfo: double array, one row per symbol index.
#define TL_MARKET_ROW                  9       // doubles a symbol
#define TL_MARKET_ASK                  0       // Ask
#define TL_MARKET_BID                  1       // Bid
#define TL_MARKET_POINT                2       // price of one point
#define TL_MARKET_DIGITS               3       // decimals of prices
#define TL_MARKET_STOPLEVEL            4       // broker's stop level in points
#define TL_MARKET_MINLOT               5       // smallest lot size
#define TL_MARKET_MAXLOT               6       // largest lot size
#define TL_MARKET_LOTSTEP              7       // lot step, above 0
#define TL_MARKET_UNUSED               8       // the caller's cell, never read

// OrderTable: raw storage, sets of slots of 16 cells; order symbols: one string a slot.
#define TL_ORDER_SLOT_CELLS            16      // cells a slot
#define TL_ORDER_SLOT_BYTES            128     // bytes a slot
#define TL_ORDER_SET_SLOTS             1001    // slots a set, also symbol elements a set
#define TL_ORDER_SET_CELLS             16016   // cells a set
#define TL_ORDER_SET_BYTES             128128  // bytes a set
#define TL_ORDER_MAX                   1000    // orders a set holds at most
#define TL_ORDER_TCK                   0       // int cell: ticket
#define TL_ORDER_TCK_START             1       // int cell: ticket the order was first opened under
#define TL_ORDER_CMD                   2       // int cell: order command
#define TL_ORDER_MAGIC                 3       // int cell: magic number
#define TL_ORDER_COVER_IDX             4       // int cell: profit-cover level reached, -1 none
#define TL_ORDER_LOTS                  5       // double: lots still open
#define TL_ORDER_LOTS_START            6       // double: lots opened with
#define TL_ORDER_OPEN                  7       // double: open price
#define TL_ORDER_CLOSE                 8       // double: close price
#define TL_ORDER_SL                    9       // double: stop loss, 0 none
#define TL_ORDER_TP                    10      // double: take profit, 0 none
#define TL_ORDER_SWAP                  11      // double: swap
#define TL_ORDER_OPEN_TIME             12      // int cell: open time
#define TL_ORDER_CLOSE_TIME            13      // int cell: close time
#define TL_ORDER_EXP_TIME              14      // int cell: expiry of a pending order
#define TL_ORDER_SPARE                 15      // cell never read or written

// OrderSetStats: raw storage, one record a set; side fields from the side's first cell.
#define TL_STATS_CELLS                 34      // cells a set record
#define TL_STATS_BYTES                 272     // bytes a set record
#define TL_STATS_COUNT_ALL             0       // int cell: orders in the set
#define TL_STATS_BUY                   2       // first cell of the buy side
#define TL_STATS_SELL                  12      // first cell of the sell side
#define TL_STATS_SIDE_COUNT            0       // int cell: orders of the side
#define TL_STATS_SIDE_INDEX_FIRST      1       // int cell: slot of the earliest market order, -1 none
#define TL_STATS_SIDE_INDEX_LAST       2       // int cell: slot of the latest market order, -1 none
#define TL_STATS_SIDE_EXTRA1           3       // int cell: the caller's
#define TL_STATS_SIDE_EXTRA2           4       // int cell: the caller's
#define TL_STATS_SIDE_INDEX_LIMIT      5       // int cell: lowest slot of a limit order, -1 none
#define TL_STATS_SIDE_INDEX_STOP       6       // int cell: lowest slot of a stop order, -1 none
#define TL_STATS_SIDE_EXTRA_VALUE      8       // double: the caller's
#define TL_STATS_BUY_LOTS              22      // double: lots of the buy side
#define TL_STATS_BUY_LOTS_START        23      // double: starting lots of the buy side
#define TL_STATS_SELL_LOTS             27      // double: lots of the sell side
#define TL_STATS_SELL_LOTS_START       28      // double: starting lots of the sell side

// Risk/reward parameters of getOrderInfoParams: double array of entries (lots, ratio).
#define TL_RR_PARAMS                   10      // doubles of the array
#define TL_RR_ENTRIES                  5       // entries: four orders and the totals
#define TL_RR_ENTRY                    2       // doubles an entry
#define TL_RR_MAX_ORDERS               4       // orders entered at most
#define TL_RR_LOTS                     0       // lots of an entry
#define TL_RR_RATIO                    1       // risk/reward ratio of an entry

// Calendar of timeToTM: int array.
#define TL_TM_FIELDS                   9       // ints of the array
#define TL_TM_SEC                      0       // second, 0-59
#define TL_TM_MIN                      1       // minute, 0-59
#define TL_TM_HOUR                     2       // hour, 0-23
#define TL_TM_MDAY                     3       // day of the month, 1-31
#define TL_TM_MON                      4       // month, 1-12
#define TL_TM_YEAR                     5       // years since 1900
#define TL_TM_WDAY                     6       // day of the week, 0 Sunday
#define TL_TM_YDAY                     7       // day of the year, 0-365
#define TL_TM_ISDST                    8       // daylight-saving flag, always 0

// Profit-cover table: int array, one row per symbol index, levels of 4 ints.
#define TL_COVER_ROW                   44      // ints a symbol
#define TL_COVER_LEVELS                11      // levels a symbol
#define TL_COVER_LEVEL                 4       // ints a level
#define TL_COVER_DISTANCE              0       // points of profit that reach the level
#define TL_COVER_SL_SIZE               1       // stop-loss size in points
#define TL_COVER_TP_SIZE               2       // take-profit size in points
#define TL_COVER_CLOSE_PERCENT         3       // percent of the starting lots closed in total

// Filter-result record pair: raw storage, a BUY record then a SELL record.
#define TL_FILTER_RESULT_CELLS         22      // cells of the pair
#define TL_FILTER_RESULT_RECORD        11      // cells a record
#define TL_FILTER_RESULT_BUY           0       // first cell of the BUY record
#define TL_FILTER_RESULT_SELL          11      // first cell of the SELL record
#define TL_FILTER_RESULT_TIME_OFF      1       // int cell: time, flag off
#define TL_FILTER_RESULT_VALUE_OFF     2       // int cell: value, flag off
#define TL_FILTER_RESULT_TIME_ON       3       // int cell: time, flag on
#define TL_FILTER_RESULT_VALUE_ON      4       // int cell: value, flag on
#define TL_FILTER_RESULT_START_TYPE    6       // int cell: start type
#define TL_FILTER_RESULT_START_OPEN    7       // double: start opening price
#define TL_FILTER_RESULT_START_SL      8       // double: start stop loss
#define TL_FILTER_RESULT_START_TP      9       // double: start take profit
#define TL_FILTER_RESULT_START_TP2     10      // double: start second take profit

// Filter cache: int array.
#define TL_FILTER_CACHE_INTS           9       // ints of the array
#define TL_FILTER_CACHE_BUY_TIME_ON    1       // BUY time, flag on
#define TL_FILTER_CACHE_BUY_TIME_OFF   2       // BUY time, flag off
#define TL_FILTER_CACHE_SELL_TIME_ON   3       // SELL time, flag on
#define TL_FILTER_CACHE_SELL_TIME_OFF  4       // SELL time, flag off
#define TL_FILTER_CACHE_BUY_VALUE_ON   5       // BUY value, flag on
#define TL_FILTER_CACHE_BUY_VALUE_OFF  6       // BUY value, flag off
#define TL_FILTER_CACHE_SELL_VALUE_ON  7       // SELL value, flag on
#define TL_FILTER_CACHE_SELL_VALUE_OFF 8       // SELL value, flag off

// Indicator buffers: double array, one row per indicator.
#define TL_IND_VALUES                  80      // doubles an indicator, element 0 the current bar

// TrendLineTable: double array of records.
#define TL_TR_RECORDS                  500     // records of the table
#define TL_TR_RECORD                   114     // doubles a record
#define TL_TR_TABLE_DOUBLES            57000   // doubles of the table, 500 records
#define TL_TR_TYPE                     0       // object type: 0 empty, 1 horizontal line, 2 trend line
#define TL_TR_COMMANDS                 1       // command set, bit k for kind k
#define TL_TR_TIME1                    2       // time of the first anchor
#define TL_TR_PRICE1                   3       // price of the first anchor, the price of a horizontal line
#define TL_TR_TIME2                    4       // time of the second anchor
#define TL_TR_PRICE2                   5       // price of the second anchor
#define TL_TR_PARAMS                   6       // first parameter: kind k at TL_TR_PARAMS + 2 * k + which
#define TL_TR_PARAM_DISTANCE           0       // which: the distance in points
#define TL_TR_PARAM_SECOND             1       // which: the second value
#define TL_TR_PRICES                   42      // line price at shift 0; shift s at TL_TR_PRICES + s
#define TL_TR_PRICE_SHIFTS             72      // shifts with a line price, 0 to 71
#define TL_TR_TYPE_EMPTY               0       // type of an empty record
#define TL_TR_TYPE_HLINE               1       // type of a horizontal line
#define TL_TR_TYPE_TREND               2       // type of a trend line

// TrendLineStrings: string array, one row of two strings per record.
#define TL_TR_STRING_COLUMNS           2       // strings a row
#define TL_TR_STRING_ELEMENTS          1000    // strings of the array, 500 rows
#define TL_TR_STRING_NAME              0       // the object's name
#define TL_TR_STRING_DESCRIPTION       1       // the object's description, with the commands

// TrendCommand: the kinds of trend-line commands, even kinds buy, odd kinds sell.
#define TL_TR_ALL_KINDS                (-1)    // every kind, for _TR_parseParams
#define TL_TR_BUY_START                0       // buyStart
#define TL_TR_SELL_START               1       // sellStart
#define TL_TR_BUY_ADD                  2       // buyAdd
#define TL_TR_SELL_ADD                 3       // sellAdd
#define TL_TR_BUY_CLOSE_SL             4       // buyCloseSL
#define TL_TR_SELL_CLOSE_SL            5       // sellCloseSL
#define TL_TR_BUY_SL                   6       // buySL
#define TL_TR_SELL_SL                  7       // sellSL
#define TL_TR_BUY_TP                   8       // buyTP
#define TL_TR_SELL_TP                  9       // sellTP
#define TL_TR_BUY_PROFIT_SL            10      // buyProfitSL
#define TL_TR_SELL_PROFIT_SL           11      // sellProfitSL
#define TL_TR_BUY_REVERSAL             12      // buyReversal
#define TL_TR_SELL_REVERSAL            13      // sellReversal
#define TL_TR_BUY_STOP                 14      // buyStop
#define TL_TR_SELL_STOP                15      // sellStop
#define TL_TR_BUY_LIMIT                16      // buyLimit
#define TL_TR_SELL_LIMIT               17      // sellLimit
#define TL_TR_KINDS                    18      // number of kinds

// Trend-line snapshot of _TR_getTrendlineInfoParams: raw storage, rows of 6 cells.
#define TL_TR_INFO_ROWS                100     // rows at most
#define TL_TR_INFO_ROW                 6       // cells a row
#define TL_TR_INFO_CELLS               600     // cells of the array, 100 rows
#define TL_TR_INFO_KIND                0       // int cell: the row's kind
#define TL_TR_INFO_INDEX               1       // int cell: the line's record
#define TL_TR_INFO_LEVEL               2       // double: the command's price
#define TL_TR_INFO_SECOND              3       // double: the command's second value
#define TL_TR_INFO_SL                  4       // double: row 0, the nearest stop loss
#define TL_TR_INFO_TP                  5       // double: row 0, the furthest take profit

// Bars of the filters: packed 44-byte records, oldest first; byte offsets.
#define TL_BAR_BYTES                   44      // bytes a bar
#define TL_BAR_TIME                    0       // unsigned 32-bit open time
#define TL_BAR_OPEN                    4       // double: open
#define TL_BAR_LOW                     12      // double: low
#define TL_BAR_HIGH                    20      // double: high
#define TL_BAR_CLOSE                   28      // double: close
#define TL_BAR_VOLUME                  36      // double: volume

// TrendFilterSettings: int array the filters read.
#define TL_FILTER_SETTINGS_INTS        6       // ints the filters need
#define TL_FILTER_BREAK_BARS           2       // bars a break may take
#define TL_FILTER_PULLBACK_BARS        3       // bars a pullback may take
#define TL_FILTER_REVERSAL_BARS        4       // bars a reversal may take
#define TL_FILTER_STOP_REMOVE_POINTS   5       // stop-order remove distance in points

// _TR_aLastTrend: int array, a pair (record, kind) per direction, -1 -1 none.
#define TL_LAST_TREND_INTS             4       // ints of the array
#define TL_LAST_TREND_BUY              0       // first int of the BUY pair
#define TL_LAST_TREND_SELL             2       // first int of the SELL pair
#define TL_LAST_TREND_RECORD           0       // the pair's record index
#define TL_LAST_TREND_KIND             1       // the pair's kind

// Trend-line filter cache list: int array of four _TR_aLastTrend pairs.
#define TL_TREND_CACHE_INTS            8       // ints of the array
#define TL_TREND_CACHE_BUY_ON          0       // BUY pair, flag on
#define TL_TREND_CACHE_BUY_OFF         2       // BUY pair, flag off
#define TL_TREND_CACHE_SELL_ON         4       // SELL pair, flag on
#define TL_TREND_CACHE_SELL_OFF        6       // SELL pair, flag off

// String bridge: a string array kept in a caller int array, descriptors first, then text slots.
#define TL_STRING_DESCRIPTOR_INTS      2       // ints a descriptor (length, address) takes in the 32-bit terminal
#define TL_SYMBOL_SLOT_INTS            8       // ints of an order symbol's text slot, 31 characters
#define TL_SYMBOLS_INTS                10010   // ints of a set's order-symbol array: 1001 descriptors and slots
#define TL_TR_STRING_SLOT_INTS         64      // ints of a line name's or description's slot, 255 characters
#define TL_TR_STRINGS_INTS             66000   // ints of the trend-line string array: 1000 descriptors and slots
// The 64-bit terminal's descriptor is 16 bytes (length, 4 bytes of padding, address), so
// its arrays take more ints: the same layouts for a 64-bit DLL carry the suffix _64.
#define TL_STRING_DESCRIPTOR_INTS_64   4       // ints a descriptor (length, padding, address) takes in the 64-bit terminal
#define TL_SYMBOLS_INTS_64             12012   // ints of a set's order-symbol array in the 64-bit terminal
#define TL_TR_STRINGS_INTS_64          68000   // ints of the trend-line string array in the 64-bit terminal

// Trader settings: double array of every choice the trader's rules make; trSettingsDefaults writes the defaults shown.
#define TL_TS_DOUBLES                  64      // doubles of the array
#define TL_TS_LOTS                     0       // lots of a new order, on the broker's lot grid (0.1)
#define TL_TS_MAX_LOTS                 1       // lot cap of a new order, 0 the broker's maximum (0)
#define TL_TS_FACTOR                   2       // points per unit of the distances in line descriptions (10)
#define TL_TS_BREAK_BARS               3       // bars a break may take, 0 to 72 (6)
#define TL_TS_PULLBACK_BARS            4       // bars a pullback may take, 0 to 72, with the break at most 71 (6)
#define TL_TS_REVERSAL_BARS            5       // bars a reversal may take, 0 to 71 (12)
#define TL_TS_SEARCH_END               6       // oldest bar shift the bar filters search, -1 no limit (-1)
#define TL_TS_DEFAULT_SL               7       // stop loss in points when no line gives one, 0 none (300)
#define TL_TS_DEFAULT_TP               8       // take profit in points when no line gives one, 0 none (0)
#define TL_TS_PARTIAL_BASE             9       // a partial take-profit's share is of: 0 the starting lots, 1 the open lots (0)
#define TL_TS_PROFIT_SL_FROM           10      // a profit stop-loss is measured from: 0 the line, 1 the closing price (0)
#define TL_TS_MAX_ORDERS               11      // open orders a side at most, the first and its additions, 1 to 1000 (3)
#define TL_TS_TRADE_REVERSAL           12      // 1: reversal lines open orders, 0: they are not read (1)
#define TL_TS_TRADE_ADD                13      // 1: add lines open further orders, 0: they are not read (1)
#define TL_TS_CLOSE_SL                 14      // 1: close-stop-loss lines close a side's orders, 0: they are not read (1)
#define TL_TS_MAGIC                    15      // magic number of the orders the trader opens (0)
#define TL_TS_COVER_LEVELS             16      // profit-cover levels in use, 0 to 11 (3)
#define TL_TS_COVER                    20      // first cell of the profit-cover plan: level k at TL_TS_COVER + TL_COVER_LEVEL * k, fields as TL_COVER_* (200 10 0 0, 400 200 0 50, 700 450 0 25)

// Trader memory: int array that carries the trader's filter memory from tick to tick; trMemoryReset prepares it.
#define TL_TRADER_MEMORY_INTS          34      // ints of the array
#define TL_TRADER_LAST_TREND           0       // first int of its _TR_aLastTrend (TL_LAST_TREND_INTS ints)
#define TL_TRADER_FILTER_CACHE         4       // first int of its filter cache (TL_FILTER_CACHE_INTS ints): flag on the entry signal, flag off the close-stop-loss signal of the bar
#define TL_TRADER_TREND_CACHE          13      // first int of its trend-line filter cache list (TL_TREND_CACHE_INTS ints), the lines of those signals
#define TL_TRADER_UNCLEAR_OPEN         2       // the entry signal's filter cache value while an open of it failed unclearly (2, 6, 128): no open on that side until trReconcile settles it
#define TL_TRADER_RETRY_BAR            21      // int: open time of the bar its failed operations count on
#define TL_TRADER_RETRIES              22      // first int of its failed operations of that bar: TL_TRADER_RETRY_SLOTS entries of TL_TRADER_RETRY_INTS ints
#define TL_TRADER_RETRY_SLOTS          4       // operations counted at once
#define TL_TRADER_RETRY_INTS           3       // ints an entry
#define TL_TRADER_RETRY_ORDER          0       // the order's ticket, or -1 - command for an open
#define TL_TRADER_RETRY_KIND           1       // the operation, TL_ACTION_*; 0 a free entry
#define TL_TRADER_RETRY_COUNT          2       // its failures on the bar
#define TL_TRADER_RETRIES_MAX          3       // failures of one operation on a bar after which the trader asks for it again only on the next bar

// Terminal orders: double array of the terminal's open orders of the chart's symbol, one row an order, for trReconcile.
#define TL_TERM_CELLS                  9       // doubles a row
#define TL_TERM_TICKET                 0       // the order's ticket
#define TL_TERM_CMD                    1       // its command, TL_OP_*
#define TL_TERM_LOTS                   2       // its lots
#define TL_TERM_OPEN                   3       // its open price
#define TL_TERM_SL                     4       // its stop loss, 0 none
#define TL_TERM_TP                     5       // its take profit, 0 none
#define TL_TERM_OPEN_TIME              6       // its open time
#define TL_TERM_MAGIC                  7       // its magic number
#define TL_TERM_FROM                   8       // the ticket its comment names ("from #1001"), 0 none: a hint, never needed

// Order state: the trader's part of a booked order, to keep across restarts (for example in terminal global variables).
#define TL_STATE_CELLS                 3       // doubles of the array
#define TL_STATE_TICKET_START          0       // the ticket the order was first opened under
#define TL_STATE_LOTS_START            1       // the lots it was opened with
#define TL_STATE_COVER_IDX             2       // the profit-cover level it reached, -1 none

// Trader actions: double array of rows the trader writes for the caller to carry out.
#define TL_ACT_CELLS                   12      // doubles a row
#define TL_ACT_ROWS                    64      // rows of an action array that holds every action of a tick with up to 15 orders a side
#define TL_ACT_KIND                    0       // what to do: TL_ACTION_*
#define TL_ACT_CMD                     1       // order command: TL_OP_BUY or TL_OP_SELL
#define TL_ACT_TICKET                  2       // ticket of the order, 0 for an open
#define TL_ACT_LOTS                    3       // lots to open or to close
#define TL_ACT_PRICE                   4       // price to open or close at: Ask or Bid now; 0 for a modify
#define TL_ACT_SL                      5       // stop loss of the open or modify, 0 none
#define TL_ACT_TP                      6       // take profit of the open or modify, 0 none
#define TL_ACT_RECORD                  7       // trend-line record whose command caused it, -1 none
#define TL_ACT_TREND_KIND              8       // that command's kind (TL_TR_*), -1 none
#define TL_ACT_REASON                  9       // why: TL_REASON_*
#define TL_ACT_COVER_LEVEL             10      // profit-cover level a done outcome records on the order, -1 none
#define TL_ACT_CONSUME                 11      // 1: a done outcome cuts the command out of its line's description
#define TL_ACTION_OPEN                 1       // open a market order
#define TL_ACTION_MODIFY               2       // move the stop loss or take profit of an order
#define TL_ACTION_CLOSE                3       // close an order
#define TL_ACTION_CLOSE_PART           4       // close part of an order
#define TL_REASON_START                1       // a close through a start line
#define TL_REASON_REVERSAL             2       // a reversal off a reversal line
#define TL_REASON_ADD                  3       // a close through an add line
#define TL_REASON_CLOSE_SL             4       // a close through a close-stop-loss line
#define TL_REASON_PARTIAL_TP           5       // the price reached a partial take-profit line
#define TL_REASON_PROFIT_SL            6       // the price reached a profit stop-loss line
#define TL_REASON_PROFIT_COVER         7       // the profit reached a level of the profit-cover plan

// Results of trReport.
#define TL_REPORT_REFUSED              (-1)    // the row or the outcome does not fit the book: nothing changed
#define TL_REPORT_FAILED               0       // a failed outcome: nothing changed, the action comes again while its reason holds
#define TL_REPORT_DONE                 1       // the book changed
#define TL_REPORT_DONE_TEXT            2       // the book changed and the line's new description is in textOut, to store on the chart and in the strings


// ---- Bars of the trend-line filters
// The filters read the chart's bars as packed records of 44 bytes, oldest
// first (offsets TL_BAR_...). MQL4 structures carry no padding, so
// TlBarRecord has exactly that layout. The terminal's own MqlRates cannot be
// passed instead: it is 60 bytes long, its time is an 8-byte datetime, high
// comes before low and its volumes are integers. Fill an array of
// TlBarRecord with TlCopyBars and pass that.
struct TlBarRecord
  {
   uint              time;     // bar open time, seconds since 1970
   double            open;
   double            low;
   double            high;
   double            close;
   double            volume;   // tick volume
  };

// Fills bars[] with the last `count` bars of `symbol` and `timeframe` (the
// chart's by default), oldest first: element 0 is the bar of shift
// count - 1, the last element the bar still forming (shift 0). Returns the
// number of bars copied, fewer than `count` when the history is shorter.
int TlCopyBars(TlBarRecord &bars[], int count, string symbol = NULL, int timeframe = 0)
  {
   int available = iBars(symbol, timeframe);
   if(count > available)
      count = available;
   if(count < 0)
      count = 0;
   if(ArrayResize(bars, count) != count)
      return(0);
   for(int i = 0; i < count; i++)
     {
      int shift = count - 1 - i;
      bars[i].time   = (uint)iTime(symbol, timeframe, shift);
      bars[i].open   = iOpen(symbol, timeframe, shift);
      bars[i].low    = iLow(symbol, timeframe, shift);
      bars[i].high   = iHigh(symbol, timeframe, shift);
      bars[i].close  = iClose(symbol, timeframe, shift);
      bars[i].volume = (double)iVolume(symbol, timeframe, shift);
     }
   return(count);
  }

// ---- The 214 functions of tradelib.dll
// Terminals of build 600 and later pass a string to a DLL as UTF-16, expect
// a string result as UTF-16 and refuse string arrays as arguments, while the
// library reads and writes 8-bit texts. So no string appears in this block:
// a text goes in as a uchar array of its UTF-8 bytes (const uchar &text[];
// uchar &text[] where the function changes it in place), a text result
// comes back as its address (an int, read with TlTextAt), and a string array
// is an int array of descriptors and text slots that the bridge prepares.
// Call the tl_ wrappers and the Tl helpers below, which take and give
// strings; call the functions here directly for everything else.
// Plain export names only: a decorated name such as _resetIntBuffer@4 is no
// MQL4 identifier. Names may begin with an underscore (_NormalizeDouble,
// _TR_getSL), as MQL4's own _Symbol and _Point do.
#import "tradelib.dll"

   // ---- Version ----------------------------------------------------------
   // Compares `version` with "1.00825" as unsigned bytes: 0 equal, -1 the library's sorts first, 1 it sorts after.
   int    libInit(const uchar &version[]);

   // ---- Logging (silent) -------------------------------------------------
   // Addresses the process-wide log with a path; writes nothing and returns the log instance as a non-zero value.
   int    logInit(const uchar &path[]);
   // Addresses the process-wide log without a path (it stays alive until unload); returns the same value as logInit.
   int    logExit();
   // Accepts a debug text and does nothing with it.
   void   logDebug(const uchar &text[]);

   // ---- Text buffers and strings -----------------------------------------
   // Empties the text of an integer text buffer (element 0 becomes 0) and returns 0, the first print position.
   int    resetIntBuffer(int &buffer[]);
   // Returns -1, the position that appends after the text already in a buffer.
   int    continueIntBuffer();
   // Prints `text` (at most `maxLength` characters, all when negative) into `size` bytes at `position` (-1 appends); returns the position after it.
   int    printToStringBuffer(uchar &bytes[], int size, int position, const uchar &text[], int maxLength);
   // printToStringBuffer on an integer buffer of `count` elements (4 characters each).
   int    printToIntBuffer(int &buffer[], int count, int position, const uchar &text[], int maxLength);
   // Returns the buffer's address as its NUL-terminated text.
   int    intBufferToString(int &buffer[]);
   // Returns 1 when the text pointer is null, else 0 (an empty text gives 0).
   int    isStrNull(const uchar &text[]);
   // Turns A-Z into a-z in place and returns the same pointer.
   int    strToLower(uchar &text[]);
   // Turns a-z into A-Z in place and returns the same pointer.
   int    strToUpper(uchar &text[]);

   // ---- Order command codes ----------------------------------------------
   // 1 when both commands are on the same side, with -1 matching everything; an invalid first command gives 0.
   int    isCmdSame(int cmd, int other);
   // 1 for a buy-side command (0, 2, 4), else 0.
   int    isCmdBuy(int cmd);
   // 1 for a sell-side command (1, 3, 5), else 0.
   int    isCmdSell(int cmd);
   // 1 for a pending command (2 to 5), else 0.
   int    isCmdPending(int cmd);
   // 1 for a limit command (2, 3), else 0.
   int    isCmdLimit(int cmd);
   // 1 for a stop command (4, 5), else 0.
   int    isCmdStop(int cmd);
   // Price direction: -1 for the sell side, 1 for everything else.
   int    getCmdDirection(int cmd);
   // Swaps BUY and SELL; every other command gives -1.
   int    getCmdOpposite(int cmd);
   // The market command of the command's side (0 or 1), -1 without a side.
   int    getCmdBase(int cmd);
   // The limit command of the command's side (2 or 3), -1 without a side.
   int    getCmdAsLimit(int cmd);
   // The stop command of the command's side (4 or 5), -1 without a side.
   int    getCmdAsStop(int cmd);
   // Index of a per-side pair: BUY 0, SELL 1, everything else -1.
   int    getCmdIndex(int cmd);
   // 0 gives 0, 1 gives 1, anything else -1.
   int    getParamIndex(int value);
   // A false flag gives 1, a true flag 0.
   int    getBoolIndex(int flag);
   // The command's 9-character name ("BUY      ", " **ALL** ", " INVALID ").
   int    getCmdStr(int cmd);
   // "above" for the buy side, "below" for the sell side, "??" otherwise.
   int    getCmdStrAfter(int cmd);
   // ">" for the buy side, "<" for the sell side, "??" otherwise.
   int    getCmdStrGreater(int cmd);

   // ---- Command-indexed values -------------------------------------------
   // The buy, sell or other value by the command's side.
   int    getCmdIntValue(int cmd, int buyValue, int sellValue, int otherValue);
   // The buy, sell or other value by the command's side.
   double getCmdDoubleValue(int cmd, double buyValue, double sellValue, double otherValue);
   // 1 when the flag selected by the command's side is non-zero, else 0.
   int    getCmdBoolValue(int cmd, int buyFlag, int sellFlag, int otherFlag);
   // The text pointer selected by the command's side, as given (it may be null).
   int    getCmdStringValue(int cmd, const uchar &buyText[], const uchar &sellText[], const uchar &otherText[]);
   // Buy side: value < buyLimit; sell side: value >= sellLimit; otherwise 0.
   int    compareCmdIntDirection(int cmd, int value, int buyLimit, int sellLimit);
   // The buy or sell colour by the command's side, 0 without a side.
   int    getOpeningColor(int cmd, int buyColor, int sellColor);

   // ---- Order table ------------------------------------------------------
   // The character pointer of element `index` of the order-symbol array (`set` is ignored); null for a null array.
   int    getOrderSymbol(int set, const int &symbols[], int index);
   // Field Tck of slot `index` of set `set`: the ticket.
   int    getOrderTck(int set, const double &table[], int index);
   // Stores field Tck of slot `index` of set `set` (the ticket); no counter changes.
   void   setOrderTck(int set, double &table[], int index, int value);
   // Field TckStart of slot `index` of set `set`: the ticket the order was first opened under.
   int    getOrderTckStart(int set, const double &table[], int index);
   // Stores field TckStart of slot `index` of set `set` (the ticket the order was first opened under); no counter changes.
   void   setOrderTckStart(int set, double &table[], int index, int value);
   // Field Cmd of slot `index` of set `set`: the order command (0 to 5).
   int    getOrderCmd(int set, const double &table[], int index);
   // Stores field Cmd of slot `index` of set `set` (the order command (0 to 5)); no counter changes.
   void   setOrderCmd(int set, double &table[], int index, int value);
   // Field Magic of slot `index` of set `set`: the magic number.
   int    getOrderMagic(int set, const double &table[], int index);
   // Stores field Magic of slot `index` of set `set` (the magic number); no counter changes.
   void   setOrderMagic(int set, double &table[], int index, int value);
   // Field CoverIdx of slot `index` of set `set`: the profit-cover level last reached (-1 none).
   int    getOrderCoverIdx(int set, const double &table[], int index);
   // Stores field CoverIdx of slot `index` of set `set` (the profit-cover level last reached (-1 none)); no counter changes.
   void   setOrderCoverIdx(int set, double &table[], int index, int value);
   // Field Lots of slot `index` of set `set`: the lots still open.
   double getOrderLots(int set, const double &table[], int index);
   // Stores field Lots of slot `index` of set `set` (the lots still open); no counter changes.
   void   setOrderLots(int set, double &table[], int index, double value);
   // Field LotsStart of slot `index` of set `set`: the lots the order was opened with.
   double getOrderLotsStart(int set, const double &table[], int index);
   // Stores field LotsStart of slot `index` of set `set` (the lots the order was opened with); no counter changes.
   void   setOrderLotsStart(int set, double &table[], int index, double value);
   // Field Open of slot `index` of set `set`: the open price.
   double getOrderOpen(int set, const double &table[], int index);
   // Stores field Open of slot `index` of set `set` (the open price); no counter changes.
   void   setOrderOpen(int set, double &table[], int index, double value);
   // Field Close of slot `index` of set `set`: the close price.
   double getOrderClose(int set, const double &table[], int index);
   // Stores field Close of slot `index` of set `set` (the close price); no counter changes.
   void   setOrderClose(int set, double &table[], int index, double value);
   // Field SL of slot `index` of set `set`: the stop-loss price (0 none).
   double getOrderSL(int set, const double &table[], int index);
   // Stores field SL of slot `index` of set `set` (the stop-loss price (0 none)); no counter changes.
   void   setOrderSL(int set, double &table[], int index, double value);
   // Field TP of slot `index` of set `set`: the take-profit price (0 none).
   double getOrderTP(int set, const double &table[], int index);
   // Stores field TP of slot `index` of set `set` (the take-profit price (0 none)); no counter changes.
   void   setOrderTP(int set, double &table[], int index, double value);
   // Field Swap of slot `index` of set `set`: the accumulated swap.
   double getOrderSwap(int set, const double &table[], int index);
   // Stores field Swap of slot `index` of set `set` (the accumulated swap); no counter changes.
   void   setOrderSwap(int set, double &table[], int index, double value);
   // Field OpenTime of slot `index` of set `set`: the open time.
   int    getOrderOpenTime(int set, const double &table[], int index);
   // Stores field OpenTime of slot `index` of set `set` (the open time); no counter changes.
   void   setOrderOpenTime(int set, double &table[], int index, int value);
   // Field CloseTime of slot `index` of set `set`: the close time.
   int    getOrderCloseTime(int set, const double &table[], int index);
   // Stores field CloseTime of slot `index` of set `set` (the close time); no counter changes.
   void   setOrderCloseTime(int set, double &table[], int index, int value);
   // Field ExpTime of slot `index` of set `set`: the expiry time of a pending order.
   int    getOrderExpTime(int set, const double &table[], int index);
   // Stores field ExpTime of slot `index` of set `set` (the expiry time of a pending order); no counter changes.
   void   setOrderExpTime(int set, double &table[], int index, int value);

   // ---- Order set counters and indexes -----------------------------------
   // The number of orders in the set, all commands.
   int    getOrdersCountAll(int set, const double &stats[]);
   // Stores the number of orders in the set.
   void   setOrdersCountAll(int set, double &stats[], int value);
   // Adds `delta` to the number of orders in the set.
   void   addOrdersCountAll(int set, double &stats[], int delta);
   // The number of orders of the command's side (buy side for 0, 2, 4; sell side otherwise).
   int    getOrdersCount(int set, const double &stats[], int cmd);
   // Stores the number of orders of the command's side.
   void   setOrdersCount(int set, double &stats[], int cmd, int value);
   // Adds `delta` to the number of orders of the command's side.
   void   addOrdersCount(int set, double &stats[], int cmd, int delta);
   // The slot of the side's earliest market order (-1 none).
   int    getOrdersIndexFirst(int set, const double &stats[], int cmd);
   // Stores the slot of the side's earliest market order.
   void   setOrdersIndexFirst(int set, double &stats[], int cmd, int value);
   // The slot of the side's latest market order (-1 none).
   int    getOrdersIndexLast(int set, const double &stats[], int cmd);
   // Stores the slot of the side's latest market order.
   void   setOrdersIndexLast(int set, double &stats[], int cmd, int value);
   // The lowest slot of the side's limit orders (-1 none).
   int    getOrdersIndexLimit(int set, const double &stats[], int cmd);
   // Stores the lowest slot of the side's limit orders.
   void   setOrdersIndexLimit(int set, double &stats[], int cmd, int value);
   // The lowest slot of the side's stop orders (-1 none).
   int    getOrdersIndexStop(int set, const double &stats[], int cmd);
   // Stores the lowest slot of the side's stop orders.
   void   setOrdersIndexStop(int set, double &stats[], int cmd, int value);
   // The sum of Lots of the side's orders.
   double getOrdersLots(int set, const double &stats[], int cmd);
   // Stores the sum of Lots of the side's orders.
   void   setOrdersLots(int set, double &stats[], int cmd, double value);
   // Adds `delta` to the sum of Lots of the side's orders.
   void   addOrdersLots(int set, double &stats[], int cmd, double delta);
   // The sum of LotsStart of the side's orders.
   double getOrdersLotsStart(int set, const double &stats[], int cmd);
   // Stores the sum of LotsStart of the side's orders.
   void   setOrdersLotsStart(int set, double &stats[], int cmd, double value);
   // Adds `delta` to the sum of LotsStart of the side's orders.
   void   addOrdersLotsStart(int set, double &stats[], int cmd, double delta);
   // Zeroes CountAll and both sides' counts and lot totals and sets the eight indexes to -1; the caller's fields stay.
   void   initArrays(int set, double &stats[]);
   // Sets the first, last, limit and stop indexes of both sides to -1.
   void   initArrayIndexes(int set, double &stats[]);
   // Recomputes the eight indexes from the set's orders (ties of open time go to the highest slot).
   void   updateArrayIndexes(int set, double &stats[], const double &table[], int ignored);
   // The slot holding ticket `tck` (-1 if none) when `exact` is non-zero, else the position at which to insert it.
   int    indexOfTck(int set, const double &stats[], const double &table[], int tck, int ignored, int exact);
   // The position at which to insert ticket `tck`, keeping tickets ascending; 0 without searching when `useSearch` is 0.
   int    insertIndexOfTck(int set, const double &stats[], const double &table[], int tck, int useSearch);

   // ---- Order insertion and removal --------------------------------------
   // Inserts an order at slot `pos` (0 to CountAll) of set 0 and counts it on its side; 1 when inserted, 0 when refused.
   int    insertOrderAt(int set, double &stats[], int &symbols[], double &table[], int pos, int ignored, int cmd, int tck, double lots, double open, double close, double sl, double tp, double swap, int openTime, int magic, int tckStart, double lotsStart);
   // Removes the order at slot `pos` (0 to CountAll - 1) of set 0 and uncounts it; 1 when removed, 0 when refused.
   int    removeOrderAt(int set, double &stats[], int &symbols[], double &table[], int pos);

   // ---- Order snapshots and reports --------------------------------------
   // Copies the 272-byte record of set `set` from `current` to `saved`.
   void   infoArraySave(int set, const double &current[], double &saved[]);
   // 1 when the counters, indexes, lot totals and caller's fields of record `set` are equal in both arrays, else 0.
   int    isInfoArrayEqual(int set, const double &first[], const double &second[]);
   // Writes the listing of the set's orders of `cmd`'s side (-1 all) into `out` from its start; `summaryOnly` keeps the one-line header.
   void   _printArrays(int set, const double &stats[], const int &symbols[], const double &table[], int cmd, int ignored, int &out[], int outSize, int summaryOnly);
   // Stores the lots and risk/reward of the first four market orders of `cmd` and their totals into `params`; 1 when anything changed.
   int    getOrderInfoParams(int set, const double &stats[], const double &table[], int cmd, double &params[], int &entryCount);
   // Appends the risk/reward summary of the set's market orders of `cmd`'s side to `out`.
   void   getOrderInfo(int set, const double &stats[], const double &table[], int &out[], int outSize, int cmd);

   // ---- Market info and price levels -------------------------------------
   // Ask of the symbol's MarketInfo row (field 0).
   double getMarketAsk(int symbolIndex, const double &markets[]);
   // Bid of the symbol's MarketInfo row (field 1).
   double getMarketBid(int symbolIndex, const double &markets[]);
   // Point, the price of one point (field 2).
   double getMarketPoint(int symbolIndex, const double &markets[]);
   // The broker's stop level in points as stored (field 4).
   double getMarketStop(int symbolIndex, const double &markets[]);
   // Digits, the number of decimals of prices (field 3 truncated).
   int    getMarketPrec(int symbolIndex, const double &markets[]);
   // BUY Ask, SELL Bid (as stored); a pending command `price` moved `distance` points up (buy side) or down (sell side), rounded; 0.0 without a side.
   double getOpeningPrice(int symbolIndex, int cmd, const double &markets[], double price, int distance);
   // Bid for the buy side, Ask for the sell side (as stored); 0.0 without a side.
   double getClosingPrice(int symbolIndex, int cmd, const double &markets[]);
   // Stop loss `distance` points from `price` (from Ask or Bid when `price` is 0.0), rounded; 0.0 for distance 0 or without a side.
   double getSL(int symbolIndex, int cmd, const double &markets[], double price, int distance);
   // Take profit `distance` points from `price` (from Ask or Bid when `price` is 0.0), rounded; 0.0 for distance 0 or without a side.
   double getTP(int symbolIndex, int cmd, const double &markets[], double price, int distance);
   // A pending price moved out of the broker's stop zone, rounded; a market order's price as given; 0.0 without a side.
   double adjustOpen(int symbolIndex, int cmd, const double &markets[], double price);
   // A stop loss moved out of the broker's stop zone, rounded; 0.0 without a side.
   double adjustSL(int symbolIndex, int cmd, const double &markets[], double stopLoss);
   // A take profit moved out of the broker's stop zone, rounded; 0.0 without a side.
   double adjustTP(int symbolIndex, int cmd, const double &markets[], double takeProfit);
   // The tradable lot size nearest below `lots`: 0.0 below MinLot, on the lot grid, within MaxLot and a positive `maxLots` cap.
   double adjustLots(int symbolIndex, const double &markets[], double lots, double maxLots);
   // -1, 0, 1: price - reference (buy side) or reference - price (sell side) against `distance` points; 0 without a side.
   int    cmpDistance(int symbolIndex, int cmd, const double &markets[], double price, double reference, double distance);
   // -1, 0, 1: Ask - price (buy side) or price - Bid (sell side) against `distance` points; 0 without a side.
   int    cmpOpenDistance(int symbolIndex, int cmd, const double &markets[], double price, double distance);
   // -1, 0, 1: Bid - price (buy side) or price - Ask (sell side) against `distance` points; 0 without a side.
   int    cmpCloseDistance(int symbolIndex, int cmd, const double &markets[], double price, double distance);

   // ---- Numeric and time functions ---------------------------------------
   // Rounds `value` to `digits` decimals, halves away from zero.
   double _NormalizeDouble(double value, int digits);
   // Compares two values rounded to `digits` decimals: -1, 0 or 1.
   int    dCompare(double a, double b, int digits);
   // Breaks a datetime into 9 calendar fields (sec, min, hour, mday, month 1-12, year-1900, wday, yday, 0).
   void   timeToTM(int time, int &calendar[]);
   // Week minute at which trading opens: 1440 + mondayMinute, else weekMinute, else 0.
   int    calcWeekOpenMin(int weekMinute, int mondayMinute);
   // Week minute at which trading closes: 7200 + fridayMinute, else 10080.
   int    calcWeekCloseMin(int fridayMinute);
   // Day minute at which trading opens: 0 without an hour, else 60 * hour + minute (a negative minute counts as 0).
   int    calcDayOpenMin(int hour, int minute);
   // Day minute at which trading closes: 1440 without an hour, else 60 * hour + minute (a negative minute counts as 60).
   int    calcDayCloseMin(int hour, int minute);
   // Opening time of the bar of `period` minutes that contains `time` (a period below 1 gives `time`).
   int    getBarTime(int time, int period);

   // ---- Profit cover -----------------------------------------------------
   // Distance in points of profit of a level of the symbol's profit-cover row (44 integers a symbol, 4 a level).
   int    getProfitCoverDistance(int symbolIndex, const int &table[], int level);
   // Stop-loss size in points of a profit-cover level.
   int    getProfitCoverSLsize(int symbolIndex, const int &table[], int level);
   // Take-profit size in points of a profit-cover level.
   int    getProfitCoverTPsize(int symbolIndex, const int &table[], int level);
   // Percent of the starting lots closed in total once a profit-cover level is reached.
   int    getProfitCoverClosePercent(int symbolIndex, const int &table[], int level);
   // The highest level reached after `currentLevel` by the profit from `openPrice` (at the closing price when `price` is 0.0); `currentLevel` without a side.
   int    getProfitCoverIndex(int symbolIndex, int cmd, const double &markets[], const int &table[], int levelCount, int currentLevel, double openPrice, double price);
   // getLotsToClose for the close percents of levels 0 to `level` added up.
   double getProfitCoverCloseLots(int symbolIndex, const int &table[], int level, double lotsStart, double lotsNow);
   // Lots to close now so that `percent` (0 to 100) of `lotsStart` is closed, at most `lotsNow`, at 2 decimals.
   double getLotsToClose(double percent, double lotsStart, double lotsNow);

   // ---- Filter flags, results, caches and indicator buffers --------------
   // Whether a filter of `filterType` applies given the combined outcome `value` so far and the flag.
   int    isFilterActive(int value, int filterType, int flag);
   // Folds `value` into the combined outcome `*state` (-1 not yet set): 1 when the combination passes, else 0.
   int    updateFiltered(int &state, int value, int flag);
   // Stores `time` in the direction's filter result unless it is there already: 1 changed, 0 not or without an entry.
   int    isFilterResultTimeChanged(double &records[], int cmd, int flag, int time);
   // The time of the direction's filter result for the flag; 0 without an entry.
   int    getFilterResultTime(const double &records[], int cmd, int flag);
   // Stores the time of the direction's filter result for the flag (first 4 bytes of its cell).
   void   setFilterResultTime(double &records[], int cmd, int flag, int time);
   // The value of the direction's filter result for the flag; -1 without an entry.
   int    getFilterResultValue(const double &records[], int cmd, int flag);
   // Stores the value of the direction's filter result for the flag (first 4 bytes of its cell).
   void   setFilterResultValue(double &records[], int cmd, int flag, int value);
   // The start type of the direction's filter result; -1 without an entry.
   int    getFilterResultStartType(const double &records[], int cmd);
   // The start opening price of the direction's filter result; 0.0 without an entry.
   double getFilterResultStartOpen(const double &records[], int cmd);
   // The start stop loss of the direction's filter result; 0.0 without an entry.
   double getFilterResultStartSL(const double &records[], int cmd);
   // The start take profit of the direction's filter result; 0.0 without an entry.
   double getFilterResultStartTP(const double &records[], int cmd);
   // The start second take profit of the direction's filter result; 0.0 without an entry.
   double getFilterResultStartTP2(const double &records[], int cmd);
   // Stores `time` in the direction's filter cache unless it is there already: 1 changed, 0 not or without an entry.
   int    isFilterCacheTimeChanged(int &cache[], int cmd, int flag, int time);
   // The cached time of the direction for the flag; 0 without an entry.
   int    getFilterCacheTime(const int &cache[], int cmd, int flag);
   // Stores the cached time of the direction for the flag.
   void   setFilterCacheTime(int &cache[], int cmd, int flag, int time);
   // The cached value of the direction for the flag; -1 without an entry.
   int    getFilterCacheValue(const int &cache[], int cmd, int flag);
   // Stores the cached value of the direction for the flag.
   void   setFilterCacheValue(int &cache[], int cmd, int flag, int value);
   // Element `element` of the indicator's row of 80 doubles.
   double getInd(const double &buffers[], int indicator, int element);
   // Stores element `element` of the indicator's row of 80 doubles.
   void   setInd(double &buffers[], int indicator, int element, double value);
   // Moves the indicator's elements 1 to 78 up to 2 to 79; elements 0 and 1 keep their values.
   void   indShift(double &buffers[], int indicator);

   // ---- Strategy codes and magic numbers ---------------------------------
   // The strategy code of `name`, letter case ignored; 0x08000000 for any other name (a null name included).
   int    getStrategyCode(const uchar &name[]);
   // The strategy name of `code`, or "INVALID!".
   int    getStrategyStr(int code);
   // 1 when the two magic numbers are equal, else 0.
   int    isMagicCompensate(int magic, int otherMagic);

   // ---- Trend-line command table and records -----------------------------
   // Fills the process-wide table of command-name lengths (every length is 0 until then).
   void   _TR_init_common();
   // The bit of a command kind in a command set: 1 shifted left by the kind's low 5 bits.
   int    getTRCmd(int kind);
   // 1 when the command set holds the kind's bit, else 0.
   int    isTRCmd(int commands, int kind);
   // The name of a command kind ("buyStart" ... "sellLimit"); "??" outside 0..17.
   int    getTRCmdStr(int kind);
   // The lower-case name of a command kind ("buystart" ... "selllimit"); "??" outside 0..17.
   int    getTRCmdStrLower(int kind);
   // The length of a command kind's name once _TR_init_common has run, else 0; 0 outside 0..17.
   int    getTRCmdStrLen(int kind);
   // buyStart (0) for a buy-side command, sellStart (1) for a sell-side one, else -1.
   int    getTRCmdIdxStart(int orderCmd);
   // buyAdd (2) for a buy-side command, sellAdd (3) for a sell-side one, else -1.
   int    getTRCmdIdxAdd(int orderCmd);
   // buyCloseSL (4) for a buy-side command, sellCloseSL (5) for a sell-side one, else -1.
   int    getTRCmdIdxCloseSL(int orderCmd);
   // buySL (6) for a buy-side command, sellSL (7) for a sell-side one, else -1.
   int    getTRCmdIdxSL(int orderCmd);
   // buyTP (8) for a buy-side command, sellTP (9) for a sell-side one, else -1.
   int    getTRCmdIdxTP(int orderCmd);
   // buyProfitSL (10) for a buy-side command, sellProfitSL (11) for a sell-side one, else -1.
   int    getTRCmdIdxProfitSL(int orderCmd);
   // buyReversal (12) for a buy-side command, sellReversal (13) for a sell-side one, else -1.
   int    getTRCmdIdxReversal(int orderCmd);
   // buyStop (14) for a buy-side command, sellStop (15) for a sell-side one, else -1.
   int    getTRCmdIdxStop(int orderCmd);
   // buyLimit (16) for a buy-side command, sellLimit (17) for a sell-side one, else -1.
   int    getTRCmdIdxLimit(int orderCmd);
   // The chart object type of a record (1 horizontal line, 2 trend line, 0 empty), truncated.
   int    getTRType(const double &table[], int index);
   // The command set of a record, truncated.
   int    getTRCmds(const double &table[], int index);
   // Adds a command kind to a record's command set.
   void   addTRCmd(double &table[], int index, int kind);
   // Removes a command kind from a record's command set.
   void   delTRCmd(double &table[], int index, int kind);
   // A record's distance (`which` 0) or second value (1) of a command kind.
   double getTRParam(const double &table[], int index, int kind, int which);
   // Stores a record's distance (`which` 0) or second value (1) of a command kind.
   void   setTRParam(double &table[], int index, int kind, int which, double value);
   // A record's line price at a bar shift (0..71).
   double getTRPrice(const double &table[], int index, int shift);
   // Stores a record's line price at a bar shift (0..71).
   void   setTRPrice(double &table[], int index, int shift, double value);
   // 1 when the record holds this object: same type and, exactly, price1 (type 1) or all four anchors (type 2).
   int    isTREqual(const double &table[], int index, int type, double time1, double price1, double time2, double price2);
   // Stores the type, and price1 (type 1) or all four anchors (type 2) of a record.
   void   setTRProperties(double &table[], int index, int type, double time1, double price1, double time2, double price2);
   // Opens an empty record at `pos` (0..count), rotating the rows of names and descriptions; 0 when the table is full or pos is outside.
   int    _TR_insertEmpty(int &strings[], double &table[], int count, int pos);
   // Removes record `pos` (0..count-1), rotating its strings to the first free row; 0 for a count outside 1..500 or pos outside.
   int    _TR_removeAt(int &strings[], double &table[], int count, int pos);

   // ---- Trend-line parameter parsing -------------------------------------
   // Records (or, with `remove`, cuts out of the text into textOut) the command words of a row's description; 1 when one was found.
   int    _TR_parseParams(const int &strings[], double &table[], int &debugBuf[], int debugSize, int factor, int index, int &textOut[], int textOutSize, int kind, int remove);

   // ---- Trend-line price levels ------------------------------------------
   // The stop-loss for the order command nearest below (buy) or above (sell) `ref` over all lines; 0 when none.
   double _TR_getSL(int symbolIndex, const double &markets[], const double &table[], int orderCmd, double ref);
   // The take-profit for the order command furthest above (buy) or below (sell) `ref` over all lines; 0 when none.
   double _TR_getTP(int symbolIndex, const double &markets[], const double &table[], int orderCmd, double ref);
   // The profit stop-loss for the order command nearest below (buy) or above (sell) `ref`; 0 when none.
   double _TR_getProfitSL(int symbolIndex, const double &markets[], const double &table[], int orderCmd, double ref);
   // The stop-order price for the order command nearest above (buy) or below (sell) `ref`; 0 when none.
   double _TR_getStop(int symbolIndex, const double &markets[], const double &table[], int orderCmd, double ref);
   // The limit-order price for the order command nearest below (buy) or above (sell) `ref`; 0 when none.
   double _TR_getLimit(int symbolIndex, const double &markets[], const double &table[], int orderCmd, double ref);
   // The level of a command kind chosen over all lines around `ref` (0: no reference); 0 when none (orderCmd is not used).
   double _TR_getLimitForCmd(int symbolIndex, const double &markets[], const double &table[], int orderCmd, int kind, double ref);

   // ---- Trend-line information text --------------------------------------
   // Updates the snapshot of the order command's lines in `rows` (up to 100 rows) and `rowCount`; 1 when it changed.
   int    _TR_getTrendlineInfoParams(int symbolIndex, const double &markets[], const double &table[], int count, int orderCmd, double &rows[], int &rowCount);
   // Appends the lines that open, add to, reverse into or close an order of the command, and its S/L and T/P, to textBuf.
   void   _TR_getTrendLineInfo(int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, int &textBuf[], int textSize, int orderCmd);
   // Appends every line with commands, from the highest record down, with its commands and parameters, to textBuf.
   void   _TR_getTrendLineInfoRaw(int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, int &textBuf[], int textSize);

   // ---- Trend-line signal filters and their cache ------------------------
   // Break-and-pullback filter over closed bars for `kind`: 1 a signal (the line in lastTrend), 0 none, -1 an error (see the debug text).
   int    _TR_filterTrendClose(const TlBarRecord &rates[], int barCount, int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, const int &settings[], int &lastTrend[], int &infoBuffer[], int infoSize, int &debugBuffer[], int debugSize, int orderCmd, int kind, int searchEnd);
   // Reversal filter over closed bars for the order command's reversal lines: 1 a signal (the line in lastTrend), 0 none, -1 an error.
   int    _TR_filterTrendReversal(const TlBarRecord &rates[], int barCount, int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, const int &settings[], int &lastTrend[], int &infoBuffer[], int infoSize, int &debugBuffer[], int debugSize, int orderCmd, int searchEnd);
   // 1 when the opening price is within the remove distance (settings[5] points) of a stop line's level, else 0; `levelOnly` non-zero returns the stop level.
   double _TR_filterTrendStopOrder(int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, const int &settings[], int &lastTrend[], int &debugBuffer[], int debugSize, int orderCmd, int levelOnly);
   // The fraction of the position to close at the first partial take-profit line the closing price reached, 0 when none.
   double _TR_filterTrendPartialTP(int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, int &lastTrend[], int &debugBuffer[], int debugSize, int orderCmd, double openPrice, double takeProfit);
   // The stop-loss distance (points) of the first profit stop-loss line the closing price reached, 0 when none.
   double _TR_filterTrendProfitSL(int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, int &lastTrend[], int &debugBuffer[], int debugSize, int orderCmd, double openPrice, double takeProfit);
   // Stores the direction's lastTrend pair (-1, -1 when lastTrend is null) in the list pair of the direction and flag; no direction changes nothing.
   void   _TR_saveFilterCacheTrendlineLst(int &list[], int orderCmd, int flag, const int &lastTrend[]);
   // Puts the list pair of the direction and flag back into the direction's lastTrend pair; no direction or a null lastTrend changes nothing.
   void   _TR_loadFilterCacheTrendlineLst(const int &list[], int orderCmd, int flag, int &lastTrend[]);

   // ---- Bridge for current terminals -------------------------------------
   // Ints that a text array of `count` elements with slots of `slotInts` ints takes; 0 when either is below 1 or the size passes 2^31 - 1.
   int    bridgeStringsSize(int count, int slotInts);
   // Prepares `array` (`arraySize` ints) as a text array of `count` empty texts, each descriptor pointing at a slot of its own; returns `count`, or 0 when it does not fit.
   int    bridgePrepareStrings(int &array[], int arraySize, int count, int slotInts);
   // Copies `text` into the slot element `index` points at, cut to the slot at the last whole UTF-8 character and terminated, and sets its length; returns the length, or -1 when the index or its descriptor is not one of this array.
   int    bridgeSetString(int &array[], int arraySize, int count, int slotInts, int index, const uchar &text[]);
   // Copies element `index`'s text into `out` (`outSize` bytes), cut to fit at the last whole UTF-8 character and terminated; returns the length copied, or -1 when refused.
   int    bridgeGetString(const int &array[], int arraySize, int count, int slotInts, int index, uchar &out[], int outSize);
   // 1 when every descriptor points at a slot of this array and no two at the same slot, else 0 (a check, not for every tick).
   int    bridgeCheckStrings(const int &array[], int arraySize, int count, int slotInts);
   // The length of the text at `address`, a text result of an export; 0 for address 0.
   int    bridgeTextLength(int address);
   // Copies the text at `address` into `out` (`outSize` bytes), cut to fit at the last whole UTF-8 character and terminated; returns the length copied (address 0 is an empty text, a 0-byte `out` is not written).
   int    bridgeCopyText(int address, uchar &out[], int outSize);
   // Copies the library's version text ("1.00825") into `out` (`outSize` bytes) as bridgeCopyText does; returns the length copied.
   int    bridgeVersion(uchar &out[], int outSize);

   // ---- Trader ------------------------------------------------------------
   // Writes the default settings into `settings` (`size` doubles); returns TL_TS_DOUBLES, or 0 when the array is smaller (nothing written).
   int    trSettingsDefaults(double &settings[], int size);
   // 1 when the settings are usable, else 0 with the first refusal (setting and value) in `text`.
   int    trCheckSettings(const double &settings[], int &text[], int textSize);
   // Prepares the trader memory (`size` ints): no signal, no line; returns TL_TRADER_MEMORY_INTS, or 0 when the array is smaller (nothing written).
   int    trMemoryReset(int &memory[], int size);
   // Decides the actions of one tick into `actions` (`actionRows` rows of TL_ACT_CELLS) from the bars (oldest first, the last one forming), the market row, the lines and the book of `set`; journal texts into `info`, the filters' reasons into `debug`; returns the rows written, or -1 when the settings or a cell of these arrays are refused (the reason in `debug`).
   int    trTick(const TlBarRecord &rates[], int barCount, int newBar, int symbolIndex, const double &markets[], const int &strings[], const double &table[], int count, int set, const double &stats[], const double &orders[], const double &settings[], int &memory[], double &actions[], int actionRows, int &info[], int infoSize, int &debug[], int debugSize);
   // Learns the outcome of action row `row` of `actionRows`: done (1) with the ticket (an open's new ticket, or the ticket a partial close left the rest under, 0 when it kept its own), the price, the lots and the time, or failed (0) with the terminal's error code; returns TL_REPORT_*, the journal text in `info`.
   int    trReport(int set, double &stats[], int &symbols[], double &orders[], const int &strings[], double &table[], const double &settings[], int &memory[], const double &actions[], int actionRows, int row, int done, int ticket, double price, double lots, int time, int error, int &textOut[], int textOutSize, int &info[], int infoSize);
   // Brings the book of `set` to the terminal's open orders (`rows` rows of TL_TERM_CELLS in `terminal`, those of the chart's symbol): books the market orders of the settings' magic number that it does not hold (the rest of a partial close, the same command, open time and open price as an order that is gone, with that order's first ticket, starting lots and cover level), takes the lots, stop loss and take profit of every booked order from the terminal, forgets the orders the terminal no longer holds, and settles the sides whose open was unclear; one line a change in `info`; returns the number of changes, or -1 when refused (the reason in `info`, nothing changed).
   int    trReconcile(int set, double &stats[], int &symbols[], double &orders[], const double &settings[], int &memory[], const double &terminal[], int rows, int &info[], int infoSize);
   // Writes booked order `ticket`'s trader state into `state` (`stateSize` doubles, TL_STATE_CELLS used); 1 when it is booked, else 0 with nothing written.
   int    trOrderState(int set, const double &stats[], const double &orders[], int ticket, double &state[], int stateSize);
   // Gives booked order `ticket` the trader state that trOrderState wrote (TL_STATE_CELLS doubles); 1 when done, 0 when the order is not booked or a cell is out of range (nothing changed).
   int    trOrderStateSet(int set, double &stats[], double &orders[], int ticket, const double &state[]);
   // Tells the trader memory (TL_TRADER_MEMORY_INTS ints) that the caller took record `record` out of the trend-line table (_TR_removeAt): a signal of that line is dropped, and the lines above it are named one record lower; 1 when done, 0 for a record outside the table or no memory.
   int    trLineRemoved(int &memory[], int record);
   // Takes order `ticket` out of the book of `set` after it closed outside the trader's actions (stop loss, take profit, by hand); 1 when it was booked, else 0 (also for a book the trader refuses, nothing changed).
   int    trForget(int set, double &stats[], int &symbols[], double &orders[], int ticket);
#import

// ---- Texts between MQL4 strings and the library
// A string goes to the library as a uchar array of its UTF-8 bytes and comes
// back the same way: CP_UTF8 turns every string into bytes and back without
// loss and leaves ASCII as it is, where the default code page (CP_ACP) would
// replace every character the system's ANSI code page lacks. An array passed
// to a DLL is passed as the address of its first element, so the arrays here
// are the library's char* texts.

// Copies text into the dynamic array chars[] as UTF-8 bytes, terminated by a
// zero; returns the number of bytes before the zero. StringToCharArray copies
// the terminating zero when it copies the whole string and enlarges a dynamic
// array as needed, but never shrinks one: hence the resize to 0 first, and
// the terminator set here whatever the terminal copied (a NULL string).
// The count is -1, the default that StringToCharArray documents as "copy
// all" (docs.mql4.com/convert/stringtochararray), never WHOLE_ARRAY: the
// reference's table of other constants gives WHOLE_ARRAY as 0, and a count
// of 0 would copy nothing.
int TlToChars(string text, uchar &chars[])
  {
   ArrayResize(chars, 0);
   int length = StringToCharArray(text, chars, 0, -1, CP_UTF8);
   if(length > 0 && chars[length - 1] == 0)
      length--;
   ArrayResize(chars, length + 1);
   chars[length] = 0;
   return(length);
  }

// The string of the UTF-8 bytes in chars[], up to the first zero or the end.
string TlFromChars(const uchar &chars[])
  {
   return(CharArrayToString(chars, 0, -1, CP_UTF8));
  }

// The text at an address that a function of the library returned; "" for
// address 0. A returned text lives as long as the process, or in an array
// the caller passed: read it before that array goes out of scope.
string TlTextAt(int address)
  {
   uchar chars[];
   int size = bridgeTextLength(address) + 1;
   if(ArrayResize(chars, size) != size)
      return("");
   bridgeCopyText(address, chars, size);
   return(TlFromChars(chars));
  }

// The version text of the loaded tradelib.dll, such as "1.00825".
string TlLibraryVersion()
  {
   uchar chars[32];
   bridgeVersion(chars, ArraySize(chars));
   return(TlFromChars(chars));
  }

// ---- String arrays for the library
// A function that takes a string array reads an int array laid out by the
// bridge: a descriptor (length, address) for each element, then the text
// slots they point at. The descriptors hold addresses inside the array
// itself, so the array must never move or go away: declare it at global
// scope with its fixed size, never as a local array (freed when its function
// returns) nor as a dynamic one (ArrayResize may move it), and prepare it
// once, in OnInit:
//    int g_symbols[TL_SYMBOLS_INTS];         TlSymbolsPrepare(g_symbols);
//    int g_lineStrings[TL_TR_STRINGS_INTS];  TlTrStringsPrepare(g_lineStrings);
// Element `index` of such an array of `count` elements with slots of
// `slotInts` ints is set and read with TlStringSet and TlStringGet; the
// typed helpers below pass the counts and slot sizes of the library's two
// string arrays.

// Stores text in element index; true when it was stored whole, false when
// it was refused (an index or descriptor that is not one of this array) or
// cut to the slot.
bool TlStringSet(int &strings[], int count, int slotInts, int index, string text)
  {
   uchar chars[];
   int length = TlToChars(text, chars);
   return(bridgeSetString(strings, ArraySize(strings), count, slotInts, index, chars) == length);
  }

// The text of element index; "" when refused.
string TlStringGet(const int &strings[], int count, int slotInts, int index)
  {
   uchar chars[];
   int size = slotInts * TL_TEXT_CHARS_PER_INT;
   if(ArrayResize(chars, size) != size
      || bridgeGetString(strings, ArraySize(strings), count, slotInts, index, chars, size) < 0)
      return("");
   return(TlFromChars(chars));
  }

// The order symbols of a set: TL_ORDER_SET_SLOTS elements of up to 31 characters.
bool TlSymbolsPrepare(int &symbols[])
  {
   return(bridgePrepareStrings(symbols, ArraySize(symbols), TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS)
          == TL_ORDER_SET_SLOTS);
  }

bool TlSymbolsSet(int &symbols[], int slot, string symbol)
  {
   return(TlStringSet(symbols, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS, slot, symbol));
  }

string TlSymbolsGet(const int &symbols[], int slot)
  {
   return(TlStringGet(symbols, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS, slot));
  }

// true when every descriptor points at a slot of its own (a check, not for every tick).
bool TlSymbolsCheck(const int &symbols[])
  {
   return(bridgeCheckStrings(symbols, ArraySize(symbols), TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS) == 1);
  }

// The names and descriptions of the trend-line records: TL_TR_STRING_ELEMENTS
// elements of up to 255 characters, element 2r the name of record r, 2r+1 its
// description.
bool TlTrStringsPrepare(int &strings[])
  {
   return(bridgePrepareStrings(strings, ArraySize(strings), TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS)
          == TL_TR_STRING_ELEMENTS);
  }

// The element of a record's name or description; -1, which the bridge
// refuses, for a record outside 0..TL_TR_RECORDS-1.
int TlTrStringIndex(int record, int column)
  {
   if(record < 0 || record >= TL_TR_RECORDS)
      return(-1);
   return(record * TL_TR_STRING_COLUMNS + column);
  }

bool TlTrStringsSet(int &strings[], int record, string name, string description)
  {
   bool nameStored = TlStringSet(strings, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                                 TlTrStringIndex(record, TL_TR_STRING_NAME), name);
   bool descriptionStored = TlStringSet(strings, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                                        TlTrStringIndex(record, TL_TR_STRING_DESCRIPTION), description);
   return(nameStored && descriptionStored);
  }

string TlTrStringsName(const int &strings[], int record)
  {
   return(TlStringGet(strings, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                      TlTrStringIndex(record, TL_TR_STRING_NAME)));
  }

string TlTrStringsDescription(const int &strings[], int record)
  {
   return(TlStringGet(strings, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                      TlTrStringIndex(record, TL_TR_STRING_DESCRIPTION)));
  }

// true when every descriptor points at a slot of its own (a check, not for every tick).
bool TlTrStringsCheck(const int &strings[])
  {
   return(bridgeCheckStrings(strings, ArraySize(strings), TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS) == 1);
  }

// ---- The 19 string wrappers
// tl_<name> calls <name> with the same arguments, except that it takes each
// text as a string and gives a text result as a string:
// tl_libInit, tl_logInit, tl_logDebug, tl_printToStringBuffer, tl_printToIntBuffer,
// tl_intBufferToString, tl_isStrNull, tl_strToLower, tl_strToUpper, tl_getCmdStr,
// tl_getCmdStrAfter, tl_getCmdStrGreater, tl_getCmdStringValue, tl_getOrderSymbol,
// tl_getStrategyCode, tl_getStrategyStr, tl_getTRCmdStr, tl_getTRCmdStrLower, tl_bridgeSetString.
// Each text goes in as a local dynamic uchar array (TlToChars); a text
// result may point into one of them (getCmdStringValue returns one of its
// texts), so it is read with TlTextAt before the wrapper returns.

// Compares `version` with "1.00825" as unsigned bytes: 0 equal, -1 the library's sorts first, 1 it sorts after.
int tl_libInit(string version)
  {
   uchar versionChars[];
   TlToChars(version, versionChars);
   return(libInit(versionChars));
  }

// Addresses the process-wide log with a path; writes nothing and returns the log instance as a non-zero value.
int tl_logInit(string path)
  {
   uchar pathChars[];
   TlToChars(path, pathChars);
   return(logInit(pathChars));
  }

// Accepts a debug text and does nothing with it.
void tl_logDebug(string text)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   logDebug(textChars);
  }

// Prints `text` (at most `maxLength` characters, all when negative) into `size` bytes at `position` (-1 appends); returns the position after it.
int tl_printToStringBuffer(uchar &bytes[], int size, int position, string text, int maxLength)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(printToStringBuffer(bytes, size, position, textChars, maxLength));
  }

// printToStringBuffer on an integer buffer of `count` elements (4 characters each).
int tl_printToIntBuffer(int &buffer[], int count, int position, string text, int maxLength)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(printToIntBuffer(buffer, count, position, textChars, maxLength));
  }

// Returns the buffer's address as its NUL-terminated text.
string tl_intBufferToString(int &buffer[])
  {
   return(TlTextAt(intBufferToString(buffer)));
  }

// Returns 1 when the text pointer is null, else 0 (an empty text gives 0).
int tl_isStrNull(string text)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(isStrNull(textChars));
  }

// Turns A-Z into a-z in place and returns the same pointer.
string tl_strToLower(string text)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(TlTextAt(strToLower(textChars)));
  }

// Turns a-z into A-Z in place and returns the same pointer.
string tl_strToUpper(string text)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(TlTextAt(strToUpper(textChars)));
  }

// The command's 9-character name ("BUY      ", " **ALL** ", " INVALID ").
string tl_getCmdStr(int cmd)
  {
   return(TlTextAt(getCmdStr(cmd)));
  }

// "above" for the buy side, "below" for the sell side, "??" otherwise.
string tl_getCmdStrAfter(int cmd)
  {
   return(TlTextAt(getCmdStrAfter(cmd)));
  }

// ">" for the buy side, "<" for the sell side, "??" otherwise.
string tl_getCmdStrGreater(int cmd)
  {
   return(TlTextAt(getCmdStrGreater(cmd)));
  }

// The text pointer selected by the command's side, as given (it may be null).
string tl_getCmdStringValue(int cmd, string buyText, string sellText, string otherText)
  {
   uchar buyTextChars[];
   TlToChars(buyText, buyTextChars);
   uchar sellTextChars[];
   TlToChars(sellText, sellTextChars);
   uchar otherTextChars[];
   TlToChars(otherText, otherTextChars);
   return(TlTextAt(getCmdStringValue(cmd, buyTextChars, sellTextChars, otherTextChars)));
  }

// The character pointer of element `index` of the order-symbol array (`set` is ignored); null for a null array.
string tl_getOrderSymbol(int set, const int &symbols[], int index)
  {
   return(TlTextAt(getOrderSymbol(set, symbols, index)));
  }

// The strategy code of `name`, letter case ignored; 0x08000000 for any other name (a null name included).
int tl_getStrategyCode(string name)
  {
   uchar nameChars[];
   TlToChars(name, nameChars);
   return(getStrategyCode(nameChars));
  }

// The strategy name of `code`, or "INVALID!".
string tl_getStrategyStr(int code)
  {
   return(TlTextAt(getStrategyStr(code)));
  }

// The name of a command kind ("buyStart" ... "sellLimit"); "??" outside 0..17.
string tl_getTRCmdStr(int kind)
  {
   return(TlTextAt(getTRCmdStr(kind)));
  }

// The lower-case name of a command kind ("buystart" ... "selllimit"); "??" outside 0..17.
string tl_getTRCmdStrLower(int kind)
  {
   return(TlTextAt(getTRCmdStrLower(kind)));
  }

// Copies `text` into the slot element `index` points at, cut to the slot at the last whole UTF-8 character and terminated, and sets its length; returns the length, or -1 when the index or its descriptor is not one of this array.
int tl_bridgeSetString(int &array[], int arraySize, int count, int slotInts, int index, string text)
  {
   uchar textChars[];
   TlToChars(text, textChars);
   return(bridgeSetString(array, arraySize, count, slotInts, index, textChars));
  }
//+------------------------------------------------------------------+
