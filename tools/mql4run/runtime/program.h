// The base of every translated program: MQL4's built-in functions and
// predefined variables, each as the MQL4 reference describes it, on the
// scripted terminal. A translated program derives from it; its globals are
// members of the derived class.
#ifndef MQL4RUN_PROGRAM_H
#define MQL4RUN_PROGRAM_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "runtime/array.h"
#include "runtime/constants.h"
#include "runtime/mql_string.h"
#include "runtime/stop.h"
#include "runtime/terminal.h"

#if defined(_WIN32) && !defined(_WIN64)
#define MQL_STDCALL __attribute__((stdcall))
#else
#define MQL_STDCALL
#endif

namespace mql {

using uchar = unsigned char;
using ushort = unsigned short;
using uint = unsigned int;
using mql_long = int64_t;
using mql_ulong = uint64_t;
using datetime = int64_t;  // 8 bytes since build 600
using color = uint32_t;

template <>
inline const char16_t* dll_value<const char16_t*, string>(const string& value) { return value.utf16_pointer(); }

class ProgramBase;

// A predefined series array (Time[], Open[], ...): element `shift` is the bar
// `shift` bars back, 0 the bar forming.
template <class T>
class Series {
public:
    Series(const Terminal& terminal, const char16_t* name, T (*field)(const Bar&))
        : terminal_(terminal), name_(name), field_(field) {}
    T operator[](int shift) const {
        if (shift < 0 || shift >= terminal_.barsVisible()) arrayOutOfRange(name_, shift, terminal_.barsVisible());
        return field_(terminal_.barAt(shift));
    }

private:
    const Terminal& terminal_;
    const char16_t* name_;
    T (*field_)(const Bar&);
};

class ProgramBase {
public:
    ProgramBase(Terminal& terminal, const char16_t* name);
    virtual ~ProgramBase() = default;
    ProgramBase(const ProgramBase&) = delete;
    ProgramBase& operator=(const ProgramBase&) = delete;

    virtual int OnInit() { return INIT_SUCCEEDED; }
    virtual void OnTick() {}
    virtual void OnDeinit(const int) {}
    // Assigns every input variable its value among the terminal's inputs (the translation writes it).
    virtual void mql_reload_inputs() {}

    // Set by the terminal before OnDeinit and kept for the next OnInit.
    int uninitReason = 0;
    // The terminal's events: the predefined variables are current at each.
    int initEvent() { RefreshRates(); return OnInit(); }
    void tickEvent() { RefreshRates(); OnTick(); }

protected:
    Terminal& terminal_;
    string programName_;

    // ---- Predefined variables (docs.mql4.com/predefined), current after RefreshRates.
    double Ask = 0, Bid = 0, Point = 0;
    int Digits = 0, Bars = 0;
    Series<datetime> Time;
    Series<double> Open, High, Low, Close, Volume;

    template <class T>
    T mql_input(const char16_t* name, T fallback) const;
    template <class F>
    F mql_import(const char16_t* library, const char* function);

    // ---- Common and checkup
    template <class... A>
    void Print(const A&... parts) {
        string line;
        ((line += to_string(parts)), ...);
        terminal_.journal(line.utf8());
    }
    template <class... A>
    void Alert(const A&... parts) { Print(string(u"Alert: "), parts...); }
    int GetLastError();
    void ResetLastError() { lastError_ = 0; }
    int UninitializeReason() const { return uninitReason; }
    int MQLInfoInteger(int property) const;
    bool IsDllsAllowed() const { return terminal_.dllsAllowed; }
    bool IsTesting() const { return false; }
    // docs.mql4.com/check/istradeallowed: false without "Allow live trading" or while the trade context is busy.
    bool IsTradeAllowed() const { return terminal_.tradeAllowed; }
    bool IsConnected() const { return terminal_.connected; }
    bool RefreshRates();
    string Symbol() const { return string::from_utf8(terminal_.symbol.name); }
    int Period() const { return terminal_.symbol.period; }
    double MarketInfo(const string& symbol, int mode);
    datetime TimeCurrent() const { return terminal_.now; }

    // ---- Timeseries (docs.mql4.com/series): the chart's symbol and period only.
    int iBars(const string& symbol, int timeframe);
    datetime iTime(const string& symbol, int timeframe, int shift) { return bar(symbol, timeframe, shift).time; }
    double iOpen(const string& symbol, int timeframe, int shift) { return bar(symbol, timeframe, shift).open; }
    double iHigh(const string& symbol, int timeframe, int shift) { return bar(symbol, timeframe, shift).high; }
    double iLow(const string& symbol, int timeframe, int shift) { return bar(symbol, timeframe, shift).low; }
    double iClose(const string& symbol, int timeframe, int shift) { return bar(symbol, timeframe, shift).close; }
    mql_long iVolume(const string& symbol, int timeframe, int shift) {
        return static_cast<mql_long>(bar(symbol, timeframe, shift).volume);
    }

    // ---- Arrays
    template <class T>
    int ArraySize(const Array<T>& array) const { return array.size(); }
    template <class T>
    int ArrayResize(Array<T>& array, int size, int = 0) { return array.resize(size); }
    template <class T, class V>
    int ArrayInitialize(Array<T>& array, V value) {
        for (int i = 0; i < array.size(); ++i) array[i] = static_cast<T>(value);
        return array.size();
    }

    // ---- Strings and conversions
    int StringLen(const string& text) const { return text.length(); }
    string StringSubstr(const string& text, int start, int length = -1) const;
    int StringFind(const string& text, const string& match, int start = 0) const;
    int StringSplit(const string& text, ushort separator, Array<string>& result);
    int StringToCharArray(const string& text, Array<uchar>& array, int start = 0, int count = -1,
                          uint codepage = CP_ACP);
    string CharArrayToString(const Array<uchar>& array, int start = 0, int count = -1, uint codepage = CP_ACP) const;
    string IntegerToString(mql_long number, int length = 0, ushort fill = u' ') const;
    // docs.mql4.com/convert/stringtointeger: the leading whole number of the text, 0 when there is none.
    mql_long StringToInteger(const string& text) const { return std::strtoll(text.utf8().c_str(), nullptr, 10); }
    string DoubleToString(double value, int digits = 8) const;
    double NormalizeDouble(double value, int digits) const { return terminal_.normalize(value, digits); }
    // ---- Math (docs.mql4.com/math): the result is a double.
    double MathFloor(double value) const { return std::floor(value); }
    double MathMin(double a, double b) const { return a < b ? a : b; }
    double MathMax(double a, double b) const { return a > b ? a : b; }
    // docs.mql4.com/convert/stringtodouble: the leading number of the text, 0 when there is none.
    double StringToDouble(const string& text) const { return std::strtod(text.utf8().c_str(), nullptr); }
    // docs.mql4.com/strings/stringgetcharacter: 0 outside the text.
    ushort StringGetCharacter(const string& text, int position) const;
    // docs.mql4.com/convert/stringtotime: "yyyy.mm.dd [hh:mi]"; a day or
    // month past its end runs on into the next, as the calendar counts.
    datetime StringToTime(const string& text) const;
    string TimeToString(datetime value, int mode = TIME_DATE | TIME_MINUTES) const;

    // ---- Files (docs.mql4.com/files): reading a binary file of the sandbox.
    int FileOpen(const string& name, int flags, short delimiter = u';', uint codepage = CP_ACP);
    void FileClose(int handle) { files_.erase(handle); }
    mql_ulong FileSize(int handle);
    uint FileReadArray(int handle, Array<uchar>& array, int start = 0, int count = WHOLE_ARRAY);

    // ---- Trading (docs.mql4.com/trading)
    int OrdersTotal() const { return static_cast<int>(terminal_.trades.size()); }
    int OrdersHistoryTotal() const { return static_cast<int>(terminal_.closedOrders.size()); }
    bool OrderSelect(int index, int select, int pool = MODE_TRADES);
    int OrderTicket() { return selected().ticket; }
    int OrderType() { return selected().type; }
    double OrderLots() { return selected().lots; }
    double OrderOpenPrice() { return selected().openPrice; }
    double OrderClosePrice();
    double OrderStopLoss() { return selected().stopLoss; }
    double OrderTakeProfit() { return selected().takeProfit; }
    double OrderSwap() { selected(); return 0.0; }
    double OrderProfit();
    datetime OrderOpenTime() { return selected().openTime; }
    datetime OrderCloseTime() { return selected().closeTime; }
    int OrderMagicNumber() { return selected().magic; }
    string OrderComment() { return string::from_utf8(selected().comment); }
    string OrderSymbol() { selected(); return Symbol(); }
    int OrderSend(const string& symbol, int cmd, double volume, double price, int slippage, double stoploss,
                  double takeprofit, const string& comment = mql::null, int magic = 0, datetime expiration = 0,
                  color arrow = clrNONE);
    bool OrderModify(int ticket, double price, double stoploss, double takeprofit, datetime expiration,
                     color arrow = clrNONE);
    bool OrderClose(int ticket, double lots, double price, int slippage, color arrow = clrNONE);

    // ---- Chart objects (docs.mql4.com/objects)
    int ObjectsTotal(int type = EMPTY) const;
    string ObjectName(int index);
    int ObjectFind(const string& name) const { return objectIndex(name) < 0 ? -1 : 0; }
    int ObjectType(const string& name);
    double ObjectGet(const string& name, int property);
    bool ObjectSet(const string& name, int property, double value);
    double ObjectGetValueByShift(const string& name, int shift);
    string ObjectDescription(const string& name);
    bool ObjectSetText(const string& name, const string& text, int size = 0, const string& font = mql::null,
                       color textColor = clrNONE);
    bool ObjectCreate(const string& name, int type, int window, datetime time1, double price1, datetime time2 = 0,
                      double price2 = 0);
    bool ObjectDelete(const string& name);

    // ---- Terminal global variables (docs.mql4.com/globals): kept by the terminal across restarts.
    datetime GlobalVariableSet(const string& name, double value);
    double GlobalVariableGet(const string& name);
    bool GlobalVariableCheck(const string& name) const { return terminal_.globals.count(name.units()) != 0; }
    bool GlobalVariableDel(const string& name) { return terminal_.globals.erase(name.units()) != 0; }

private:
    const Bar& bar(const string& symbol, int timeframe, int shift);
    const Order& selected();
    int objectIndex(const string& name) const;
    void failWith(int error) { lastError_ = error; }
    int orderIndex(int ticket) const;

    // An open file: its bytes, read whole at FileOpen, and the read position.
    struct OpenFile {
        std::string bytes;
        std::size_t position = 0;
    };
    std::map<int, OpenFile> files_;
    int nextFileHandle_ = 1;

    int lastError_ = 0;
    bool haveSelection_ = false;
    Order selection_{};
    int selectedTicket_ = 0;
};

template <class T>
T ProgramBase::mql_input(const char16_t* name, T fallback) const {
    const auto found = terminal_.inputs.find(name);
    if (found == terminal_.inputs.end()) return fallback;
    const std::string text = string(found->second).utf8();
    if constexpr (std::is_same_v<T, string>) {
        return string(found->second);
    } else if constexpr (std::is_same_v<T, bool>) {
        return text == "true" || text == "1";
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(std::strtod(text.c_str(), nullptr));
    } else {
        return static_cast<T>(std::strtoll(text.c_str(), nullptr, 10));
    }
}

template <class F>
F ProgramBase::mql_import(const char16_t* library, const char* function) {
    // The terminal refuses every DLL call when DLL imports are not allowed,
    // and stops the program at the call of a function it cannot find.
    if (!terminal_.dllsAllowed) {
        stopProgram("DLL function call is not allowed: '" + string(library).utf8() + "::" + function + "'",
                    ERR_DLL_CALLS_NOT_ALLOWED);
    }
    void* address = terminal_.dllFunction(string(library).utf8(), function);
    if (address == nullptr) {
        stopProgram("cannot find '" + std::string(function) + "' in '" + string(library).utf8() + "'",
                    ERR_CANNOT_CALL_FUNCTION);
    }
    F f;
    static_assert(sizeof f == sizeof address, "a function's address fits a pointer");
    std::memcpy(&f, &address, sizeof f);
    return f;
}

}  // namespace mql

#endif
