# Checks the calls of an MQL4 program against include/tradelib.h: every call
# of a library function passes as many arguments as the header declares, no
# call names a function that only C++ callers have, and every other call
# names a function that the program or the import header defines or an MQL4
# function known to this check (the list below; add to it when a program
# uses another one). Fails naming the file, line and function of each fault.
#
# Usage: cmake -DHEADER=<tradelib.h> -DSOURCE=<program.mq4> [-DDEFINITIONS=<tradelib.mqh>]
#              -P mql4_calls.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/mql4_common.cmake)

set(mql4_functions
    # common, checks and terminal
    Alert Comment DebugBreak ExpertRemove GetLastError GetMicrosecondCount GetTickCount IsConnected
    IsDemo IsDllsAllowed IsExpertEnabled IsLibrariesAllowed IsOptimization IsStopped IsTesting
    IsTradeAllowed IsTradeContextBusy IsVisualMode MessageBox MQLInfoInteger MQLInfoString
    PeriodSeconds Period PlaySound Print PrintFormat RefreshRates ResetLastError SendMail
    SendNotification SetUserError Sleep Symbol TerminalClose TerminalCompany TerminalInfoDouble
    TerminalInfoInteger TerminalInfoString TerminalName TerminalPath UninitializeReason ZeroMemory
    EventSetMillisecondTimer EventSetTimer EventKillTimer EventChartCustom
    # account
    AccountBalance AccountCompany AccountCredit AccountCurrency AccountEquity AccountFreeMargin
    AccountInfoDouble AccountInfoInteger AccountInfoString AccountLeverage AccountMargin AccountName
    AccountNumber AccountProfit AccountServer AccountStopoutLevel AccountStopoutMode
    # arrays
    ArrayBsearch ArrayCompare ArrayCopy ArrayCopyRates ArrayCopySeries ArrayDimension ArrayFill
    ArrayFree ArrayGetAsSeries ArrayInitialize ArrayIsDynamic ArrayIsSeries ArrayMaximum
    ArrayMinimum ArrayRange ArrayResize ArraySetAsSeries ArraySize ArraySort
    # conversion
    CharArrayToString CharToStr CharToString ColorToARGB ColorToString DoubleToStr DoubleToString
    EnumToString IntegerToString NormalizeDouble ShortArrayToString ShortToString StringFormat
    StringToCharArray StringToColor StringToDouble StringToInteger StringToShortArray StringToTime
    StrToDouble StrToInteger StrToTime TimeToStr TimeToString
    # maths
    MathAbs MathArccos MathArcsin MathArctan MathCeil MathCos MathExp MathFloor MathIsValidNumber
    MathLog MathLog10 MathMax MathMin MathMod MathPow MathRand MathRound MathSin MathSqrt MathSrand
    MathTan fabs fmax fmin fmod pow round floor ceil sqrt log exp rand srand
    # strings
    StringAdd StringBufferLen StringCompare StringConcatenate StringFill StringFind StringGetChar
    StringGetCharacter StringInit StringLen StringReplace StringSetChar StringSetCharacter
    StringSplit StringSubstr StringToLower StringToUpper StringTrimLeft StringTrimRight
    # date and time
    Day DayOfWeek DayOfYear Hour Minute Month Seconds StructToTime TimeCurrent TimeDay
    TimeDayOfWeek TimeDayOfYear TimeDaylightSavings TimeGMT TimeGMTOffset TimeHour TimeLocal
    TimeMinute TimeMonth TimeSeconds TimeToStruct TimeYear Year
    # market information and series
    MarketInfo SymbolInfoDouble SymbolInfoInteger SymbolInfoString SymbolInfoTick SymbolName
    SymbolSelect SymbolsTotal SeriesInfoInteger CopyClose CopyHigh CopyLow CopyOpen CopyRates
    CopyTickVolume CopyTime iBars iBarShift iClose iHigh iHighest iLow iLowest iOpen iTime iVolume
    # indicators
    iAC iAD iADX iAlligator iAO iATR iBands iBearsPower iBullsPower iCCI iCustom iDeMarker
    iEnvelopes iForce iFractals iGator iIchimoku iMA iMACD iMFI iMomentum iOBV iOsMA iRSI iRVI
    iSAR iStdDev iStochastic iWPR
    # charts
    ChartFirst ChartGetDouble ChartGetInteger ChartGetString ChartID ChartNext ChartPeriod
    ChartRedraw ChartSetDouble ChartSetInteger ChartSetString ChartSymbol WindowFind
    WindowRedraw WindowsTotal
    # objects
    ObjectCreate ObjectDelete ObjectDescription ObjectFind ObjectGet ObjectGetDouble
    ObjectGetInteger ObjectGetShiftByValue ObjectGetString ObjectGetTimeByValue
    ObjectGetValueByShift ObjectGetValueByTime ObjectMove ObjectName ObjectSet ObjectSetDouble
    ObjectSetInteger ObjectSetString ObjectSetText ObjectsDeleteAll ObjectsTotal ObjectType
    # trading
    OrderClose OrderCloseBy OrderClosePrice OrderCloseTime OrderComment OrderCommission
    OrderDelete OrderExpiration OrderLots OrderMagicNumber OrderModify OrderOpenPrice
    OrderOpenTime OrderPrint OrderProfit OrderSelect OrderSend OrdersHistoryTotal OrderStopLoss
    OrdersTotal OrderSwap OrderSymbol OrderTakeProfit OrderTicket OrderType
    # global variables and files
    GlobalVariableCheck GlobalVariableDel GlobalVariableGet GlobalVariableSet GlobalVariablesTotal
    FileClose FileOpen FileReadString FileWrite FileWriteString)

# Words that may stand before '(' without naming a function.
set(mql4_words if while for switch return sizeof else do case)
# Type names: before '(' a cast; before a name followed by '(' a definition.
set(mql4_types void bool char uchar short ushort int uint long ulong float double string color datetime)

# scan(<path> <out-definitions> <out-calls>): the functions the file defines
# or declares, and its calls as "name|line|arguments" entries.
function(scan path out_definitions out_calls)
  file(READ "${path}" text)
  string(REPLACE "\r" "" text "${text}")
  # Escaped backslashes and quotes first, so that a text literal ends at its
  # first remaining quote; the lengths, and so the lines, stay the same.
  string(REPLACE "\\\\" "__" text "${text}")
  string(REPLACE "\\\"" "__" text "${text}")
  string(REPLACE "\\'" "__" text "${text}")

  # Comments and literals out, keeping every line break.
  set(code "")
  while(NOT text STREQUAL "")
    string(REGEX MATCH "^[^/\"']+" plain "${text}")
    if(NOT plain STREQUAL "")
      string(APPEND code "${plain}")
      string(LENGTH "${plain}" length)
      string(SUBSTRING "${text}" ${length} -1 text)
      continue()
    endif()
    string(SUBSTRING "${text}" 0 2 start)
    if(start STREQUAL "//")
      string(FIND "${text}" "\n" end)
      if(end LESS 0)
        set(text "")
      else()
        string(SUBSTRING "${text}" ${end} -1 text)
      endif()
    elseif(start STREQUAL "/*")
      string(FIND "${text}" "*/" end)
      if(end LESS 0)
        message(FATAL_ERROR "${path}: a comment is not closed")
      endif()
      string(SUBSTRING "${text}" 0 ${end} comment)
      string(REGEX REPLACE "[^\n]" "" breaks "${comment}")
      string(APPEND code " ${breaks}")
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${text}" ${end} -1 text)
    elseif(text MATCHES "^(\"[^\"\n]*\")")
      string(APPEND code "\"\"")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      string(SUBSTRING "${text}" ${length} -1 text)
    elseif(text MATCHES "^('[^'\n]*')")
      string(APPEND code "0")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      string(SUBSTRING "${text}" ${length} -1 text)
    elseif(start MATCHES "^[\"']")
      string(REGEX MATCH "^[^\n]*" rest "${text}")
      message(FATAL_ERROR "${path}: a literal is not closed: ${rest}")
    else()
      string(APPEND code "/")
      string(SUBSTRING "${text}" 1 -1 text)
    endif()
  endwhile()

  string(REPLACE ";" "${TL_TOKEN_SEMICOLON}" code "${code}")
  string(REPLACE "[" "${TL_TOKEN_OPEN}" code "${code}")
  string(REPLACE "]" "${TL_TOKEN_CLOSE}" code "${code}")
  string(REPLACE "\n" ";" lines "${code}")

  set(definitions "")
  set(calls "")
  set(types ${mql4_types})
  # The open brackets, innermost last: "(" entries are "name|line|commas|filled"
  # (an empty name for a bracket that opens no call), others "[" or "{".
  set(stack "")
  set(previous "")
  set(before_previous "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*#")
      continue()
    endif()
    # A ';' cannot be a list element: '@', which MQL4 code never holds, stands for it.
    string(REPLACE "${TL_TOKEN_SEMICOLON}" " @ " line "${line}")
    string(REPLACE "${TL_TOKEN_OPEN}" " { " line "${line}")
    string(REPLACE "${TL_TOKEN_CLOSE}" " } " line "${line}")
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*|[0-9][A-Za-z0-9_.]*|[^ \t]" tokens "${line}")
    foreach(token IN LISTS tokens)
      # Any token but a closing one fills the innermost open call.
      if(stack AND NOT token STREQUAL ")")
        list(GET stack -1 top)
        if(top MATCHES "^([^|]*)\\|([0-9]+)\\|([0-9]+)\\|0$")
          list(POP_BACK stack)
          list(APPEND stack "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${CMAKE_MATCH_3}|1")
        endif()
      endif()

      if(token STREQUAL "(")
        set(entry "|0|0|0")
        if(previous MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" AND NOT previous IN_LIST mql4_words
           AND NOT previous IN_LIST types AND NOT before_previous STREQUAL ".")
          if(before_previous IN_LIST types)
            list(APPEND definitions "${previous}")
          else()
            set(entry "${previous}|${line_number}|0|0")
          endif()
        endif()
        list(APPEND stack "${entry}")
      elseif(token STREQUAL "{" OR token STREQUAL "[")
        list(APPEND stack "{")
      elseif(token STREQUAL "," AND stack)
        list(GET stack -1 top)
        if(top MATCHES "^([^|]*)\\|([0-9]+)\\|([0-9]+)\\|([01])$")
          math(EXPR commas "${CMAKE_MATCH_3} + 1")
          list(POP_BACK stack)
          list(APPEND stack "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${commas}|${CMAKE_MATCH_4}")
        endif()
      elseif(token STREQUAL ")" OR token STREQUAL "}" OR token STREQUAL "]")
        if(NOT stack)
          message(FATAL_ERROR "${path}:${line_number}: '${token}' closes nothing")
        endif()
        list(POP_BACK stack top)
        if(top MATCHES "^([^|]+)\\|([0-9]+)\\|([0-9]+)\\|([01])$")
          if(CMAKE_MATCH_4)
            math(EXPR arguments "${CMAKE_MATCH_3} + 1")
          else()
            set(arguments 0)
          endif()
          list(APPEND calls "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|${arguments}")
        endif()
      elseif(previous MATCHES "^(struct|class|enum)$")
        list(APPEND types "${token}")
      endif()
      set(before_previous "${previous}")
      set(previous "${token}")
    endforeach()
  endforeach()
  if(stack)
    message(FATAL_ERROR "${path}: a bracket is not closed")
  endif()
  set(${out_definitions} "${definitions}" PARENT_SCOPE)
  set(${out_calls} "${calls}" PARENT_SCOPE)
endfunction()

tl_export_declarations("${HEADER}" TL)
scan("${SOURCE}" definitions calls)
if(DEFINITIONS)
  scan("${DEFINITIONS}" more_definitions ignored)
  list(APPEND definitions ${more_definitions})
endif()

set(faults 0)
set(checked 0)
set(called "")
foreach(call IN LISTS calls)
  string(REPLACE "|" ";" call "${call}")
  list(GET call 0 name)
  list(GET call 1 line)
  list(GET call 2 arguments)
  set(where "${SOURCE}:${line}")
  if(name IN_LIST TL_NAMES)
    set(declared ${TL_ARGC_${name}})
    if(NOT arguments EQUAL declared)
      message(NOTICE "${where}: error: ${name} called with ${arguments} arguments, declared with ${declared} in ${HEADER}")
      math(EXPR faults "${faults} + 1")
    endif()
    math(EXPR checked "${checked} + 1")
    list(APPEND called "${name}")
  elseif(name IN_LIST TL_CXX_NAMES)
    message(NOTICE "${where}: error: ${name} is declared for C++ callers only; an Expert Advisor cannot import it")
    math(EXPR faults "${faults} + 1")
  elseif(NOT name IN_LIST definitions AND NOT name IN_LIST mql4_functions)
    message(NOTICE "${where}: error: ${name} is neither declared in ${HEADER} nor defined in the program nor a known MQL4 function")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${SOURCE}: ${faults} faulty calls")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "${SOURCE}: no call of a library function found")
endif()
list(REMOVE_DUPLICATES called)
list(LENGTH called functions)
message(STATUS "${SOURCE}: ${checked} calls of ${functions} library functions agree with ${HEADER}")
