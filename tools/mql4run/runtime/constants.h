// The MQL4 constants the runner knows, with the values of the MQL4
// reference (docs.mql4.com/constants).
#ifndef MQL4RUN_CONSTANTS_H
#define MQL4RUN_CONSTANTS_H

#include <cstdint>

namespace mql {

// Code pages (docs.mql4.com/constants/io_constants/codepageusage).
inline constexpr unsigned CP_ACP = 0;
inline constexpr unsigned CP_UTF8 = 65001;

// WHOLE_ARRAY is 0 in the reference's table of other constants
// (docs.mql4.com/constants/namedconstants/otherconstants), while the
// functions that take a count document -1 as "all": a build may take either,
// so the runner is built with each (MQL4RUN_WHOLE_ARRAY).
#ifndef MQL4RUN_WHOLE_ARRAY
#define MQL4RUN_WHOLE_ARRAY 0
#endif
inline constexpr int WHOLE_ARRAY = MQL4RUN_WHOLE_ARRAY;
inline constexpr int EMPTY = -1;

inline constexpr int OP_BUY = 0, OP_SELL = 1, OP_BUYLIMIT = 2, OP_SELLLIMIT = 3, OP_BUYSTOP = 4, OP_SELLSTOP = 5;
inline constexpr int SELECT_BY_POS = 0, SELECT_BY_TICKET = 1;
inline constexpr int MODE_TRADES = 0, MODE_HISTORY = 1;
inline constexpr int MODE_LOW = 1, MODE_HIGH = 2, MODE_TIME = 5, MODE_BID = 9, MODE_ASK = 10, MODE_POINT = 11,
                     MODE_DIGITS = 12, MODE_SPREAD = 13, MODE_STOPLEVEL = 14, MODE_LOTSIZE = 15, MODE_TICKVALUE = 16,
                     MODE_MINLOT = 23, MODE_LOTSTEP = 24, MODE_MAXLOT = 25;
inline constexpr int OBJ_VLINE = 0, OBJ_HLINE = 1, OBJ_TREND = 2;
inline constexpr int OBJPROP_TIME1 = 0, OBJPROP_PRICE1 = 1, OBJPROP_TIME2 = 2, OBJPROP_PRICE2 = 3,
                     OBJPROP_COLOR = 6;
inline constexpr int MQL_PROGRAM_TYPE = 2, MQL_DLLS_ALLOWED = 5, MQL_TESTER = 6;
inline constexpr int INIT_SUCCEEDED = 0, INIT_FAILED = 1, INIT_PARAMETERS_INCORRECT = 2, INIT_AGENT_NOT_SUITABLE = 3;
// Deinitialization reasons (docs.mql4.com/constants/namedconstants/uninit).
inline constexpr int REASON_PROGRAM = 0, REASON_REMOVE = 1, REASON_RECOMPILE = 2, REASON_CHARTCHANGE = 3,
                     REASON_CHARTCLOSE = 4, REASON_PARAMETERS = 5, REASON_ACCOUNT = 6, REASON_TEMPLATE = 7,
                     REASON_INITFAILED = 8, REASON_CLOSE = 9;
inline constexpr uint32_t clrNONE = 0xFFFFFFFFu, CLR_NONE = 0xFFFFFFFFu;
inline constexpr uint32_t clrDodgerBlue = 0xFF901Eu, clrOrangeRed = 0x0045FFu, clrRed = 0x0000FFu,
                          clrBlue = 0xFF0000u, clrGreen = 0x008000u, clrWhite = 0xFFFFFFu, clrBlack = 0u;

// Runtime and trade errors (docs.mql4.com/constants/errorswarnings/errorcodes).
inline constexpr int ERR_NO_ERROR = 0, ERR_NO_RESULT = 1, ERR_COMMON_ERROR = 2, ERR_INVALID_TRADE_PARAMETERS = 3,
                     ERR_INVALID_PRICE = 129, ERR_INVALID_STOPS = 130, ERR_INVALID_TRADE_VOLUME = 131,
                     ERR_MARKET_CLOSED = 132, ERR_TRADE_DISABLED = 133, ERR_NOT_ENOUGH_MONEY = 134,
                     ERR_PRICE_CHANGED = 135, ERR_OFF_QUOTES = 136, ERR_REQUOTE = 138, ERR_TRADE_CONTEXT_BUSY = 146,
                     ERR_ARRAY_INDEX_OUT_OF_RANGE = 4002, ERR_DLL_CALLS_NOT_ALLOWED = 4017,
                     ERR_CANNOT_LOAD_LIBRARY = 4018, ERR_CANNOT_CALL_FUNCTION = 4019, ERR_INVALID_FUNCTION_PARAMVALUE = 4051,
                     ERR_GLOBAL_VARIABLE_NOT_FOUND = 4058, ERR_OBJECT_DOES_NOT_EXIST = 4202, ERR_INVALID_TICKET = 4108,
                     ERR_UNKNOWN_SYMBOL = 4106, ERR_OBJECT_ALREADY_EXISTS = 4200;

// File opening flags (docs.mql4.com/constants/io_constants/fileflags) and
// the date formats of TimeToString (docs.mql4.com/convert/timetostring).
inline constexpr int FILE_READ = 1, FILE_WRITE = 2, FILE_BIN = 4, FILE_CSV = 8, FILE_TXT = 16, FILE_ANSI = 32,
                     FILE_UNICODE = 64, FILE_SHARE_READ = 128, FILE_SHARE_WRITE = 256, FILE_REWRITE = 512,
                     FILE_COMMON = 4096;
inline constexpr int INVALID_HANDLE = -1;
inline constexpr int TIME_DATE = 1, TIME_MINUTES = 2, TIME_SECONDS = 4;
// File errors (docs.mql4.com/constants/errorswarnings/errorcodes).
inline constexpr int ERR_WRONG_FILENAME = 5002, ERR_CANNOT_OPEN_FILE = 5004, ERR_INVALID_FILEHANDLE = 5008;

}  // namespace mql

#endif
