//+------------------------------------------------------------------+
//| TradelibTrendLines.mq4                                           |
//| Trades from the chart's horizontal and trend lines whose          |
//| descriptions carry tradelib's command words, for example          |
//|   "buyStart 5"  "buySL 10"  "buyTP 20, 50%"  "buyProfitSL 5, 30"  |
//| (distances in units of InpFactor points).                         |
//|                                                                  |
//| On every tick the EA refreshes its MarketInfo row, its order book |
//| and its trend-line table. On the first tick of a bar it asks the  |
//| break-and-pullback filter for a buyStart or sellStart signal and  |
//| opens an order with the stop loss and take profit of the lines,   |
//| corrected to the broker's conditions. On later ticks it closes    |
//| part of the order at a buyTP/sellTP line with a percentage and    |
//| moves the stop loss at a buyProfitSL/sellProfitSL line.           |
//|                                                                  |
//| No string crosses to tradelib.dll: texts go through the tl_       |
//| wrappers of tradelib.mqh, and the two string arrays the library   |
//| reads (order symbols, line names and descriptions) are int arrays |
//| that the bridge keeps.                                            |
//+------------------------------------------------------------------+
#property copyright "tradelib example"
#property version   "1.10"
#property description "Trades from chart lines with tradelib's command words"
#property strict

#include <tradelib.mqh>

input int    InpMagic        = 10825;  // Magic number of this EA's orders
input double InpLots         = 0.10;   // Lots of a new order
input double InpMaxLots      = 0.0;    // Lot cap (0: the broker's maximum)
input int    InpSlippage     = 3;      // Slippage in points
input int    InpFactor       = 10;     // Points per unit of the distances in line descriptions
input int    InpBreakBars    = 3;      // Bars a break may take
input int    InpPullbackBars = 2;      // Bars a pullback may take
input bool   InpShowDebug    = false;  // Print the library's debug texts

#define LIB_VERSION  TL_VERSION // the tradelib version this EA is written for (tradelib.mqh)
#define SYMBOL_INDEX 0          // row of the chart's symbol in g_market
#define ORDER_SET    0          // the EA's one order set
#define TEXT_INTS    1024       // a text buffer of 1024 ints holds 4095 characters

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
int         g_settings[TL_FILTER_SETTINGS_INTS];      // windows of the filters
int         g_lastTrend[TL_LAST_TREND_INTS];          // line and command of the last signal
TlBarRecord g_bars[];                                 // the chart's bars, oldest first
double      g_buyRows[TL_TR_INFO_CELLS];              // snapshot of the buy side's lines
int         g_buyRowCount = 0;
double      g_sellRows[TL_TR_INFO_CELLS];             // snapshot of the sell side's lines
int         g_sellRowCount = 0;
double      g_riskReward[TL_RR_PARAMS];               // risk/reward figures of the book
int         g_riskRewardCount = 0;
int         g_info[TEXT_INTS];                        // texts the library writes
int         g_debug[TEXT_INTS];
int         g_text[TEXT_INTS];
datetime    g_lastBar = 0;

//+------------------------------------------------------------------+
int OnInit()
  {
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

   // Everything from the start: after a change of symbol or timeframe the
   // terminal runs OnInit again but keeps the globals as they were.
   if(!TlSymbolsPrepare(g_symbols) || !TlTrStringsPrepare(g_lineStrings))
     {
      Print("The string arrays could not be prepared");
      return(INIT_FAILED);
     }
   ArrayInitialize(g_orders, 0.0);
   ArrayInitialize(g_stats, 0.0);
   initArrays(ORDER_SET, g_stats);     // counts and lots 0, slot indexes -1
   ArrayInitialize(g_lines, 0.0);      // records past g_lineCount stay all zero
   g_lineCount = 0;
   ArrayInitialize(g_settings, 0);
   g_settings[TL_FILTER_BREAK_BARS]    = InpBreakBars;
   g_settings[TL_FILTER_PULLBACK_BARS] = InpPullbackBars;
   ArrayInitialize(g_lastTrend, -1);
   ArrayInitialize(g_buyRows, 0.0);
   ArrayInitialize(g_sellRows, 0.0);
   ArrayInitialize(g_riskReward, 0.0);
   g_buyRowCount = 0;
   g_sellRowCount = 0;
   g_riskRewardCount = 0;

   RefreshMarket();
   BookOpenOrders();
   SyncChartLines(true);
   g_lastBar = Time[0];                // signals come from the next new bar on
   return(INIT_SUCCEEDED);
  }

//+------------------------------------------------------------------+
void OnDeinit(const int reason)
  {
   // The library keeps nothing of this EA: a one-line summary of the book is all there is to say.
   _printArrays(ORDER_SET, g_stats, g_symbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 1);
   PrintText(g_text);
  }

//+------------------------------------------------------------------+
void OnTick()
  {
   RefreshMarket();
   ForgetClosedOrders();
   bool newBar = (Time[0] != g_lastBar);
   SyncChartLines(newBar);
   ShowLinesIfChanged(OP_BUY, g_buyRows, g_buyRowCount);
   ShowLinesIfChanged(OP_SELL, g_sellRows, g_sellRowCount);
   if(newBar)
     {
      g_lastBar = Time[0];
      OnNewBar();
     }
   ManageOrders();
   // The book and its risk/reward, printed whenever a figure changes.
   if(getOrderInfoParams(ORDER_SET, g_stats, g_orders, TL_OP_ALL, g_riskReward, g_riskRewardCount) == 1)
      PrintBook();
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
         _TR_parseParams(g_lineStrings, g_lines, g_debug, TEXT_INTS, InpFactor, record, g_text, TEXT_INTS,
                         TL_TR_ALL_KINDS, 0);
        }
     }
   // Lines no longer on the chart, from the top: a removal moves the records above it down.
   for(int r = g_lineCount - 1; r >= 0; r--)
     {
      if(seen[r] == 0 && _TR_removeAt(g_lineStrings, g_lines, g_lineCount, r) == 1)
         g_lineCount--;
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
//| First tick of a bar: a close through a buyStart or sellStart line |
//| opens an order, one position a side.                              |
//+------------------------------------------------------------------+
void OnNewBar()
  {
   // Line prices exist for 72 shifts, so more bars would not be read.
   int count = TlCopyBars(g_bars, TL_TR_PRICE_SHIFTS);
   for(int cmd = OP_BUY; cmd <= OP_SELL; cmd++)
     {
      if(getOrdersCount(ORDER_SET, g_stats, cmd) > 0)
         continue;
      int kind = getTRCmdIdxStart(cmd);          // buyStart or sellStart
      int signal = _TR_filterTrendClose(g_bars, count, SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount,
                                        g_settings, g_lastTrend, g_info, TEXT_INTS, g_debug, TEXT_INTS,
                                        cmd, kind, -1);
      PrintText(g_info);                         // for the user: a break beyond a line's limit
      if(InpShowDebug || signal < 0)
         PrintText(g_debug);                     // the filter's reasons; an error (-1) says what is wrong
      if(signal == 1)
        {
         int pair = getCmdIntValue(cmd, TL_LAST_TREND_BUY, TL_LAST_TREND_SELL, -1);
         OpenOrder(cmd, g_lastTrend[pair + TL_LAST_TREND_RECORD]);
        }
     }
  }

// Opens a market order after a signal of the line in `record` and books it.
void OpenOrder(int cmd, int record)
  {
   string line = TlTrStringsName(g_lineStrings, record);
   double lots = adjustLots(SYMBOL_INDEX, g_market, InpLots, InpMaxLots);
   if(lots <= 0)
     {
      Print(tl_getCmdStr(cmd), " not opened: ", DoubleToString(InpLots, 2), " lots are below the broker's minimum");
      return;
     }
   for(int attempt = 1; attempt <= 2; attempt++)
     {
      double price = getOpeningPrice(SYMBOL_INDEX, cmd, g_market, 0, 0);   // Ask for a buy, Bid for a sell
      // The nearest stop loss and the furthest take profit that the lines give
      // beyond the price (0: no line gives one), moved out of the broker's stop
      // zone. A level of 0 stays 0: adjustSL would turn it into a level.
      double sl = _TR_getSL(SYMBOL_INDEX, g_market, g_lines, cmd, price);
      double tp = _TR_getTP(SYMBOL_INDEX, g_market, g_lines, cmd, price);
      if(sl != 0)
         sl = adjustSL(SYMBOL_INDEX, cmd, g_market, sl);
      if(tp != 0)
         tp = adjustTP(SYMBOL_INDEX, cmd, g_market, tp);
      ResetLastError();
      int ticket = OrderSend(Symbol(), cmd, lots, price, InpSlippage, sl, tp, line, InpMagic, 0,
                             (color)getOpeningColor(cmd, (int)clrDodgerBlue, (int)clrOrangeRed));
      if(ticket >= 0)
        {
         Print(tl_getCmdStr(cmd), " #", ticket, " opened after a close ", tl_getCmdStrAfter(cmd), " ", line);
         if(OrderSelect(ticket, SELECT_BY_TICKET))
            BookSelectedOrder(ticket, OrderLots());
         return;
        }
      int error = GetLastError();
      if(!RetryTrade(tl_getCmdStr(cmd) + " OrderSend", error, attempt))
         return;
     }
  }

//+------------------------------------------------------------------+
//| Failed trade operations                                           |
//+------------------------------------------------------------------+
// Logs a failed trade operation. A requote, a price change, missing quotes
// or a busy trade context are worth one more attempt: then the quote is
// refreshed (RefreshRates and the MarketInfo row) and the result is true.
bool RetryTrade(string operation, int error, int attempt)
  {
   Print(operation, " failed, error ", error, ": ", TradeErrorText(error));
   bool transient = (error == 135 || error == 136 || error == 138 || error == 146);
   if(!transient || attempt > 1)
      return(false);
   RefreshMarket();
   return(true);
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
     }
   return("see the MQL4 reference, Codes of Errors and Warnings");
  }

//+------------------------------------------------------------------+
//| The order book                                                    |
//+------------------------------------------------------------------+
// Books the selected order where its ticket keeps the tickets ascending.
void BookSelectedOrder(int tckStart, double lotsStart)
  {
   int tck = OrderTicket();
   if(indexOfTck(ORDER_SET, g_stats, g_orders, tck, 0, 1) >= 0)
      return;                                    // booked already
   int pos = insertIndexOfTck(ORDER_SET, g_stats, g_orders, tck, 1);
   if(insertOrderAt(ORDER_SET, g_stats, g_symbols, g_orders, pos, 0, OrderType(), tck, OrderLots(),
                    OrderOpenPrice(), OrderClosePrice(), OrderStopLoss(), OrderTakeProfit(), OrderSwap(),
                    (int)OrderOpenTime(), OrderMagicNumber(), tckStart, lotsStart) != 1)
     {
      Print("#", tck, " not booked: the book holds ", TL_ORDER_MAX, " orders");
      return;
     }
   // The library moved the elements; the symbol goes to the slot the order was inserted at.
   if(!TlSymbolsSet(g_symbols, pos, OrderSymbol()))
      Print("#", tck, ": the symbol ", OrderSymbol(), " is longer than a symbol slot and was cut");
   updateArrayIndexes(ORDER_SET, g_stats, g_orders, 0);
  }

// After a restart: the EA's market orders on this symbol that are still open.
void BookOpenOrders()
  {
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderSymbol() == Symbol()
         && OrderMagicNumber() == InpMagic && OrderType() <= OP_SELL)
         BookSelectedOrder(OrderTicket(), OrderLots());
     }
  }

// Takes the orders that are no longer open out of the book. A partial close
// leaves the rest open under a new ticket whose comment names the old one;
// the rest is booked with the first ticket and the starting lots.
void ForgetClosedOrders()
  {
   for(int slot = getOrdersCountAll(ORDER_SET, g_stats) - 1; slot >= 0; slot--)
     {
      int tck = getOrderTck(ORDER_SET, g_orders, slot);
      if(OrderSelect(tck, SELECT_BY_TICKET) && OrderCloseTime() == 0)
         continue;
      int tckStart = getOrderTckStart(ORDER_SET, g_orders, slot);
      double lotsStart = getOrderLotsStart(ORDER_SET, g_orders, slot);
      int pos = indexOfTck(ORDER_SET, g_stats, g_orders, tck, 0, 1);
      if(pos >= 0 && removeOrderAt(ORDER_SET, g_stats, g_symbols, g_orders, pos) == 1)
        {
         updateArrayIndexes(ORDER_SET, g_stats, g_orders, 0);
         Print("#", tck, " closed");
        }
      if(SelectRemainder(tck))
         BookSelectedOrder(tckStart, lotsStart);
     }
  }

// Selects the open order that a partial close of `tck` left, if there is one.
bool SelectRemainder(int tck)
  {
   string comment = "from #" + IntegerToString(tck);
   for(int i = OrdersTotal() - 1; i >= 0; i--)
     {
      if(OrderSelect(i, SELECT_BY_POS, MODE_TRADES) && OrderComment() == comment)
         return(true);
     }
   return(false);
  }

// The book with every order, then its risk/reward figures, in one text.
void PrintBook()
  {
   _printArrays(ORDER_SET, g_stats, g_symbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 0);   // from the start
   getOrderInfo(ORDER_SET, g_stats, g_orders, g_text, TEXT_INTS, TL_OP_ALL);                   // appended
   PrintText(g_text);
  }

//+------------------------------------------------------------------+
//| Later ticks: partial take profit and profit stop loss from lines. |
//| A line's command is cut from its description once the order      |
//| operation it asked for succeeded; after a failure it fires again  |
//| on the next tick.                                                 |
//+------------------------------------------------------------------+
void ManageOrders()
  {
   for(int slot = getOrdersCountAll(ORDER_SET, g_stats) - 1; slot >= 0; slot--)
     {
      int cmd = getOrderCmd(ORDER_SET, g_orders, slot);
      if(isCmdPending(cmd) == 1)
         continue;
      int tck = getOrderTck(ORDER_SET, g_orders, slot);
      double open = getOrderOpen(ORDER_SET, g_orders, slot);
      double tp = getOrderTP(ORDER_SET, g_orders, slot);
      int pair = getCmdIntValue(cmd, TL_LAST_TREND_BUY, TL_LAST_TREND_SELL, -1);

      // A buyTP/sellTP line with a percentage that the price reached: the
      // result is the share of the starting lots to have closed by now.
      double share = _TR_filterTrendPartialTP(SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount,
                                              g_lastTrend, g_debug, TEXT_INTS, cmd, open, tp);
      if(share > 0)
        {
         if(InpShowDebug)
            PrintText(g_debug);
         int record = g_lastTrend[pair + TL_LAST_TREND_RECORD];
         int kind = g_lastTrend[pair + TL_LAST_TREND_KIND];
         double lots = getLotsToClose(share * 100, getOrderLotsStart(ORDER_SET, g_orders, slot),
                                      getOrderLots(ORDER_SET, g_orders, slot));
         lots = adjustLots(SYMBOL_INDEX, g_market, lots, 0);
         if(lots <= 0)
           {
            // The share is closed already, or what is left of it is below the minimum lot.
            ConsumeCommand(record, kind);
            continue;
           }
         if(ClosePart(cmd, tck, lots))
            ConsumeCommand(record, kind);
         continue;                               // the rest is booked on the next tick
        }

      // A buyProfitSL/sellProfitSL line that the price reached: the result
      // is the distance in points at which the stop loss now follows.
      double points = _TR_filterTrendProfitSL(SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount,
                                              g_lastTrend, g_debug, TEXT_INTS, cmd, open, tp);
      if(points > 0)
        {
         if(InpShowDebug)
            PrintText(g_debug);
         int record = g_lastTrend[pair + TL_LAST_TREND_RECORD];
         int kind = g_lastTrend[pair + TL_LAST_TREND_KIND];
         if(MoveStop(cmd, tck, slot, open, tp, (int)points))
            ConsumeCommand(record, kind);
        }
     }
  }

// Closes `lots` of the market order `tck` at the closing price (Bid for a
// buy, Ask for a sell); true when it is done.
bool ClosePart(int cmd, int tck, double lots)
  {
   for(int attempt = 1; attempt <= 2; attempt++)
     {
      double closing = getClosingPrice(SYMBOL_INDEX, cmd, g_market);
      ResetLastError();
      if(OrderClose(tck, lots, closing, InpSlippage, clrNONE))
        {
         Print(tl_getCmdStr(cmd), " #", tck, ": ", DoubleToString(lots, 2), " lots closed at a take-profit line");
         return(true);
        }
      int error = GetLastError();
      if(!RetryTrade(tl_getCmdStr(cmd) + " #" + IntegerToString(tck) + " OrderClose", error, attempt))
         return(false);
     }
   return(false);
  }

// Moves the stop loss of the order in `slot` to `points` from the closing
// price, only in the order's favour; true when it moved.
bool MoveStop(int cmd, int tck, int slot, double open, double tp, int points)
  {
   for(int attempt = 1; attempt <= 2; attempt++)
     {
      double closing = getClosingPrice(SYMBOL_INDEX, cmd, g_market);
      double sl = adjustSL(SYMBOL_INDEX, cmd, g_market, getSL(SYMBOL_INDEX, cmd, g_market, closing, points));
      double oldSl = getOrderSL(ORDER_SET, g_orders, slot);
      if(oldSl != 0 && getCmdDirection(cmd) * dCompare(sl, oldSl, Digits) <= 0)
         return(false);                          // not in the order's favour: the line waits
      ResetLastError();
      if(OrderModify(tck, open, sl, tp, 0, clrNONE))
        {
         setOrderSL(ORDER_SET, g_orders, slot, sl);
         Print(tl_getCmdStr(cmd), " #", tck, ": stop loss moved to ", DoubleToString(sl, Digits));
         return(true);
        }
      int error = GetLastError();
      if(!RetryTrade(tl_getCmdStr(cmd) + " #" + IntegerToString(tck) + " OrderModify", error, attempt))
         return(false);
     }
   return(false);
  }

// Cuts a command that has done its work out of its line's description, on
// the chart too, so that it acts once.
void ConsumeCommand(int record, int kind)
  {
   if(record < 0 || kind < 0)
      return;
   if(_TR_parseParams(g_lineStrings, g_lines, g_debug, TEXT_INTS, InpFactor, record, g_text, TEXT_INTS, kind, 1) != 1)
      return;
   string rest = tl_intBufferToString(g_text);
   string name = TlTrStringsName(g_lineStrings, record);
   ObjectSetText(name, rest);
   TlTrStringsSet(g_lineStrings, record, name, rest);
   if(InpShowDebug)
      PrintText(g_debug);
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
