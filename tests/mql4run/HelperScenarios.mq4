//+------------------------------------------------------------------+
//| HelperScenarios.mq4: the Tl helpers and tl_ wrappers of          |
//| tradelib.mqh as an Expert Advisor calls them, with texts longer   |
//| than their slot, non-ASCII and empty texts, and the editors       |
//| rotating the bridged arrays.                                      |
//+------------------------------------------------------------------+
#property strict
#include <tradelib.mqh>
#include <check.mqh>

int    g_symbols[TL_SYMBOLS_INTS];
int    g_lineStrings[TL_TR_STRINGS_INTS];
int    g_small[8];                        // 2 elements with slots of 2 ints: 7 bytes and the terminator
double g_lines[TL_TR_TABLE_DOUBLES];
int    g_text[64];

string Repeat(string text, int times)
  {
   string out = "";
   for(int i = 0; i < times; i++)
      out = out + text;
   return(out);
  }

void Handshake()
  {
   CheckInt(tl_libInit(TL_VERSION), 0, "tl_libInit(TL_VERSION)");
   Check(tl_libInit("1.00824") != 0, "tl_libInit of another version");
   CheckText(TlLibraryVersion(), TL_VERSION, "TlLibraryVersion");
  }

void Texts()
  {
   uchar chars[];
   CheckInt(TlToChars("abc\x20AC", chars), 6, "TlToChars counts UTF-8 bytes");
   CheckInt(ArraySize(chars), 7, "TlToChars terminates");
   CheckText(TlFromChars(chars), "abc\x20AC", "TlFromChars");
   CheckInt(TlToChars("", chars), 0, "TlToChars of an empty text");
   CheckText(tl_strToUpper("abc\x20AC\x00FC"), "ABC\x20AC\x00FC", "tl_strToUpper keeps non-ASCII");
   CheckText(tl_strToLower("ABC"), "abc", "tl_strToLower");
   CheckText(tl_getCmdStr(OP_BUY), "BUY      ", "tl_getCmdStr");
   CheckText(tl_getCmdStrAfter(OP_SELL), "below", "tl_getCmdStrAfter");
   CheckText(tl_getCmdStringValue(OP_SELL, "b", "s\x00E9", "o"), "s\x00E9", "tl_getCmdStringValue");
   CheckText(tl_getTRCmdStr(TL_TR_SELL_REVERSAL), "sellReversal", "tl_getTRCmdStr");
   CheckText(tl_getTRCmdStr(99), "??", "tl_getTRCmdStr outside the kinds");
   CheckInt(tl_isStrNull(""), 0, "tl_isStrNull of an empty text");
   CheckText(tl_getStrategyStr(-12345), "INVALID!", "tl_getStrategyStr of an unknown code");
   int position = resetIntBuffer(g_text);
   position = tl_printToIntBuffer(g_text, 64, position, "Gr\x00FC\x00DF ", -1);
   position = tl_printToIntBuffer(g_text, 64, position, "\x20AC", -1);
   CheckText(tl_intBufferToString(g_text), "Gr\x00FC\x00DF \x20AC", "tl_printToIntBuffer and tl_intBufferToString");
  }

void Symbols()
  {
   Check(TlSymbolsPrepare(g_symbols), "TlSymbolsPrepare");
   Check(TlSymbolsSet(g_symbols, 0, "EURUSD"), "TlSymbolsSet of ASCII");
   CheckText(TlSymbolsGet(g_symbols, 0), "EURUSD", "TlSymbolsGet");
   string euros = Repeat("\x20AC", 11);   // 33 bytes: longer than the 31 of a symbol slot
   Check(!TlSymbolsSet(g_symbols, 1, euros), "TlSymbolsSet of a cut text is false");
   CheckText(TlSymbolsGet(g_symbols, 1), Repeat("\x20AC", 10), "11 euro signs read back as 10");
   Check(StringFind(TlSymbolsGet(g_symbols, 1), "\xFFFD") < 0, "no broken character");
   Check(TlSymbolsSet(g_symbols, 2, ""), "TlSymbolsSet of an empty text");
   CheckText(TlSymbolsGet(g_symbols, 2), "", "an empty symbol");
   Check(!TlSymbolsSet(g_symbols, TL_ORDER_SET_SLOTS, "X"), "TlSymbolsSet past the last slot is refused");
   CheckText(tl_getOrderSymbol(0, g_symbols, 0), "EURUSD", "tl_getOrderSymbol");
   Check(TlSymbolsCheck(g_symbols), "TlSymbolsCheck");
  }

void SmallSlots()
  {
   CheckInt(bridgeStringsSize(2, 2), ArraySize(g_small), "bridgeStringsSize");
   CheckInt(bridgePrepareStrings(g_small, ArraySize(g_small), 2, 2), 2, "bridgePrepareStrings");
   Check(!TlStringSet(g_small, 2, 2, 0, "abc\x20AC\x00FC"), "a 8-byte text in a 7-byte slot is cut");
   CheckText(TlStringGet(g_small, 2, 2, 0), "abc\x20AC", "cut at the last whole character");
   Check(TlStringSet(g_small, 2, 2, 1, "a\x20ACbcd"), "an exactly fitting text");
   CheckText(TlStringGet(g_small, 2, 2, 1), "a\x20ACbcd", "read back whole");
   CheckInt(tl_bridgeSetString(g_small, ArraySize(g_small), 2, 2, 1, "EURUSD.pro"), 7, "tl_bridgeSetString cuts ASCII");
   CheckInt(tl_bridgeSetString(g_small, ArraySize(g_small), 2, 2, 5, "x"), -1, "tl_bridgeSetString refuses an index");
  }

void LineStrings()
  {
   Check(TlTrStringsPrepare(g_lineStrings), "TlTrStringsPrepare");
   ArrayInitialize(g_lines, 0.0);
   int count = 0;
   // Two records, then one inserted before them: the editors move whole elements.
   CheckInt(_TR_insertEmpty(g_lineStrings, g_lines, count, 0), 1, "_TR_insertEmpty at 0");
   count++;
   Check(TlTrStringsSet(g_lineStrings, 0, "Linie \x00DC", "buyStart 5"), "TlTrStringsSet of a non-ASCII name");
   CheckInt(_TR_insertEmpty(g_lineStrings, g_lines, count, 1), 1, "_TR_insertEmpty at 1");
   count++;
   Check(!TlTrStringsSet(g_lineStrings, 1, "second", Repeat("d", 300)), "a description over 255 bytes is cut");
   CheckInt(StringLen(TlTrStringsDescription(g_lineStrings, 1)), 255, "the description cut to its slot");
   CheckInt(_TR_insertEmpty(g_lineStrings, g_lines, count, 0), 1, "_TR_insertEmpty before both");
   count++;
   TlTrStringsSet(g_lineStrings, 0, "first", "sellSL 10");
   CheckText(TlTrStringsName(g_lineStrings, 1), "Linie \x00DC", "record 0 moved to 1 with its name");
   CheckText(TlTrStringsDescription(g_lineStrings, 1), "buyStart 5", "and its description");
   CheckText(TlTrStringsName(g_lineStrings, 2), "second", "record 1 moved to 2");
   Check(TlTrStringsCheck(g_lineStrings), "TlTrStringsCheck after the rotation");
   CheckInt(_TR_removeAt(g_lineStrings, g_lines, count, 0), 1, "_TR_removeAt 0");
   count--;
   CheckText(TlTrStringsName(g_lineStrings, 0), "Linie \x00DC", "the records move down");
   CheckInt(TlTrStringIndex(TL_TR_RECORDS, TL_TR_STRING_NAME), -1, "TlTrStringIndex past the table");
   CheckText(TlTrStringsName(g_lineStrings, TL_TR_RECORDS), "", "a name past the table");
  }

// A dynamic array moves when it is resized: its descriptors keep pointing at the old block.
void MovedArray()
  {
   int moving[];
   int size = bridgeStringsSize(2, 2);
   ArrayResize(moving, size);
   bridgePrepareStrings(moving, ArraySize(moving), 2, 2);
   CheckInt(bridgeCheckStrings(moving, ArraySize(moving), 2, 2), 1, "a prepared dynamic array");
   ArrayResize(moving, size + 1);
   CheckInt(bridgeCheckStrings(moving, ArraySize(moving), 2, 2), 0, "its descriptors after a resize point elsewhere");
  }

void Errors()
  {
   ResetLastError();
   ObjectDescription("no such object");
   CheckInt(GetLastError(), 4202, "GetLastError after a missing object");
   CheckInt(GetLastError(), 0, "GetLastError is reset by reading it");
  }

int OnInit()
  {
   Handshake();
   Texts();
   Symbols();
   SmallSlots();
   LineStrings();
   MovedArray();
   Errors();
   CheckSummary();
   return(g_failed == 0 ? INIT_SUCCEEDED : INIT_FAILED);
  }
