//+------------------------------------------------------------------+
//| TradelibTrendLines.mq4                                           |
//| Trades from the chart's horizontal and trend lines whose          |
//| descriptions carry tradelib's command words, for example          |
//|   "buyStart 5"  "buySL 10"  "buyTP 20, 50%"  "buyProfitSL 5, 30"  |
//| (distances in units of InpFactor points).                         |
//|                                                                  |
//| The trading rules are the library's trader (trTick, trReport);   |
//| this Expert Advisor only carries them out. On every tick it       |
//| refreshes its MarketInfo row, brings its book to the terminal's   |
//| open orders (trReconcile), reads the chart's lines into the       |
//| trend-line table, asks the trader what to do, sends every order   |
//| operation the trader asks for at the current price, reports each  |
//| outcome back and prints the trader's texts. Each order's part of  |
//| the trader's state is kept in terminal global variables, so that  |
//| a restart closes no share twice. Its inputs are the trader's      |
//| settings (docs/trader.md lists them with their ranges).           |
//| With InpLinesFile it reads its lines from a lines file in the     |
//| replay's format instead of the chart (the strategy tester has no  |
//| hand-drawn lines), and trades there as the replay predicts.       |
//|                                                                  |
//| No string crosses to tradelib.dll: texts go through the tl_       |
//| wrappers of tradelib.mqh, and the two string arrays the library   |
//| reads (order symbols, line names and descriptions) are int arrays |
//| that the bridge keeps.                                            |
//+------------------------------------------------------------------+
#property copyright "tradelib example"
#property version   "2.00"
#property description "Carries out tradelib's trend-line trader on the chart's lines"
#property strict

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
sinput int   InpSlippage           = 3;     // Slippage in points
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

//--- The EA owns every array; the library reads and writes them in place.
//--- g_symbols and g_lineStrings hold the addresses of their own text slots:
//--- global, of fixed size and never resized, they never move.
double      g_market[TL_MARKET_ROW];                  // MarketInfo row of the chart's symbol
double      g_orders[TL_ORDER_SET_CELLS];             // order table: one set of 1001 slots
int         g_symbols[TL_SYMBOLS_INTS];               // symbol of the order in each slot
double      g_stats[TL_STATS_CELLS];                  // counters and indexes of the set
double      g_lines[TL_TR_TABLE_DOUBLES];             // trend-line table: 500 records
int         g_lineStrings[TL_TR_STRINGS_INTS];        // name and description of each record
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
double      g_terminal[];                             // the terminal's open orders, TL_TERM_CELLS a row
double      g_state[TL_STATE_CELLS];                  // one order's part of the trader's state
//--- The terminal keeps the globals when it re-runs OnInit after a change of
//--- timeframe, symbol or inputs: the book then stays as it is.
bool        g_ready = false;                          // OnInit succeeded: OnDeinit may call the DLL
bool        g_booked = false;                         // the book holds this chart's orders
string      g_bookSymbol = "";
int         g_bookPeriod = 0;
bool        g_tradeAllowed = true;                    // as last said in the journal
string      g_linesSource = "";                       // the lines file the table holds, "" the chart's lines
int         g_fileRow[TL_TR_RECORDS];                 // the lines file's line number of each record

//+------------------------------------------------------------------+
int OnInit()
  {
   g_ready = false;
   if(!MQLInfoInteger(MQL_DLLS_ALLOWED))
     {
      Print("Allow DLL imports for this Expert Advisor (Tools > Options > Expert Advisors): it calls tradelib.dll");
      return(INIT_FAILED);
     }
   // Version handshake: 0 when the DLL is the version this EA was written for.
   if(tl_libInit(LIB_VERSION) != 0)
     {
      Print("tradelib.dll is version ", TlLibraryVersion(), ", this Expert Advisor expects ", LIB_VERSION,
            ": install the tradelib.dll of the same release in MQL4/Libraries");
      return(INIT_FAILED);
     }
   _TR_init_common();                  // command-word lengths, needed before any parsing
   if(!PrepareSettings())
      return(INIT_PARAMETERS_INCORRECT);

   // After a change of timeframe or inputs the globals are kept: the book,
   // the line table and their bridged texts stay, and only a new symbol or
   // a first start prepares everything from the start.
   bool keep = g_booked && g_bookSymbol == Symbol();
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
   if(!keep || g_bookPeriod != Period())
      trMemoryReset(g_trMemory, TL_TRADER_MEMORY_INTS);  // signals come from this chart's next new bar
   SyncLines(true);
   g_lastBar = Time[0];
   g_booked = true;
   g_bookSymbol = Symbol();
   g_bookPeriod = Period();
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
   bool newBar = (Time[0] != g_lastBar);
   g_lastBar = Time[0];
   SyncLines(newBar);
   ShowLinesIfChanged(OP_BUY, g_buyRows, g_buyRowCount);
   ShowLinesIfChanged(OP_SELL, g_sellRows, g_sellRowCount);
   // Line prices exist for 72 shifts, so more bars would not be read.
   int barCount = TlCopyBars(g_bars, TL_TR_PRICE_SHIFTS);
   if(!TradeAllowed())
      return;
   // A done outcome can let another action through on the same tick (a
   // closed side may enter again): then the trader decides once more.
   if(TradePass(barCount, newBar))
     {
      RefreshMarket();                 // the order operations took time
      TradePass(barCount, false);
     }
   // The book and its risk/reward, printed whenever a figure changes.
   if(getOrderInfoParams(ORDER_SET, g_stats, g_orders, TL_OP_ALL, g_riskReward, g_riskRewardCount) == 1)
      PrintBook();
  }

// Whether orders may be sent now; said in the journal when it changes.
bool TradeAllowed()
  {
   bool allowed = IsTradeAllowed();
   if(allowed != g_tradeAllowed)
     {
      if(allowed)
         Print("Trading is allowed again: the trader's actions are carried out");
      else
         Print("Trading is not allowed (Allow live trading is off, or the trade context is busy): no order is sent");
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
//| The broker's quote and conditions, as the library reads them.     |
//+------------------------------------------------------------------+
void RefreshMarket()
  {
   RefreshRates();
   int row = SYMBOL_INDEX * TL_MARKET_ROW;
   g_market[row + TL_MARKET_ASK]       = Ask;
   g_market[row + TL_MARKET_BID]       = Bid;
   g_market[row + TL_MARKET_POINT]     = Point;
   g_market[row + TL_MARKET_DIGITS]    = Digits;
   g_market[row + TL_MARKET_STOPLEVEL] = MarketInfo(Symbol(), MODE_STOPLEVEL);
   g_market[row + TL_MARKET_MINLOT]    = MarketInfo(Symbol(), MODE_MINLOT);
   g_market[row + TL_MARKET_MAXLOT]    = MarketInfo(Symbol(), MODE_MAXLOT);
   g_market[row + TL_MARKET_LOTSTEP]   = MarketInfo(Symbol(), MODE_LOTSTEP);
  }

// The table's lines: the chart's, or those of the lines file.
void SyncLines(bool newBar)
  {
   if(g_linesSource == "")
      SyncChartLines(newBar);
   else if(newBar)
      StoreFileLinePrices();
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

   for(int i = ObjectsTotal() - 1; i >= 0; i--)
     {
      string name = ObjectName(i);
      // A record's type is the object's: OBJ_HLINE (TL_TR_TYPE_HLINE) or OBJ_TREND (TL_TR_TYPE_TREND).
      int type = ObjectType(name);
      if((type != OBJ_HLINE && type != OBJ_TREND) || ObjectFind(name) != 0)
         continue;                     // other objects, and lines of indicator windows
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

      double time1  = ObjectGet(name, OBJPROP_TIME1);
      double price1 = ObjectGet(name, OBJPROP_PRICE1);
      double time2  = ObjectGet(name, OBJPROP_TIME2);
      double price2 = ObjectGet(name, OBJPROP_PRICE2);
      bool moved = (isTREqual(g_lines, record, type, time1, price1, time2, price2) == 0);
      if(moved)
         setTRProperties(g_lines, record, type, time1, price1, time2, price2);
      if(moved || newBar)
         StoreLinePrices(record, name, type);

      string description = ObjectDescription(name);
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

// The line's price at every bar shift the record holds; a horizontal line has one price.
void StoreLinePrices(int record, string name, int type)
  {
   if(type == OBJ_HLINE)
     {
      setTRPrice(g_lines, record, 0, ObjectGet(name, OBJPROP_PRICE1));
      return;
     }
   for(int shift = 0; shift < TL_TR_PRICE_SHIFTS; shift++)
      setTRPrice(g_lines, record, shift, ObjectGetValueByShift(name, shift));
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
            InpLinesFileCommon ? "common Files folder of all terminals" : "Files folder of the data folder (tester\\files in the strategy tester)");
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
   StoreFileLinePrices();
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

// Every file line's price at each bar shift the record holds, straight
// across the chart's bar positions through its anchors, as the chart draws
// a trend line (and ObjectGetValueByShift reads it).
void StoreFileLinePrices()
  {
   int last = Bars - 1;                // the position of the bar forming, counted from the oldest
   for(int r = 0; r < g_lineCount; r++)
     {
      // The record keeps the line's type and anchors.
      int    cell   = r * TL_TR_RECORD;
      double price1 = g_lines[cell + TL_TR_PRICE1];
      double price2 = g_lines[cell + TL_TR_PRICE2];
      if(g_lines[cell + TL_TR_TYPE] == TL_TR_TYPE_HLINE)
        {
         setTRPrice(g_lines, r, 0, price1);
         continue;
        }
      double from = ChartPosition((datetime)g_lines[cell + TL_TR_TIME1]);
      double to   = ChartPosition((datetime)g_lines[cell + TL_TR_TIME2]);
      for(int shift = 0; shift < TL_TR_PRICE_SHIFTS; shift++)
        {
         double at = last - MathMin(shift, last);   // past the oldest bar, at the oldest bar
         double price = price1;
         if(from != to)
            price = price1 + (price2 - price1) * (at - from) / (to - from);
         setTRPrice(g_lines, r, shift, price);
        }
     }
  }

// Where `time` stands on the chart, in bars from the oldest: at the bar that
// opens at or before it (a weekend takes no room); before the oldest bar or
// past the one forming, whole periods of the chart's timeframe on.
double ChartPosition(datetime time)
  {
   int last = Bars - 1;
   double period = Period() * 60.0;
   if(time < Time[last])
      return(MathFloor((time - Time[last]) / period));
   if(time >= Time[0])
      return(last + MathFloor((time - Time[0]) / period));
   int low = 1, high = last;           // the newest bar at or before `time` lies in low..high
   while(low < high)
     {
      int middle = (low + high) / 2;
      if(Time[middle] <= time)
         high = middle;
      else
         low = middle + 1;
     }
   return(last - low);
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

// Sends the order operation of action row `row` and reports its outcome to
// the trader, which books it; returns trReport's result. A failed operation
// changes nothing: the trader asks for it again on a later tick while its
// reason holds, so a requote, a price change, missing quotes or a busy
// trade context (135, 136, 138, 146) are not retried here.
int CarryOut(int row)
  {
   int    at     = row * TL_ACT_CELLS;
   int    kind   = (int)g_actions[at + TL_ACT_KIND];
   int    cmd    = (int)g_actions[at + TL_ACT_CMD];
   int    ticket = (int)g_actions[at + TL_ACT_TICKET];
   double lots   = g_actions[at + TL_ACT_LOTS];
   double price  = g_actions[at + TL_ACT_PRICE];
   double sl     = g_actions[at + TL_ACT_SL];
   double tp     = g_actions[at + TL_ACT_TP];
   int    record = (int)g_actions[at + TL_ACT_RECORD];

   // The quote of this moment: earlier operations of the tick took time.
   RefreshRates();
   bool     done = false;
   int      newTicket = 0;             // an open's ticket, or the ticket a partial close left the rest under
   double   filledPrice = 0;           // 0: the trader takes the row's price and lots
   double   filledLots = 0;
   datetime time = TimeCurrent();
   ResetLastError();
   if(kind == TL_ACTION_OPEN)
     {
      price = (cmd == OP_BUY) ? Ask : Bid;
      newTicket = OrderSend(Symbol(), cmd, lots, price, InpSlippage, sl, tp, TlTrStringsName(g_lineStrings, record),
                            InpMagic, 0, (color)getOpeningColor(cmd, (int)clrDodgerBlue, (int)clrOrangeRed));
      done = (newTicket > 0);
      if(done && OrderSelect(newTicket, SELECT_BY_TICKET))
        {
         filledPrice = OrderOpenPrice();
         filledLots = OrderLots();
         time = OrderOpenTime();
        }
     }
   else if(kind == TL_ACTION_MODIFY)
     {
      // A market order keeps its open price; only the stops move.
      done = OrderSelect(ticket, SELECT_BY_TICKET) && OrderModify(ticket, OrderOpenPrice(), sl, tp, 0, clrNONE);
     }
   else
     {
      // TL_ACTION_CLOSE and TL_ACTION_CLOSE_PART: the row's lots, which the
      // broker closes whole or not at all, so they are what was closed.
      // At the selected order's own close price (Bid for a buy, Ask for a sell).
      if(OrderSelect(ticket, SELECT_BY_TICKET))
         price = OrderClosePrice();
      done = OrderClose(ticket, lots, price, InpSlippage, clrNONE);
      if(done && OrderSelect(ticket, SELECT_BY_TICKET))
        {
         filledPrice = OrderClosePrice();
         time = OrderCloseTime();
        }
      if(done && kind == TL_ACTION_CLOSE_PART)
         newTicket = RemainderOf(ticket);
     }
   int error = done ? 0 : GetLastError();

   int result = trReport(ORDER_SET, g_stats, g_symbols, g_orders, g_lineStrings, g_lines, g_trSettings, g_trMemory,
                         g_actions, ACTION_ROWS, row, done ? 1 : 0, newTicket, filledPrice, filledLots, (int)time,
                         error, g_text, TEXT_INTS, g_info, INFO_INTS);
   PrintText(g_info);
   if(!done)
      Print("error ", error, ": ", TradeErrorText(error));
   // The server may have carried it out all the same: the terminal's orders
   // tell at once, before the pass goes on.
   if(!done && (error == 2 || error == 6 || error == 128))
      ReconcileBook();
   if(result >= TL_REPORT_DONE && newTicket > 0)
      StoreSymbol(newTicket);
   if(result >= TL_REPORT_DONE)
      SaveStates();
   if(result == TL_REPORT_DONE_TEXT)
      StoreDescription(record);
   return(result);
  }

// The trader booked the order under `ticket`; its symbol goes to the slot it went to.
void StoreSymbol(int ticket)
  {
   int slot = indexOfTck(ORDER_SET, g_stats, g_orders, ticket, 0, 1);
   if(slot >= 0 && !TlSymbolsSet(g_symbols, slot, Symbol()))
      Print("#", ticket, ": the symbol ", Symbol(), " is longer than a symbol slot and was cut");
  }

// The trader cut a command that did its work out of the line's description:
// the new description (in g_text) goes on the chart and into the strings.
void StoreDescription(int record)
  {
   string rest = tl_intBufferToString(g_text);
   string name = TlTrStringsName(g_lineStrings, record);
   if(g_linesSource == "" && !ObjectSetText(name, rest))
      Print(name, ": the description could not be changed on the chart, error ", GetLastError());
   TlTrStringsSet(g_lineStrings, record, name, rest);
  }

// What a trade server return code means (GetLastError after OrderSend,
// OrderModify or OrderClose); the names are those of stderror.mqh.
string TradeErrorText(int error)
  {
   switch(error)
     {
      case 0:   return("no error");                                  // ERR_NO_ERROR
      case 1:   return("no error, but the result is unknown");       // ERR_NO_RESULT
      case 2:   return("common error");                              // ERR_COMMON_ERROR
      case 3:   return("invalid trade parameters");                  // ERR_INVALID_TRADE_PARAMETERS
      case 4:   return("trade server is busy");                      // ERR_SERVER_BUSY
      case 5:   return("old version of the client terminal");        // ERR_OLD_VERSION
      case 6:   return("no connection with trade server");           // ERR_NO_CONNECTION
      case 7:   return("not enough rights");                         // ERR_NOT_ENOUGH_RIGHTS
      case 8:   return("too frequent requests");                     // ERR_TOO_FREQUENT_REQUESTS
      case 9:   return("malfunctional trade operation");             // ERR_MALFUNCTIONAL_TRADE
      case 64:  return("account disabled");                          // ERR_ACCOUNT_DISABLED
      case 65:  return("invalid account");                           // ERR_INVALID_ACCOUNT
      case 128: return("trade timeout");                             // ERR_TRADE_TIMEOUT
      case 129: return("invalid price");                             // ERR_INVALID_PRICE
      case 130: return("invalid stops");                             // ERR_INVALID_STOPS
      case 131: return("invalid trade volume");                      // ERR_INVALID_TRADE_VOLUME
      case 132: return("market is closed");                          // ERR_MARKET_CLOSED
      case 133: return("trade is disabled");                         // ERR_TRADE_DISABLED
      case 134: return("not enough money");                          // ERR_NOT_ENOUGH_MONEY
      case 135: return("price changed");                             // ERR_PRICE_CHANGED
      case 136: return("off quotes");                                // ERR_OFF_QUOTES
      case 137: return("broker is busy");                            // ERR_BROKER_BUSY
      case 138: return("requote");                                   // ERR_REQUOTE
      case 139: return("order is locked");                           // ERR_ORDER_LOCKED
      case 140: return("buy orders only allowed");                   // ERR_LONG_POSITIONS_ONLY_ALLOWED
      case 141: return("too many requests");                         // ERR_TOO_MANY_REQUESTS
      case 145: return("modification denied, the order is too close to the market");  // ERR_TRADE_MODIFY_DENIED
      case 146: return("trade context is busy");                     // ERR_TRADE_CONTEXT_BUSY
      case 147: return("expirations are denied by broker");          // ERR_TRADE_EXPIRATION_DENIED
      case 148: return("the amount of open and pending orders has reached the limit set by the broker");  // ERR_TRADE_TOO_MANY_ORDERS
      case 149: return("an order opposite to an open one, and hedging is prohibited");  // ERR_TRADE_HEDGE_PROHIBITED
      case 150: return("a close contravening the FIFO rule");       // ERR_TRADE_PROHIBITED_BY_FIFO
      case 4051: return("invalid function parameter value");        // ERR_INVALID_FUNCTION_PARAMVALUE
      case 4107: return("invalid price");                           // ERR_INVALID_PRICE_PARAM
      case 4108: return("invalid ticket");                          // ERR_INVALID_TICKET
      case 4109: return("trade is not allowed in the expert properties");   // ERR_TRADE_NOT_ALLOWED
      case 4110: return("longs are not allowed in the expert properties");  // ERR_LONGS_NOT_ALLOWED
      case 4111: return("shorts are not allowed in the expert properties"); // ERR_SHORTS_NOT_ALLOWED
     }
   return("see the MQL4 reference, Codes of Errors and Warnings");
  }

//+------------------------------------------------------------------+
//| The order book                                                    |
//+------------------------------------------------------------------+
// Brings the book to the terminal's open orders of this symbol: orders
// opened or closed while the EA was away or by hand, stops moved by hand,
// the rest of a partial close by hand (with the order's state), and an open
// whose outcome was unclear. While the terminal is not connected its order
// list may be incomplete: the book waits.
void ReconcileBook()
  {
   if(!IsConnected())
      return;
   int total = OrdersTotal();
   if(ArrayResize(g_terminal, (total + 1) * TL_TERM_CELLS) < 0)
      return;
   int rows = 0;
   for(int i = 0; i < total; i++)
     {
      if(!OrderSelect(i, SELECT_BY_POS, MODE_TRADES))
         return;                       // the list changed under us: next tick
      if(OrderSymbol() != Symbol())
         continue;
      int at = rows * TL_TERM_CELLS;
      g_terminal[at + TL_TERM_TICKET]    = OrderTicket();
      g_terminal[at + TL_TERM_CMD]       = OrderType();
      g_terminal[at + TL_TERM_LOTS]      = OrderLots();
      g_terminal[at + TL_TERM_OPEN]      = OrderOpenPrice();
      g_terminal[at + TL_TERM_SL]        = OrderStopLoss();
      g_terminal[at + TL_TERM_TP]        = OrderTakeProfit();
      g_terminal[at + TL_TERM_OPEN_TIME] = (double)OrderOpenTime();
      g_terminal[at + TL_TERM_MAGIC]     = OrderMagicNumber();
      g_terminal[at + TL_TERM_FROM]      = CommentTicket(OrderComment());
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
      TlSymbolsSet(g_symbols, slot, Symbol());
   SaveStates();
  }

// The ticket a comment such as "from #1001" names, 0 when it names none.
int CommentTicket(string comment)
  {
   int at = StringFind(comment, "from #");
   if(at < 0)
      return(0);
   return((int)StringToInteger(StringSubstr(comment, at + 6)));
  }

// The name of a terminal global variable that keeps part of the state of
// booked order `slot`: under its command and open time, which the rest of a
// partial close shares, so that a rest the book has not seen before a
// restart gets the state of the order it came from.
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

// The ticket of the open order that a partial close of `tck` left, 0 when
// there is none: the terminal comments it "from #<tck>".
int RemainderOf(int tck)
  {
   string comment = "from #" + IntegerToString(tck);
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderComment() == comment)
         return(OrderTicket());
     }
   return(0);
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
