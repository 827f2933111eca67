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
//+------------------------------------------------------------------+
#property copyright "tradelib example"
#property version   "1.00"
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

#define LIB_VERSION  "1.00825"  // the tradelib version this EA is written for
#define SYMBOL_INDEX 0          // row of the chart's symbol in g_market
#define ORDER_SET    0          // the EA's one order set
#define TEXT_INTS    1024       // a text buffer of 1024 ints holds 4095 characters

//--- The EA owns every array; the library reads and writes them in place.
double      g_market[TL_MARKET_ROW];                  // MarketInfo row of the chart's symbol
double      g_orders[TL_ORDER_SET_CELLS];             // order table: one set of 1001 slots
string      g_orderSymbols[TL_ORDER_SET_SLOTS];       // symbol of the order in each slot
double      g_stats[TL_STATS_CELLS];                  // counters and indexes of the set
double      g_lines[TL_TR_TABLE_DOUBLES];             // trend-line table: 500 records
string      g_lineStrings[TL_TR_STRING_ELEMENTS];     // name and description of each record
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
      Print("Allow DLL imports for this Expert Advisor: it calls tradelib.dll");
      return(INIT_FAILED);
     }
   // Version handshake: 0 when the DLL is the version this EA was built for.
   if(libInit(LIB_VERSION) != 0)
     {
      Print("tradelib.dll is not version ", LIB_VERSION, ": install the matching DLL");
      return(INIT_FAILED);
     }
   _TR_init_common();                  // command-word lengths, needed before any parsing

   ArrayInitialize(g_orders, 0.0);
   ArrayInitialize(g_stats, 0.0);
   ArrayInitialize(g_lines, 0.0);      // records past g_lineCount stay all zero
   initArrays(ORDER_SET, g_stats);     // counts and lots 0, slot indexes -1

   ArrayInitialize(g_settings, 0);
   g_settings[TL_FILTER_BREAK_BARS]    = InpBreakBars;
   g_settings[TL_FILTER_PULLBACK_BARS] = InpPullbackBars;
   ArrayInitialize(g_lastTrend, -1);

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
   _printArrays(ORDER_SET, g_stats, g_orderSymbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 1);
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
   int seen[TL_TR_RECORDS];
   ArrayInitialize(seen, 0);
   for(int i = ObjectsTotal() - 1; i >= 0; i--)
     {
      string name = ObjectName(i);
      // A record's type is the object's: OBJ_HLINE (TL_TR_TYPE_HLINE) or OBJ_TREND (TL_TR_TYPE_TREND).
      int type = ObjectType(name);
      if((type != OBJ_HLINE && type != OBJ_TREND) || ObjectFind(name) != 0)
         continue;                     // other objects, and lines of indicator windows
      bool fresh = false;
      int record = FindLine(name);
      if(record < 0)
        {
         // A new line: an empty record at the end of the table.
         record = g_lineCount;
         if(_TR_insertEmpty(g_lineStrings, g_lines, g_lineCount, record) != 1)
            continue;                  // the table is full
         g_lineCount++;
         g_lineStrings[record * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = name;
         fresh = true;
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
      int cell = record * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION;
      if(fresh || g_lineStrings[cell] != description)
        {
         g_lineStrings[cell] = description;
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

// The record of the chart object `name`, -1 when it has none.
int FindLine(string name)
  {
   for(int r = 0; r < g_lineCount; r++)
     {
      if(g_lineStrings[r * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] == name)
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
   string line = g_lineStrings[record * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME];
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
   double lots = adjustLots(SYMBOL_INDEX, g_market, InpLots, InpMaxLots);
   if(lots <= 0)
     {
      Print(getCmdStr(cmd), " not opened: ", DoubleToString(InpLots, 2), " lots are below the broker's minimum");
      return;
     }
   int ticket = OrderSend(Symbol(), cmd, lots, price, InpSlippage, sl, tp, line, InpMagic, 0,
                          (color)getOpeningColor(cmd, (int)clrDodgerBlue, (int)clrOrangeRed));
   if(ticket < 0)
     {
      Print(getCmdStr(cmd), " OrderSend failed, error ", GetLastError());
      return;
     }
   Print(getCmdStr(cmd), " #", ticket, " opened after a close ", getCmdStrAfter(cmd), " ", line);
   if(OrderSelect(ticket, SELECT_BY_TICKET))
      BookSelectedOrder(ticket, OrderLots());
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
   if(insertOrderAt(ORDER_SET, g_stats, g_orderSymbols, g_orders, pos, 0, OrderType(), tck, OrderLots(),
                    OrderOpenPrice(), OrderClosePrice(), OrderStopLoss(), OrderTakeProfit(), OrderSwap(),
                    (int)OrderOpenTime(), OrderMagicNumber(), tckStart, lotsStart) != 1)
     {
      Print("#", tck, " not booked: the book holds ", TL_ORDER_MAX, " orders");
      return;
     }
   g_orderSymbols[pos] = OrderSymbol();          // the library moves the elements, the EA writes the text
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
      if(pos >= 0 && removeOrderAt(ORDER_SET, g_stats, g_orderSymbols, g_orders, pos) == 1)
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
   _printArrays(ORDER_SET, g_stats, g_orderSymbols, g_orders, TL_OP_ALL, 0, g_text, TEXT_INTS, 0);   // from the start
   getOrderInfo(ORDER_SET, g_stats, g_orders, g_text, TEXT_INTS, TL_OP_ALL);                        // appended
   PrintText(g_text);
  }

//+------------------------------------------------------------------+
//| Later ticks: partial take profit and profit stop loss from lines. |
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
      double closing = getClosingPrice(SYMBOL_INDEX, cmd, g_market);   // Bid for a buy, Ask for a sell

      // A buyTP/sellTP line with a percentage that the price reached: the
      // result is the share of the starting lots to have closed by now.
      double share = _TR_filterTrendPartialTP(SYMBOL_INDEX, g_market, g_lineStrings, g_lines, g_lineCount,
                                              g_lastTrend, g_debug, TEXT_INTS, cmd, open, tp);
      if(share > 0)
        {
         if(InpShowDebug)
            PrintText(g_debug);
         double lots = getLotsToClose(share * 100, getOrderLotsStart(ORDER_SET, g_orders, slot),
                                      getOrderLots(ORDER_SET, g_orders, slot));
         lots = adjustLots(SYMBOL_INDEX, g_market, lots, 0);
         if(lots > 0 && OrderClose(tck, lots, closing, InpSlippage))
            Print(getCmdStr(cmd), " #", tck, ": ", DoubleToString(lots, 2), " lots closed at a take-profit line");
         ConsumeCommand(g_lastTrend[pair + TL_LAST_TREND_RECORD], g_lastTrend[pair + TL_LAST_TREND_KIND]);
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
         double sl = adjustSL(SYMBOL_INDEX, cmd, g_market, getSL(SYMBOL_INDEX, cmd, g_market, closing, (int)points));
         double oldSl = getOrderSL(ORDER_SET, g_orders, slot);
         // Only a stop that moves in the order's favour.
         if((oldSl == 0 || getCmdDirection(cmd) * dCompare(sl, oldSl, Digits) > 0) && OrderModify(tck, open, sl, tp, 0))
           {
            setOrderSL(ORDER_SET, g_orders, slot, sl);
            Print(getCmdStr(cmd), " #", tck, ": stop loss moved to ", DoubleToString(sl, Digits));
           }
         ConsumeCommand(g_lastTrend[pair + TL_LAST_TREND_RECORD], g_lastTrend[pair + TL_LAST_TREND_KIND]);
        }
     }
  }

// Cuts a command that has done its work out of its line's description, on
// the chart too, so that it acts once.
void ConsumeCommand(int record, int kind)
  {
   if(record < 0 || kind < 0)
      return;
   if(_TR_parseParams(g_lineStrings, g_lines, g_debug, TEXT_INTS, InpFactor, record, g_text, TEXT_INTS, kind, 1) != 1)
      return;
   string rest = intBufferToString(g_text);
   int row = record * TL_TR_STRING_COLUMNS;
   ObjectSetText(g_lineStrings[row + TL_TR_STRING_NAME], rest);
   g_lineStrings[row + TL_TR_STRING_DESCRIPTION] = rest;
   if(InpShowDebug)
      PrintText(g_debug);
  }

// Prints a text of the library line by line: the journal shows one line a Print.
void PrintText(int &buffer[])
  {
   string lines[];
   int count = StringSplit(intBufferToString(buffer), '\n', lines);
   for(int i = 0; i < count; i++)
     {
      if(StringLen(lines[i]) > 0)
         Print(lines[i]);
     }
  }
//+------------------------------------------------------------------+
