//+------------------------------------------------------------------+
//| TradelibTrendLines.mq5                                           |
//| Trades from the chart's horizontal and trend lines whose          |
//| descriptions carry tradelib's command words, for example          |
//|   "buyStart 5"  "buySL 10"  "buyTP 20, 50%"  "buyProfitSL 5, 30"  |
//| (distances in units of InpFactor points).                         |
//|                                                                  |
//| The trading rules are the library's trader (trTick, trReport);   |
//| this Expert Advisor only carries them out, on a hedging account:  |
//| every order the trader books is a position of its own, found by   |
//| its ticket. On every tick it refreshes its market row, brings its |
//| book to the terminal's positions (trReconcile), reads the chart's |
//| lines into the trend-line table, asks the trader what to do,      |
//| sends every operation the trader asks for as a trade request      |
//| (a market deal to open, a stop and target change, a deal against  |
//| the position to close all or part of it), reports each outcome    |
//| back and prints the trader's texts. Each position's part of the   |
//| trader's state is kept in terminal global variables, so that a    |
//| restart closes no share twice. With InpLinesFile it reads its     |
//| lines from a lines file in the replay's format instead of the     |
//| chart (the strategy tester has no hand-drawn lines).              |
//|                                                                  |
//| No string crosses to tradelib.dll: texts go through the tl_       |
//| wrappers of tradelib.mqh, and the two string arrays the library   |
//| reads are int arrays that the bridge keeps, of the 64-bit sizes.  |
//+------------------------------------------------------------------+
#property copyright "tradelib example"
#property version   "2.00"
#property description "Carries out tradelib's trend-line trader on the chart's lines (hedging accounts)"

#include <tradelib.mqh>

// What a partial take-profit's percent is of, and where a profit stop loss is measured from.
enum PartialBase
  {
   PARTIAL_OF_STARTING_LOTS = 0,       // the starting lots
   PARTIAL_OF_OPEN_LOTS     = 1        // the lots open now
  };
enum ProfitStopFrom
  {
   PROFIT_SL_FROM_LINE  = 0,           // the line
   PROFIT_SL_FROM_PRICE = 1            // the closing price
  };

//--- The trader's settings (TL_TS_*); the defaults are those of trSettingsDefaults.
sinput string InpOrdersGroup       = "--- Orders ---";   // ---
input double InpLots               = 0.1;   // Lots of a new order
input double InpMaxLots            = 0.0;   // Lot cap of a new order (0: the broker's maximum)
input int    InpMaxOrders          = 3;     // Open orders a side at most
input int    InpDefaultSL          = 300;   // Stop loss in points where no line gives one (0: none)
input int    InpDefaultTP          = 0;     // Take profit in points where no line gives one (0: none)
sinput int   InpMagic              = 0;     // Magic number (0 is also the magic of manual orders)
sinput string InpLinesGroup        = "--- Lines ---";    // ---
sinput string InpLinesFile         = "";    // Lines file in the Files folder, read in place of the chart's lines
sinput bool  InpLinesFileCommon    = false; // The lines file is in the Files folder common to all terminals
input int    InpFactor             = 10;    // Points per unit of the distances in line descriptions
input int    InpBreakBars          = 6;     // Bars a break may take
input int    InpPullbackBars       = 6;     // Bars a pullback may take
input int    InpReversalBars       = 12;    // Bars a reversal may take
input int    InpSearchEnd          = -1;    // Oldest bar shift the filters search (-1: no limit)
input PartialBase InpPartialBase   = PARTIAL_OF_STARTING_LOTS; // Partial take-profit share of
input ProfitStopFrom InpProfitSLFrom = PROFIT_SL_FROM_LINE;    // Profit stop loss measured from
input bool   InpTradeReversal      = true;  // Reversal lines open orders
input bool   InpTradeAdd           = true;  // Add lines open further orders
input bool   InpCloseSL            = true;  // Close-stop-loss lines close the side's orders
sinput string InpCoverGroup        = "--- Profit cover ---";  // ---
input int    InpCoverLevels        = 3;     // Profit-cover levels in use (0 to 3)
input int    InpCover1Distance     = 200;   // Cover level 1: points of profit that reach it
input int    InpCover1StopLoss     = 10;    // Cover level 1: stop loss, points past the open price
input int    InpCover1TakeProfit   = 0;     // Cover level 1: take profit, points from the open (0 kept)
input int    InpCover1ClosePercent = 0;     // Cover level 1: percent of the starting lots closed
input int    InpCover2Distance     = 400;   // Cover level 2: points of profit that reach it
input int    InpCover2StopLoss     = 200;   // Cover level 2: stop loss, points past the open price
input int    InpCover2TakeProfit   = 0;     // Cover level 2: take profit, points from the open (0 kept)
input int    InpCover2ClosePercent = 50;    // Cover level 2: percent of the starting lots closed
input int    InpCover3Distance     = 700;   // Cover level 3: points of profit that reach it
input int    InpCover3StopLoss     = 450;   // Cover level 3: stop loss, points past the open price
input int    InpCover3TakeProfit   = 0;     // Cover level 3: take profit, points from the open (0 kept)
input int    InpCover3ClosePercent = 25;    // Cover level 3: percent of the starting lots closed
//--- How this Expert Advisor sends orders and what it prints.
sinput string InpExpertGroup       = "--- Expert ---";   // ---
sinput int   InpSlippage           = 3;     // Deviation from the requested price in points
sinput bool  InpShowDebug          = false; // Print the library's debug texts

#define LIB_VERSION  TL_VERSION // the tradelib version this EA is written for (tradelib.mqh)
#define SYMBOL_INDEX 0          // row of the chart's symbol in g_market
#define ORDER_SET    0          // the EA's one order set
#define TEXT_INTS    1024       // a text buffer of 1024 ints holds 4095 characters
#define INFO_INTS    4096       // the trader's texts of a tick: a line for every action
#define COVER_INPUT_LEVELS 3    // profit-cover levels the inputs above offer
// Rows a tick can ask for: a modify and a close for every order the book
// holds, and an open for each side.
#define ACTION_ROWS  (2 * TL_ORDER_MAX + 2)
// The trader's errors for an outcome that may have been carried out all the
// same (those of MetaTrader 4: common error, no connection, trade timeout),
// and for a change that the position holds already.
#define UNCLEAR_ERROR      2
#define UNCLEAR_CONNECTION 6
#define UNCLEAR_TIMEOUT    128
#define HOLDS_ALREADY      1

//--- The EA owns every array; the library reads and writes them in place.
//--- g_symbols and g_lineStrings hold the addresses of their own text slots:
//--- global, of fixed size and never resized, they never move.
double      g_market[TL_MARKET_ROW];                  // market row of the chart's symbol
double      g_orders[TL_ORDER_SET_CELLS];             // order table: one set of 1001 slots
int         g_symbols[TL_SYMBOLS_INTS_64];            // symbol of the order in each slot
double      g_stats[TL_STATS_CELLS];                  // counters and indexes of the set
double      g_lines[TL_TR_TABLE_DOUBLES];             // trend-line table: 500 records
int         g_lineStrings[TL_TR_STRINGS_INTS_64];     // name and description of each record
int         g_lineCount = 0;                          // records in use
double      g_trSettings[TL_TS_DOUBLES];              // the trader's settings, from the inputs
int         g_trMemory[TL_TRADER_MEMORY_INTS];        // the trader's signals of the bar
double      g_actions[];                              // the trader's action rows, sized in OnInit
TlBarRecord g_bars[];                                 // the chart's bars, oldest first
double      g_buyRows[TL_TR_INFO_CELLS];              // snapshot of the buy side's lines
int         g_buyRowCount = 0;
double      g_sellRows[TL_TR_INFO_CELLS];             // snapshot of the sell side's lines
int         g_sellRowCount = 0;
double      g_riskReward[TL_RR_PARAMS];               // risk/reward figures of the book
int         g_riskRewardCount = 0;
int         g_info[INFO_INTS];                        // texts the library writes
int         g_debug[INFO_INTS];
int         g_text[TEXT_INTS];
datetime    g_lastBar = 0;
double      g_terminal[];                             // the terminal's positions, TL_TERM_CELLS a row
double      g_state[TL_STATE_CELLS];                  // one order's part of the trader's state
ENUM_ORDER_TYPE_FILLING g_filling = ORDER_FILLING_FOK; // the symbol's filling mode for market deals
//--- The terminal keeps the globals when it re-runs OnInit after a change of
//--- timeframe, symbol or inputs: the book then stays as it is.
bool        g_ready = false;                          // OnInit succeeded: OnDeinit may call the DLL
bool        g_booked = false;                         // the book holds this chart's orders
string      g_bookSymbol = "";
ENUM_TIMEFRAMES g_bookPeriod = PERIOD_CURRENT;
bool        g_tradeAllowed = true;                    // as last said in the journal
bool        g_wideTicketSaid = false;                 // a ticket beyond an int was reported
string      g_linesSource = "";                       // the lines file the table holds, "" the chart's lines
int         g_fileRow[TL_TR_RECORDS];                 // the lines file's line number of each record

//+------------------------------------------------------------------+
int OnInit()
  {
   g_ready = false;
   if(!MQLInfoInteger(MQL_DLLS_ALLOWED))
     {
      Print("Allow DLL imports for this Expert Advisor (Tools > Options > Expert Advisors, and its Dependencies tab): it calls tradelib.dll");
      return(INIT_FAILED);
     }
   // The trader books every order with its own lots, stop loss and take
   // profit: only a hedging account keeps the positions of a symbol apart.
   if(AccountInfoInteger(ACCOUNT_MARGIN_MODE) != ACCOUNT_MARGIN_MODE_RETAIL_HEDGING)
     {
      Print("This account nets its positions (one position a symbol, every deal merged into it): the trader keeps ",
            "each order apart with its own lots, stop loss and take profit, which needs a hedging account. ",
            "Run this Expert Advisor on a hedging account");
      return(INIT_FAILED);
     }
   // Version handshake: 0 when the DLL is the version this EA was written for.
   if(tl_libInit(LIB_VERSION) != 0)
     {
      Print("tradelib.dll is version ", TlLibraryVersion(), ", this Expert Advisor expects ", LIB_VERSION,
            ": install the tradelib.dll of the same release in MQL5/Libraries");
      return(INIT_FAILED);
     }
   _TR_init_common();                  // command-word lengths, needed before any parsing
   if(!PrepareSettings())
      return(INIT_PARAMETERS_INCORRECT);
   g_filling = FillingMode();

   // After a change of timeframe or inputs the globals are kept: the book,
   // the line table and their bridged texts stay, and only a new symbol or
   // a first start prepares everything from the start.
   bool keep = g_booked && g_bookSymbol == _Symbol;
   if(!keep && !PrepareArrays())
     {
      Print("The arrays for the library could not be prepared");
      return(INIT_FAILED);
     }
   // Lines from another source (the chart, another file) start the table afresh.
   string source = LinesSource();
   if(keep && source != g_linesSource)
      ClearLines();
   if(source != "" && (!keep || source != g_linesSource) && !ReadLinesFile())
     {
      g_booked = false;                // the next start prepares everything afresh
      return(INIT_FAILED);
     }
   g_linesSource = source;
   RefreshMarket();
   ReconcileBook();                    // what opened, closed or moved while the EA was away
   if(!keep || g_bookPeriod != _Period)
      trMemoryReset(g_trMemory, TL_TRADER_MEMORY_INTS);  // signals come from this chart's next new bar
   SyncLines(true);
   g_lastBar = iTime(_Symbol, _Period, 0);
   g_booked = true;
   g_bookSymbol = _Symbol;
   g_bookPeriod = _Period;
   g_ready = true;
   return(INIT_SUCCEEDED);
  }

// The library's arrays from the start: no order, no line, no signal.
bool PrepareArrays()
  {
   if(!TlSymbolsPrepare(g_symbols) || !TlTrStringsPrepare(g_lineStrings)
      || ArrayResize(g_actions, ACTION_ROWS * TL_ACT_CELLS) != ACTION_ROWS * TL_ACT_CELLS)
      return(false);
   trMemoryReset(g_trMemory, TL_TRADER_MEMORY_INTS);
   ArrayInitialize(g_actions, 0.0);
   ArrayInitialize(g_orders, 0.0);
   ArrayInitialize(g_stats, 0.0);
   initArrays(ORDER_SET, g_stats);     // counts and lots 0, slot indexes -1
   ArrayInitialize(g_lines, 0.0);      // records past g_lineCount stay all zero
   g_lineCount = 0;
   ArrayInitialize(g_buyRows, 0.0);
   ArrayInitialize(g_sellRows, 0.0);
   ArrayInitialize(g_riskReward, 0.0);
   g_buyRowCount = 0;
   g_sellRowCount = 0;
   g_riskRewardCount = 0;
   return(true);
  }

// The filling mode a market deal of the chart's symbol is sent with: the
// first the symbol allows of fill or kill and immediate or cancel (flags of
// SYMBOL_FILLING_MODE), else return.
ENUM_ORDER_TYPE_FILLING FillingMode()
  {
   long modes = SymbolInfoInteger(_Symbol, SYMBOL_FILLING_MODE);
   if((modes & SYMBOL_FILLING_FOK) != 0)
      return(ORDER_FILLING_FOK);
   if((modes & SYMBOL_FILLING_IOC) != 0)
      return(ORDER_FILLING_IOC);
   return(ORDER_FILLING_RETURN);
  }

//+------------------------------------------------------------------+
void OnDeinit(const int reason)
  {
   // After a failed OnInit (reason REASON_INITFAILED among others) the DLL
   // may be missing, refused or of another release: it is not called.
   if(!g_ready)
      return;
   g_ready = false;
   // The library keeps nothing of this EA: a one-line summary of the book is all there is to say.
   _printArrays(ORDER_SET, g_stats, g_symbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 1);
   PrintText(g_text);
  }

//+------------------------------------------------------------------+
void OnTick()
  {
   if(!g_ready)
      return;
   RefreshMarket();
   ReconcileBook();
   datetime barTime = iTime(_Symbol, _Period, 0);
   bool newBar = (barTime != g_lastBar);
   g_lastBar = barTime;
   SyncLines(newBar);
   ShowLinesIfChanged(TL_OP_BUY, g_buyRows, g_buyRowCount);
   ShowLinesIfChanged(TL_OP_SELL, g_sellRows, g_sellRowCount);
   // Line prices exist for 72 shifts, so more bars would not be read.
   int barCount = TlCopyBars(g_bars, TL_TR_PRICE_SHIFTS);
   if(!TradeAllowed())
      return;
   // A done outcome can let another action through on the same tick (a
   // closed side may enter again): then the trader decides once more.
   if(TradePass(barCount, newBar))
     {
      RefreshMarket();                 // the trade requests took time
      TradePass(barCount, false);
     }
   // The book and its risk/reward, printed whenever a figure changes.
   if(getOrderInfoParams(ORDER_SET, g_stats, g_orders, TL_OP_ALL, g_riskReward, g_riskRewardCount) == 1)
      PrintBook();
  }

// Whether trade requests may be sent now (Algo Trading on in the terminal
// and allowed for this Expert Advisor; the strategy tester always trades);
// said in the journal when it changes.
bool TradeAllowed()
  {
   bool allowed = MQLInfoInteger(MQL_TESTER) != 0
                  || (TerminalInfoInteger(TERMINAL_TRADE_ALLOWED) != 0 && MQLInfoInteger(MQL_TRADE_ALLOWED) != 0);
   if(allowed != g_tradeAllowed)
     {
      if(allowed)
         Print("Trading is allowed again: the trader's actions are carried out");
      else
         Print("Trading is not allowed (Algo Trading is off, or Allow Algo Trading is not ticked for this Expert Advisor): no request is sent");
      g_tradeAllowed = allowed;
     }
   return(allowed);
  }

//+------------------------------------------------------------------+
//| The trader's settings: its defaults, then the inputs, checked.    |
//+------------------------------------------------------------------+
bool PrepareSettings()
  {
   if(trSettingsDefaults(g_trSettings, TL_TS_DOUBLES) != TL_TS_DOUBLES)
      return(false);
   g_trSettings[TL_TS_LOTS]           = InpLots;
   g_trSettings[TL_TS_MAX_LOTS]       = InpMaxLots;
   g_trSettings[TL_TS_FACTOR]         = InpFactor;
   g_trSettings[TL_TS_BREAK_BARS]     = InpBreakBars;
   g_trSettings[TL_TS_PULLBACK_BARS]  = InpPullbackBars;
   g_trSettings[TL_TS_REVERSAL_BARS]  = InpReversalBars;
   g_trSettings[TL_TS_SEARCH_END]     = InpSearchEnd;
   g_trSettings[TL_TS_DEFAULT_SL]     = InpDefaultSL;
   g_trSettings[TL_TS_DEFAULT_TP]     = InpDefaultTP;
   g_trSettings[TL_TS_PARTIAL_BASE]   = InpPartialBase;
   g_trSettings[TL_TS_PROFIT_SL_FROM] = InpProfitSLFrom;
   g_trSettings[TL_TS_MAX_ORDERS]     = InpMaxOrders;
   g_trSettings[TL_TS_TRADE_REVERSAL] = InpTradeReversal ? 1 : 0;
   g_trSettings[TL_TS_TRADE_ADD]      = InpTradeAdd ? 1 : 0;
   g_trSettings[TL_TS_CLOSE_SL]       = InpCloseSL ? 1 : 0;
   g_trSettings[TL_TS_MAGIC]          = InpMagic;
   g_trSettings[TL_TS_COVER_LEVELS]   = InpCoverLevels;
   SetCoverLevel(0, InpCover1Distance, InpCover1StopLoss, InpCover1TakeProfit, InpCover1ClosePercent);
   SetCoverLevel(1, InpCover2Distance, InpCover2StopLoss, InpCover2TakeProfit, InpCover2ClosePercent);
   SetCoverLevel(2, InpCover3Distance, InpCover3StopLoss, InpCover3TakeProfit, InpCover3ClosePercent);
   if(InpCoverLevels > COVER_INPUT_LEVELS)
     {
      Print("InpCoverLevels is ", InpCoverLevels, ": this Expert Advisor has inputs for ",
            COVER_INPUT_LEVELS, " profit-cover levels");
      return(false);
     }
   // The trader's own check, the one every caller of it passes: the first refusal is printed.
   if(trCheckSettings(g_trSettings, g_text, TEXT_INTS) == 1)
      return(true);
   PrintText(g_text);
   return(false);
  }

// Level `level` (0 the first) of the profit-cover plan.
void SetCoverLevel(int level, int distance, int stopLoss, int takeProfit, int closePercent)
  {
   int cell = TL_TS_COVER + TL_COVER_LEVEL * level;
   g_trSettings[cell + TL_COVER_DISTANCE]      = distance;
   g_trSettings[cell + TL_COVER_SL_SIZE]       = stopLoss;
   g_trSettings[cell + TL_COVER_TP_SIZE]       = takeProfit;
   g_trSettings[cell + TL_COVER_CLOSE_PERCENT] = closePercent;
  }

//+------------------------------------------------------------------+
//| The symbol's quote and conditions, as the library reads them.     |
//+------------------------------------------------------------------+
void RefreshMarket()
  {
   int row = SYMBOL_INDEX * TL_MARKET_ROW;
   g_market[row + TL_MARKET_ASK]       = SymbolInfoDouble(_Symbol, SYMBOL_ASK);
   g_market[row + TL_MARKET_BID]       = SymbolInfoDouble(_Symbol, SYMBOL_BID);
   g_market[row + TL_MARKET_POINT]     = _Point;
   g_market[row + TL_MARKET_DIGITS]    = _Digits;
   g_market[row + TL_MARKET_STOPLEVEL] = (double)SymbolInfoInteger(_Symbol, SYMBOL_TRADE_STOPS_LEVEL);
   g_market[row + TL_MARKET_MINLOT]    = SymbolInfoDouble(_Symbol, SYMBOL_VOLUME_MIN);
   g_market[row + TL_MARKET_MAXLOT]    = SymbolInfoDouble(_Symbol, SYMBOL_VOLUME_MAX);
   g_market[row + TL_MARKET_LOTSTEP]   = SymbolInfoDouble(_Symbol, SYMBOL_VOLUME_STEP);
  }

// The table's lines: the chart's, or those of the lines file.
void SyncLines(bool newBar)
  {
   if(g_linesSource == "")
      SyncChartLines(newBar);
   else if(newBar)
     {
      for(int r = 0; r < g_lineCount; r++)
         StoreLinePrices(r);
     }
  }

//+------------------------------------------------------------------+
//| Keeps the trend-line table in step with the chart: a new line     |
//| gets a record, a moved line new anchors, a changed description    |
//| is parsed again, a deleted line leaves the table. The prices per  |
//| bar shift are written on a new bar (shift 0 moves on) and for     |
//| every line that moved.                                            |
//+------------------------------------------------------------------+
void SyncChartLines(bool newBar)
  {
   string names[TL_TR_RECORDS];        // the records' names, read once a tick
   int    seen[TL_TR_RECORDS];
   ArrayInitialize(seen, 0);
   for(int k = 0; k < g_lineCount; k++)
      names[k] = TlTrStringsName(g_lineStrings, k);

   // The main window's objects only: lines of indicator windows are not read.
   for(int i = ObjectsTotal(0, 0, -1) - 1; i >= 0; i--)
     {
      string name = ObjectName(0, i, 0, -1);
      long objectType = ObjectGetInteger(0, name, OBJPROP_TYPE);
      if(objectType != OBJ_HLINE && objectType != OBJ_TREND)
         continue;
      int type = (objectType == OBJ_HLINE) ? TL_TR_TYPE_HLINE : TL_TR_TYPE_TREND;
      int record = FindLine(names, name);
      bool fresh = (record < 0);
      if(fresh)
        {
         // A new line: an empty record at the end of the table.
         record = g_lineCount;
         if(_TR_insertEmpty(g_lineStrings, g_lines, g_lineCount, record) != 1)
            continue;                  // the table is full
         g_lineCount++;
         names[record] = name;
        }
      seen[record] = 1;

      // A horizontal line has a price and no time; a trend line two anchors.
      double time1 = 0, time2 = 0, price2 = 0;
      double price1 = ObjectGetDouble(0, name, OBJPROP_PRICE, 0);
      if(type == TL_TR_TYPE_TREND)
        {
         time1  = (double)ObjectGetInteger(0, name, OBJPROP_TIME, 0);
         time2  = (double)ObjectGetInteger(0, name, OBJPROP_TIME, 1);
         price2 = ObjectGetDouble(0, name, OBJPROP_PRICE, 1);
        }
      bool moved = (isTREqual(g_lines, record, type, time1, price1, time2, price2) == 0);
      if(moved)
         setTRProperties(g_lines, record, type, time1, price1, time2, price2);
      if(moved || newBar)
         StoreLinePrices(record);

      string description = ObjectGetString(0, name, OBJPROP_TEXT);
      if(fresh || TlTrStringsDescription(g_lineStrings, record) != description)
        {
         // The texts go to the element pair of the record: 2r the name, 2r + 1 the description.
         if(!TlTrStringsSet(g_lineStrings, record, name, description))
            Print(name, ": the name or description is longer than a text slot and was cut");
         // Every command word of the description, with its distances, into the record.
         _TR_parseParams(g_lineStrings, g_lines, g_debug, INFO_INTS, InpFactor, record, g_text, TEXT_INTS,
                         TL_TR_ALL_KINDS, 0);
        }
     }
   // Lines no longer on the chart, from the top: a removal moves the records above it down.
   for(int r = g_lineCount - 1; r >= 0; r--)
     {
      if(seen[r] == 0 && _TR_removeAt(g_lineStrings, g_lines, g_lineCount, r) == 1)
        {
         g_lineCount--;
         trLineRemoved(g_trMemory, r);   // the trader's signals go on naming the same lines
        }
     }
  }

// The record of the chart object `name` among the first g_lineCount names, -1 when it has none.
int FindLine(const string &names[], string name)
  {
   for(int r = 0; r < g_lineCount; r++)
     {
      if(names[r] == name)
         return(r);
     }
   return(-1);
  }

// A line's price at every bar shift its record holds, from the type and
// anchors the record keeps: a horizontal line has one price, a trend line is
// straight across the chart's bar positions through its anchors, as the
// chart draws it (a weekend takes no room), and goes on past them.
void StoreLinePrices(int record)
  {
   int    cell   = record * TL_TR_RECORD;
   double price1 = g_lines[cell + TL_TR_PRICE1];
   double price2 = g_lines[cell + TL_TR_PRICE2];
   if(g_lines[cell + TL_TR_TYPE] == TL_TR_TYPE_HLINE)
     {
      setTRPrice(g_lines, record, 0, price1);
      return;
     }
   int    last = Bars(_Symbol, _Period) - 1;    // the position of the bar forming, counted from the oldest
   double from = ChartPosition((datetime)g_lines[cell + TL_TR_TIME1], last);
   double to   = ChartPosition((datetime)g_lines[cell + TL_TR_TIME2], last);
   for(int shift = 0; shift < TL_TR_PRICE_SHIFTS; shift++)
     {
      double at = last - MathMin(shift, last);  // past the oldest bar, at the oldest bar
      double price = price1;
      if(from != to)
         price = price1 + (price2 - price1) * (at - from) / (to - from);
      setTRPrice(g_lines, record, shift, price);
     }
  }

// Where `time` stands on the chart of bars 0 to `last` (counted from the
// oldest): at the bar that opens at or before it; before the oldest bar or
// past the one forming, whole periods of the chart's timeframe on.
double ChartPosition(datetime time, int last)
  {
   double   period = PeriodSeconds(_Period);
   datetime oldest = iTime(_Symbol, _Period, last);
   datetime newest = iTime(_Symbol, _Period, 0);
   if(time < oldest)
      return(MathFloor((time - oldest) / period));
   if(time >= newest)
      return(last + MathFloor((time - newest) / period));
   int low = 1, high = last;           // the shift of the newest bar at or before `time` lies in low..high
   while(low < high)
     {
      int middle = (low + high) / 2;
      if(iTime(_Symbol, _Period, middle) <= time)
         high = middle;
      else
         low = middle + 1;
     }
   return(last - low);
  }

//+------------------------------------------------------------------+
//| Lines from a lines file, in the replay's format: one line a row,  |
//|   NAME hline PRICE DESCRIPTION                                    |
//|   NAME trend DATE TIME PRICE DATE TIME PRICE DESCRIPTION          |
//| (DATE YYYY.MM.DD, TIME HH:MM), blank rows and '#' comments. The   |
//| table then holds the file's lines in its order, and their prices  |
//| at each bar shift are those the chart would give them.            |
//+------------------------------------------------------------------+
// The lines file the inputs name, "" for the chart's lines.
string LinesSource()
  {
   if(InpLinesFile == "")
      return("");
   return((InpLinesFileCommon ? "common:" : "") + InpLinesFile);
  }

// An empty table: no line, and no signal of a line.
void ClearLines()
  {
   for(int r = g_lineCount - 1; r >= 0; r--)
     {
      if(_TR_removeAt(g_lineStrings, g_lines, g_lineCount, r) == 1)
         g_lineCount--;
     }
   trMemoryReset(g_trMemory, TL_TRADER_MEMORY_INTS);
  }

// Reads every line of the lines file into the table; on the first fault
// prints the file, the line and what is wrong, and leaves the table empty.
bool ReadLinesFile()
  {
   ClearLines();
   string file = InpLinesFile;
   ResetLastError();
   int handle = FileOpen(file, FILE_READ | FILE_BIN | (InpLinesFileCommon ? FILE_COMMON : 0));
   if(handle == INVALID_HANDLE)
     {
      Print(file, ": the lines file cannot be opened (error ", GetLastError(), "): it belongs in the ",
            InpLinesFileCommon ? "common Files folder of all terminals" : "MQL5\\Files folder of the data folder (the strategy tester's agents read the common one)");
      return(false);
     }
   // Read whole and split here, so that rows may end in CR LF or in LF alone.
   uchar bytes[];
   int size = (int)FileSize(handle);
   int read = 0;
   if(size > 0 && ArrayResize(bytes, size) == size)
      read = (int)FileReadArray(handle, bytes, 0, size);
   FileClose(handle);
   if(read != size)
     {
      Print(file, ": the lines file could not be read (error ", GetLastError(), ")");
      return(false);
     }
   string rows[];
   int count = StringSplit(CharArrayToString(bytes, 0, size), '\n', rows);
   int number = 1;                     // a zero byte ends the text: its row is refused
   for(int i = 0; i < size; i++)
     {
      if(bytes[i] == 0)
         return(LinesFault(number, "row", "a zero byte is not printable ASCII"));
      if(bytes[i] == '\n')
         number++;
     }
   for(int k = 0; k < count; k++)
     {
      if(!ReadLineRow(k + 1, rows[k]))
        {
         ClearLines();
         return(false);
        }
     }
   if(g_lineCount == 0)
      return(LinesFault(0, "", "the file holds no line (expected rows NAME hline PRICE DESCRIPTION or NAME trend DATE TIME PRICE DATE TIME PRICE DESCRIPTION)"));
   for(int r = 0; r < g_lineCount; r++)
      StoreLinePrices(r);
   Print(file, ": ", g_lineCount, g_lineCount == 1 ? " line" : " lines", " read in place of the chart's lines");
   return(true);
  }

// Prints a fault of the lines file as FILE:LINE: FIELD: MESSAGE; false.
bool LinesFault(int number, string field, string message)
  {
   string place = InpLinesFile;
   if(number > 0)
      place = place + ":" + IntegerToString(number);
   if(field != "")
      place = place + ": " + field;
   Print(place, ": ", message);
   return(false);
  }

// One row of the lines file into a new record at the table's end; true for
// a blank row or a comment too.
bool ReadLineRow(int number, string row)
  {
   int length = StringLen(row);
   if(length > 0 && StringGetCharacter(row, length - 1) == '\r')
     {
      length--;
      row = StringSubstr(row, 0, length);
     }
   int at = 0;
   string name = NextField(row, at);
   if(name == "" || StringGetCharacter(name, 0) == '#')
      return(true);
   for(int i = 0; i < length; i++)
     {
      ushort c = StringGetCharacter(row, i);
      if(c != '\t' && (c < 0x20 || c >= 0x7F))
         return(LinesFault(number, "row", "column " + IntegerToString(i + 1) + " is not printable ASCII"));
     }
   for(int r = 0; r < g_lineCount; r++)
     {
      if(TlTrStringsName(g_lineStrings, r) == name)
         return(LinesFault(number, "name", "\"" + name + "\" is used already on line " + IntegerToString(g_fileRow[r])));
     }
   if(g_lineCount == TL_TR_RECORDS)
      return(LinesFault(number, "row", "more than " + IntegerToString(TL_TR_RECORDS) + " lines (the trend-line table holds "
                        + IntegerToString(TL_TR_RECORDS) + ")"));
   string type = NextField(row, at);
   datetime time1 = 0, time2 = 0;
   double price1 = 0, price2 = 0;
   int kind = TL_TR_TYPE_EMPTY;
   if(type == "hline")
     {
      kind = TL_TR_TYPE_HLINE;
      if(!ReadPrice(number, "price", NextField(row, at), price1))
         return(false);
     }
   else if(type == "trend")
     {
      kind = TL_TR_TYPE_TREND;
      if(!ReadTime(number, "time1", row, at, time1) || !ReadPrice(number, "price1", NextField(row, at), price1)
         || !ReadTime(number, "time2", row, at, time2) || !ReadPrice(number, "price2", NextField(row, at), price2))
         return(false);
      if(time1 == time2)
         return(LinesFault(number, "time2", "the two anchors lie at the same time"));
     }
   else if(type == "")
      return(LinesFault(number, "type", "missing (expected hline or trend after the name)"));
   else
      return(LinesFault(number, "type", "unknown line type \"" + type + "\" (expected hline or trend)"));
   string description = TrimBlanks(StringSubstr(row, at));

   int record = g_lineCount;
   if(_TR_insertEmpty(g_lineStrings, g_lines, g_lineCount, record) != 1)
      return(LinesFault(number, "row", "the trend-line table refused the line"));
   g_lineCount++;
   g_fileRow[record] = number;
   setTRProperties(g_lines, record, kind, (double)time1, price1, (double)time2, price2);
   if(!TlTrStringsSet(g_lineStrings, record, name, description))
      return(LinesFault(number, "description", "the name or description is longer than a text slot"));
   if(_TR_parseParams(g_lineStrings, g_lines, g_debug, INFO_INTS, InpFactor, record, g_text, TEXT_INTS,
                      TL_TR_ALL_KINDS, 0) != 1)
      return(LinesFault(number, "description", "holds no command word (buyStart, sellSL, buyTP, ...)"));
   return(true);
  }

// The field of `row` from `at` on, up to the next blank or tab; `at` moves past it.
string NextField(string row, int &at)
  {
   int length = StringLen(row);
   while(at < length && IsBlank(StringGetCharacter(row, at)))
      at++;
   int start = at;
   while(at < length && !IsBlank(StringGetCharacter(row, at)))
      at++;
   return(StringSubstr(row, start, at - start));
  }

bool IsBlank(ushort c)
  {
   return(c == ' ' || c == '\t');
  }

string TrimBlanks(string text)
  {
   int start = 0;
   int end = StringLen(text);
   while(start < end && IsBlank(StringGetCharacter(text, start)))
      start++;
   while(end > start && IsBlank(StringGetCharacter(text, end - 1)))
      end--;
   return(StringSubstr(text, start, end - start));
  }

// A price: digits with a decimal point, above 0 (an exponent is allowed, as the replay allows it).
bool ReadPrice(int number, string field, string text, double &price)
  {
   if(text == "")
      return(LinesFault(number, field, "missing"));
   if(!IsDecimal(text))
      return(LinesFault(number, field, "not a number: \"" + text + "\""));
   price = StringToDouble(text);
   if(price <= 0)
      return(LinesFault(number, field, "a price must be above 0, not \"" + text + "\""));
   return(true);
  }

// [-] digits [. digits] [e [-] digits], at least one digit before the exponent.
bool IsDecimal(string text)
  {
   int length = StringLen(text);
   int at = 0;
   if(at < length && StringGetCharacter(text, at) == '-')
      at++;
   int digits = CountDigits(text, at);
   if(at < length && StringGetCharacter(text, at) == '.')
     {
      at++;
      digits += CountDigits(text, at);
     }
   if(digits == 0)
      return(false);
   if(at < length && (StringGetCharacter(text, at) == 'e' || StringGetCharacter(text, at) == 'E'))
     {
      at++;
      if(at < length && StringGetCharacter(text, at) == '-')
         at++;
      if(CountDigits(text, at) == 0)
         return(false);
     }
   return(at == length);
  }

// The digits of `text` from `at` on; `at` moves past them.
int CountDigits(string text, int &at)
  {
   int start = at;
   while(at < StringLen(text) && StringGetCharacter(text, at) >= '0' && StringGetCharacter(text, at) <= '9')
      at++;
   return(at - start);
  }

// An anchor: a date YYYY.MM.DD from 1970 to 2037 and a time HH:MM, two fields.
bool ReadTime(int number, string field, string row, int &at, datetime &time)
  {
   string date = NextField(row, at);
   if(date == "")
      return(LinesFault(number, field, "missing (expected YYYY.MM.DD HH:MM)"));
   int year = (int)StringToInteger(StringSubstr(date, 0, 4));
   if(!HasShape(date, "dddd.dd.dd") || year < 1970 || year > 2037
      || TimeToString(StringToTime(date), TIME_DATE) != date)
      return(LinesFault(number, field, "expected a date YYYY.MM.DD from 1970 to 2037, found \"" + date + "\""));
   string clock = NextField(row, at);
   time = StringToTime(date + " " + clock);
   if(!HasShape(clock, "dd:dd") || TimeToString(time, TIME_DATE | TIME_MINUTES) != date + " " + clock)
      return(LinesFault(number, field, "expected a time HH:MM after the date, found \"" + clock + "\""));
   return(true);
  }

// Whether `text` has the shape `shape`, where d stands for a digit.
bool HasShape(string text, string shape)
  {
   if(StringLen(text) != StringLen(shape))
      return(false);
   for(int i = 0; i < StringLen(shape); i++)
     {
      ushort c = StringGetCharacter(text, i);
      ushort s = StringGetCharacter(shape, i);
      if(s == 'd' ? (c < '0' || c > '9') : c != s)
         return(false);
     }
   return(true);
  }

// What the lines will do for the side, printed when a line, command or level changed.
void ShowLinesIfChanged(int cmd, double &rows[], int &rowCount)
  {
   if(_TR_getTrendlineInfoParams(SYMBOL_INDEX, g_market, g_lines, g_lineCount, cmd, rows, rowCount) != 1)
      return;
   resetIntBuffer(g_text);
   _TR_getTrendLineInfo(SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount, g_text, TEXT_INTS, cmd);
   PrintText(g_text);
  }

//+------------------------------------------------------------------+
//| The trader decides, this Expert Advisor carries out               |
//+------------------------------------------------------------------+
// Asks the trader for the actions of this tick and carries them out in
// their order; true when any outcome was done.
bool TradePass(int barCount, bool newBar)
  {
   int rows = trTick(g_bars, barCount, newBar ? 1 : 0, SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount,
                     ORDER_SET, g_stats, g_orders, g_trSettings, g_trMemory, g_actions, ACTION_ROWS,
                     g_info, INFO_INTS, g_debug, INFO_INTS);
   PrintText(g_info);                  // for the user: the actions, and a break beyond a line's limit
   if(rows < 0 || InpShowDebug)
      PrintText(g_debug);              // the filters' reasons; a refusal (-1) says what is wrong
   bool anyDone = false;
   for(int row = 0; row < rows; row++)
     {
      if(CarryOut(row) >= TL_REPORT_DONE)
         anyDone = true;
     }
   return(anyDone);
  }

// Sends the trade request of action row `row` and reports its outcome to
// the trader, which books it; returns trReport's result. An open is a
// market deal, a modify a change of the position's stop loss and take
// profit, a close or partial close a deal against the position (which keeps
// its ticket for the rest). A failed request changes nothing: the trader
// asks for it again on a later tick while its reason holds, so a requote or
// a price change is not retried here.
int CarryOut(int row)
  {
   int    at     = row * TL_ACT_CELLS;
   int    kind   = (int)g_actions[at + TL_ACT_KIND];
   int    cmd    = (int)g_actions[at + TL_ACT_CMD];
   int    ticket = (int)g_actions[at + TL_ACT_TICKET];
   double lots   = g_actions[at + TL_ACT_LOTS];
   double sl     = g_actions[at + TL_ACT_SL];
   double tp     = g_actions[at + TL_ACT_TP];
   int    record = (int)g_actions[at + TL_ACT_RECORD];

   // At the quote of this moment: earlier requests of the tick took time.
   double ask = SymbolInfoDouble(_Symbol, SYMBOL_ASK);
   double bid = SymbolInfoDouble(_Symbol, SYMBOL_BID);
   MqlTradeRequest request = {};
   MqlTradeResult  result = {};
   request.symbol = _Symbol;
   request.magic = (ulong)InpMagic;
   request.deviation = (ulong)InpSlippage;
   request.type_filling = g_filling;
   if(kind == TL_ACTION_OPEN)
     {
      request.action = TRADE_ACTION_DEAL;
      request.type = (cmd == TL_OP_BUY) ? ORDER_TYPE_BUY : ORDER_TYPE_SELL;
      request.volume = lots;
      request.price = (cmd == TL_OP_BUY) ? ask : bid;
      request.sl = sl;
      request.tp = tp;
      request.comment = TlTrStringsName(g_lineStrings, record);
     }
   else if(kind == TL_ACTION_MODIFY)
     {
      request.action = TRADE_ACTION_SLTP;
      request.position = (ulong)ticket;
      request.sl = sl;
      request.tp = tp;
     }
   else
     {
      // TL_ACTION_CLOSE and TL_ACTION_CLOSE_PART: the opposite deal of the
      // row's lots, at the position's closing price (Bid for a buy).
      request.action = TRADE_ACTION_DEAL;
      request.position = (ulong)ticket;
      request.type = (cmd == TL_OP_BUY) ? ORDER_TYPE_SELL : ORDER_TYPE_BUY;
      request.volume = lots;
      request.price = (cmd == TL_OP_BUY) ? bid : ask;
     }
   ResetLastError();
   bool sent = OrderSend(request, result);
   int error = TraderError(result.retcode);

   int      newTicket = 0;             // an open's ticket; a partial close keeps the position's own
   double   filledPrice = 0;           // 0: the trader takes the row's price and lots
   double   filledLots = 0;
   datetime time = TimeCurrent();
   if(error == 0 && kind == TL_ACTION_OPEN)
     {
      // A hedging account gives the position the ticket of the order that opened it.
      if(result.order > (ulong)INT_MAX)
        {
         Print("#", result.order, ": a position ticket beyond ", INT_MAX, ", which the trader's book cannot hold; ",
               "it is left to you");
         error = UNCLEAR_ERROR;
        }
      else if(PositionSelectByTicket(result.order))
        {
         newTicket = (int)result.order;
         filledPrice = PositionGetDouble(POSITION_PRICE_OPEN);
         filledLots = PositionGetDouble(POSITION_VOLUME);
         time = (datetime)PositionGetInteger(POSITION_TIME);
        }
      else
         error = UNCLEAR_ERROR;        // done, but no position to see yet: the reconciliation books it
     }
   else if(error == 0)
     {
      filledPrice = result.price;      // 0 for a modify, which the trader does not read
      if(kind == TL_ACTION_CLOSE_PART)
         filledLots = result.volume;
     }
   bool done = (error == 0);

   int outcome = trReport(ORDER_SET, g_stats, g_symbols, g_orders, g_lineStrings, g_lines, g_trSettings, g_trMemory,
                          g_actions, ACTION_ROWS, row, done ? 1 : 0, newTicket, filledPrice, filledLots, (int)time,
                          error, g_text, TEXT_INTS, g_info, INFO_INTS);
   PrintText(g_info);
   if(!done)
      Print("return code ", result.retcode, ": ", RetcodeText(result.retcode),
            sent ? "" : ", the request was not sent (error " + IntegerToString(GetLastError()) + ")",
            result.comment == "" ? "" : " (" + result.comment + ")");
   // The server may have carried it out all the same: the terminal's
   // positions tell at once, before the pass goes on.
   if(error == UNCLEAR_ERROR || error == UNCLEAR_CONNECTION || error == UNCLEAR_TIMEOUT)
      ReconcileBook();
   if(outcome >= TL_REPORT_DONE && newTicket > 0)
      StoreSymbol(newTicket);
   if(outcome >= TL_REPORT_DONE)
      SaveStates();
   if(outcome == TL_REPORT_DONE_TEXT)
      StoreDescription(record);
   return(outcome);
  }

// The trader's error for a trade server's return code: 0 when the request
// was carried out (in full or in part: the trader books what was filled),
// 1 when a change of stops finds them in place already, the codes of an
// unclear outcome of MetaTrader 4 where the request may have been carried
// out all the same (no answer, a processing error, no connection, a timeout,
// an order placed but not yet filled), and the return code itself otherwise.
int TraderError(uint retcode)
  {
   switch(retcode)
     {
      case TRADE_RETCODE_DONE:
      case TRADE_RETCODE_DONE_PARTIAL:
         return(0);
      case TRADE_RETCODE_NO_CHANGES:
         return(HOLDS_ALREADY);
      case 0:                          // no answer of the trade server
      case TRADE_RETCODE_ERROR:
      case TRADE_RETCODE_PLACED:
         return(UNCLEAR_ERROR);
      case TRADE_RETCODE_CONNECTION:
         return(UNCLEAR_CONNECTION);
      case TRADE_RETCODE_TIMEOUT:
         return(UNCLEAR_TIMEOUT);
     }
   return((int)retcode);
  }

// The trader booked the order under `ticket`; its symbol goes to the slot it went to.
void StoreSymbol(int ticket)
  {
   int slot = indexOfTck(ORDER_SET, g_stats, g_orders, ticket, 0, 1);
   if(slot >= 0 && !TlSymbolsSet(g_symbols, slot, _Symbol))
      Print("#", ticket, ": the symbol ", _Symbol, " is longer than a symbol slot and was cut");
  }

// The trader cut a command that did its work out of the line's description:
// the new description (in g_text) goes on the chart and into the strings.
void StoreDescription(int record)
  {
   string rest = tl_intBufferToString(g_text);
   string name = TlTrStringsName(g_lineStrings, record);
   if(g_linesSource == "" && !ObjectSetString(0, name, OBJPROP_TEXT, rest))
      Print(name, ": the description could not be changed on the chart, error ", GetLastError());
   TlTrStringsSet(g_lineStrings, record, name, rest);
  }

// What a trade server return code means (MqlTradeResult.retcode); the names
// are those of ENUM_TRADE_RETURN_CODES.
string RetcodeText(uint retcode)
  {
   switch(retcode)
     {
      case 0:                                 return("no answer");
      case TRADE_RETCODE_REQUOTE:             return("requote");
      case TRADE_RETCODE_REJECT:              return("request rejected");
      case TRADE_RETCODE_CANCEL:              return("request canceled by the trader");
      case TRADE_RETCODE_PLACED:              return("order placed, not yet filled");
      case TRADE_RETCODE_DONE:                return("request completed");
      case TRADE_RETCODE_DONE_PARTIAL:        return("only part of the request was completed");
      case TRADE_RETCODE_ERROR:               return("request processing error");
      case TRADE_RETCODE_TIMEOUT:             return("request canceled by timeout");
      case TRADE_RETCODE_INVALID:             return("invalid request");
      case TRADE_RETCODE_INVALID_VOLUME:      return("invalid volume");
      case TRADE_RETCODE_INVALID_PRICE:       return("invalid price");
      case TRADE_RETCODE_INVALID_STOPS:       return("invalid stops");
      case TRADE_RETCODE_TRADE_DISABLED:      return("trade is disabled");
      case TRADE_RETCODE_MARKET_CLOSED:       return("market is closed");
      case TRADE_RETCODE_NO_MONEY:            return("not enough money");
      case TRADE_RETCODE_PRICE_CHANGED:       return("prices changed");
      case TRADE_RETCODE_PRICE_OFF:           return("no quotes to process the request");
      case TRADE_RETCODE_TOO_MANY_REQUESTS:   return("too frequent requests");
      case TRADE_RETCODE_NO_CHANGES:          return("no changes in the request");
      case TRADE_RETCODE_SERVER_DISABLES_AT:  return("autotrading disabled by the server");
      case TRADE_RETCODE_CLIENT_DISABLES_AT:  return("autotrading disabled by the terminal");
      case TRADE_RETCODE_LOCKED:              return("request locked for processing");
      case TRADE_RETCODE_FROZEN:              return("order or position frozen");
      case TRADE_RETCODE_INVALID_FILL:        return("invalid order filling type");
      case TRADE_RETCODE_CONNECTION:          return("no connection with the trade server");
      case TRADE_RETCODE_LIMIT_VOLUME:        return("the volume of orders and positions has reached the limit");
     }
   return("see the MQL5 reference, Trade Server Return Codes");
  }

//+------------------------------------------------------------------+
//| The order book                                                    |
//+------------------------------------------------------------------+
// Brings the book to the terminal's positions of this symbol and magic
// number: positions opened or closed while the EA was away or by hand, a
// partial close by hand (the position keeps its ticket, with fewer lots),
// stops moved by hand, and an open whose outcome was unclear. While the
// terminal is not connected its position list may be incomplete: the book
// waits.
void ReconcileBook()
  {
   if(!MQLInfoInteger(MQL_TESTER) && !TerminalInfoInteger(TERMINAL_CONNECTED))
      return;
   int total = PositionsTotal();
   if(ArrayResize(g_terminal, (total + 1) * TL_TERM_CELLS) < 0)
      return;
   int rows = 0;
   for(int i = 0; i < total; i++)
     {
      ulong ticket = PositionGetTicket(i);   // selects the position
      if(ticket == 0)
         return;                       // the list changed under us: next tick
      // Only the trader's own are its business: other magic numbers are not passed on.
      if(PositionGetString(POSITION_SYMBOL) != _Symbol || PositionGetInteger(POSITION_MAGIC) != InpMagic)
         continue;
      if(ticket > (ulong)INT_MAX)
        {
         if(!g_wideTicketSaid)
            Print("#", ticket, ": a position ticket beyond ", INT_MAX, ", which the trader's book cannot hold; it is left to you");
         g_wideTicketSaid = true;
         continue;
        }
      int at = rows * TL_TERM_CELLS;
      g_terminal[at + TL_TERM_TICKET]    = (double)ticket;
      g_terminal[at + TL_TERM_CMD]       = (PositionGetInteger(POSITION_TYPE) == POSITION_TYPE_BUY) ? TL_OP_BUY : TL_OP_SELL;
      g_terminal[at + TL_TERM_LOTS]      = PositionGetDouble(POSITION_VOLUME);
      g_terminal[at + TL_TERM_OPEN]      = PositionGetDouble(POSITION_PRICE_OPEN);
      g_terminal[at + TL_TERM_SL]        = PositionGetDouble(POSITION_SL);
      g_terminal[at + TL_TERM_TP]        = PositionGetDouble(POSITION_TP);
      g_terminal[at + TL_TERM_OPEN_TIME] = (double)PositionGetInteger(POSITION_TIME);
      g_terminal[at + TL_TERM_MAGIC]     = (double)PositionGetInteger(POSITION_MAGIC);
      g_terminal[at + TL_TERM_FROM]      = 0;   // a partial close keeps the position's ticket
      rows++;
     }
   int changes = trReconcile(ORDER_SET, g_stats, g_symbols, g_orders, g_trSettings, g_trMemory, g_terminal, rows,
                             g_info, INFO_INTS);
   PrintText(g_info);
   if(changes <= 0)
      return;
   RestoreStates();
   // Every order of the book is of this chart's symbol.
   for(int slot = getOrdersCountAll(ORDER_SET, g_stats) - 1; slot >= 0; slot--)
      TlSymbolsSet(g_symbols, slot, _Symbol);
   SaveStates();
  }

// The name of a terminal global variable that keeps part of the state of
// booked order `slot`: under its command and open time, as the MQL4 Expert
// Advisor names them.
string StateName(int slot, int cell)
  {
   return("tradelib." + IntegerToString(InpMagic) + "." + IntegerToString(getOrderCmd(ORDER_SET, g_orders, slot)) + "."
          + IntegerToString(getOrderOpenTime(ORDER_SET, g_orders, slot)) + "." + IntegerToString(cell));
  }

// Each booked order's part of the trader's state, into terminal global variables.
void SaveStates()
  {
   for(int slot = getOrdersCountAll(ORDER_SET, g_stats) - 1; slot >= 0; slot--)
     {
      int ticket = getOrderTck(ORDER_SET, g_orders, slot);
      if(trOrderState(ORDER_SET, g_stats, g_orders, ticket, g_state, TL_STATE_CELLS) != 1)
         continue;
      for(int cell = 0; cell < TL_STATE_CELLS; cell++)
         GlobalVariableSet(StateName(slot, cell), g_state[cell]);
     }
  }

// Gives the orders that came into the book after a restart the state kept for them.
void RestoreStates()
  {
   for(int slot = getOrdersCountAll(ORDER_SET, g_stats) - 1; slot >= 0; slot--)
     {
      int ticket = getOrderTck(ORDER_SET, g_orders, slot);
      if(!GlobalVariableCheck(StateName(slot, TL_STATE_CELLS - 1)))
         continue;
      for(int cell = 0; cell < TL_STATE_CELLS; cell++)
         g_state[cell] = GlobalVariableGet(StateName(slot, cell));
      trOrderStateSet(ORDER_SET, g_stats, g_orders, ticket, g_state);
     }
  }

// The book with every order, then its risk/reward figures, in one text.
void PrintBook()
  {
   _printArrays(ORDER_SET, g_stats, g_symbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 0);   // from the start
   getOrderInfo(ORDER_SET, g_stats, g_orders, g_text, TEXT_INTS, TL_OP_ALL);                   // appended
   PrintText(g_text);
  }

// Prints a text of the library line by line: the journal shows one line a Print.
void PrintText(int &buffer[])
  {
   string lines[];
   int count = StringSplit(tl_intBufferToString(buffer), '\n', lines);
   for(int i = 0; i < count; i++)
     {
      if(StringLen(lines[i]) > 0)
         Print(lines[i]);
     }
  }
//+------------------------------------------------------------------+
