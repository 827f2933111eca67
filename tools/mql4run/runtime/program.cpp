#include "runtime/program.h"

#include <cmath>
#include <cstdio>

namespace mql {

namespace {
datetime barTime(const Bar& b) { return b.time; }
double barOpen(const Bar& b) { return b.open; }
double barHigh(const Bar& b) { return b.high; }
double barLow(const Bar& b) { return b.low; }
double barClose(const Bar& b) { return b.close; }
double barVolume(const Bar& b) { return b.volume; }
}  // namespace

ProgramBase::ProgramBase(Terminal& terminal, const char16_t* name)
    : terminal_(terminal),
      programName_(name),
      Time(terminal, u"Time", barTime),
      Open(terminal, u"Open", barOpen),
      High(terminal, u"High", barHigh),
      Low(terminal, u"Low", barLow),
      Close(terminal, u"Close", barClose),
      Volume(terminal, u"Volume", barVolume) {
    RefreshRates();
}

int ProgramBase::GetLastError() {
    // Reading the last error resets it (docs.mql4.com/check/getlasterror).
    const int error = lastError_;
    lastError_ = 0;
    return error;
}

int ProgramBase::MQLInfoInteger(int property) const {
    if (property == MQL_DLLS_ALLOWED) return terminal_.dllsAllowed ? 1 : 0;
    if (property == MQL_PROGRAM_TYPE) return 2;  // an Expert Advisor
    return 0;
}

bool ProgramBase::RefreshRates() {
    Ask = terminal_.ask;
    Bid = terminal_.bid;
    Point = terminal_.symbol.point;
    Digits = terminal_.symbol.digits;
    Bars = terminal_.barsVisible();
    return true;
}

double ProgramBase::MarketInfo(const string& symbol, int mode) {
    const Terminal::Symbol& s = terminal_.symbol;
    if (symbol.utf8() != s.name) {
        failWith(ERR_UNKNOWN_SYMBOL);
        return 0;
    }
    switch (mode) {
        case MODE_BID: return terminal_.bid;
        case MODE_ASK: return terminal_.ask;
        case MODE_POINT: return s.point;
        case MODE_DIGITS: return s.digits;
        case MODE_SPREAD: return s.spread;
        case MODE_STOPLEVEL: return s.stopLevel;
        case MODE_MINLOT: return s.minLot;
        case MODE_MAXLOT: return s.maxLot;
        case MODE_LOTSTEP: return s.lotStep;
        case MODE_TICKVALUE: return s.pointValue;
        case MODE_TIME: return static_cast<double>(terminal_.now);
        default: failWith(ERR_INVALID_FUNCTION_PARAMVALUE); return 0;
    }
}

const Bar& ProgramBase::bar(const string& symbol, int timeframe, int shift) {
    const bool chart = (symbol.is_null() || symbol.utf8() == terminal_.symbol.name) &&
                       (timeframe == 0 || timeframe == terminal_.symbol.period);
    if (!chart) stopProgram("the runner has the chart's symbol and period only", ERR_UNKNOWN_SYMBOL);
    if (shift < 0 || shift >= terminal_.barsVisible()) {
        static const Bar none{};
        return none;  // iTime and its siblings give 0 past the history
    }
    return terminal_.barAt(shift);
}

int ProgramBase::iBars(const string& symbol, int timeframe) {
    bar(symbol, timeframe, 0);
    return terminal_.barsVisible();
}

string ProgramBase::StringSubstr(const string& text, int start, int length) const {
    const std::u16string& u = text.units();
    if (start < 0 || start >= static_cast<int>(u.size())) return string(u"");
    const std::size_t n = length < 0 ? std::u16string::npos : static_cast<std::size_t>(length);
    return string(u.substr(static_cast<std::size_t>(start), n));
}

int ProgramBase::StringFind(const string& text, const string& match, int start) const {
    if (start < 0) start = 0;
    const std::size_t at = text.units().find(match.units(), static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int ProgramBase::StringSplit(const string& text, ushort separator, Array<string>& result) {
    // docs.mql4.com/strings/stringsplit: the parts between separators, an
    // empty text gives no part.
    std::vector<std::u16string> parts;
    const std::u16string& u = text.units();
    if (!u.empty()) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = u.find(static_cast<char16_t>(separator), from);
            parts.push_back(u.substr(from, at == std::u16string::npos ? std::u16string::npos : at - from));
            if (at == std::u16string::npos) break;
            from = at + 1;
        }
    }
    const int count = static_cast<int>(parts.size());
    if (result.resize(count) != count) return -1;
    for (int i = 0; i < count; ++i) result[i] = string(parts[static_cast<std::size_t>(i)]);
    return count;
}

int ProgramBase::StringToCharArray(const string& text, Array<uchar>& array, int start, int count, uint codepage) {
    // docs.mql4.com/convert/stringtochararray: count -1 copies the whole
    // text and its terminating zero, enlarging a dynamic array (never
    // shrinking it); any other count copies at most that many elements.
    std::string bytes = encode(text.units(), codepage);
    bytes.push_back('\0');
    if (start < 0) start = 0;
    std::size_t n = count < 0 ? bytes.size() : std::min(bytes.size(), static_cast<std::size_t>(count));
    const int needed = start + static_cast<int>(n);
    if (needed > array.size() && !array.isFixed()) array.resize(needed);
    if (needed > array.size()) n = array.size() > start ? static_cast<std::size_t>(array.size() - start) : 0;
    for (std::size_t i = 0; i < n; ++i) array[start + static_cast<int>(i)] = static_cast<uchar>(bytes[i]);
    return static_cast<int>(n);
}

string ProgramBase::CharArrayToString(const Array<uchar>& array, int start, int count, uint codepage) const {
    // docs.mql4.com/convert/chararraytostring: up to the array's end, the
    // first zero or `count` elements.
    std::string bytes;
    for (int i = start; i < array.size() && (count < 0 || i - start < count); ++i) {
        if (array[i] == 0) break;
        bytes.push_back(static_cast<char>(array[i]));
    }
    return string(decode(bytes, codepage));
}

string ProgramBase::IntegerToString(mql_long number, int length, ushort fill) const {
    std::u16string text = to_string(number).units();
    while (static_cast<int>(text.size()) < length) text.insert(text.begin(), static_cast<char16_t>(fill));
    return string(text);
}

string ProgramBase::DoubleToString(double value, int digits) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits < 0 ? 8 : digits > 16 ? 16 : digits, value);
    return string::from_utf8(text);
}

// ---- Trading

int ProgramBase::orderIndex(int ticket) const {
    for (std::size_t i = 0; i < terminal_.trades.size(); ++i) {
        if (terminal_.trades[i].ticket == ticket) return static_cast<int>(i);
    }
    return -1;
}

bool ProgramBase::OrderSelect(int index, int select, int pool) {
    // The order's data is copied at the call (docs.mql4.com/trading/orderselect).
    const Order* found = nullptr;
    if (select == SELECT_BY_TICKET) {
        for (const Order& o : terminal_.trades) if (o.ticket == index) found = &o;
        for (const Order& o : terminal_.closedOrders) if (o.ticket == index) found = &o;
    } else {
        const std::vector<Order>& list = pool == MODE_HISTORY ? terminal_.closedOrders : terminal_.trades;
        if (index >= 0 && index < static_cast<int>(list.size())) found = &list[static_cast<std::size_t>(index)];
    }
    if (found == nullptr) {
        failWith(ERR_INVALID_TICKET);
        return false;
    }
    selection_ = *found;
    if (selection_.closeTime == 0) selection_.closePrice = terminal_.closingPrice(selection_.type);
    haveSelection_ = true;
    return true;
}

const Order& ProgramBase::selected() {
    if (!haveSelection_) failWith(4105);  // ERR_NO_ORDER_SELECTED
    return selection_;
}

double ProgramBase::OrderClosePrice() { return selected().closePrice; }

double ProgramBase::OrderProfit() {
    const Order& o = selected();
    const double points = (o.closePrice - o.openPrice) * (o.type == OP_BUY ? 1 : -1) / terminal_.symbol.point;
    return terminal_.normalize(points * terminal_.symbol.pointValue * o.lots, 2);
}

int ProgramBase::OrderSend(const string& symbol, int cmd, double volume, double price, int slippage, double stoploss,
                           double takeprofit, const string& comment, int magic, datetime, color) {
    Terminal& t = terminal_;
    bool applied = false;
    const int error = t.fault("OrderSend", applied);
    if (error != 0 && !applied) return failWith(error), -1;
    if (symbol.utf8() != t.symbol.name) return failWith(ERR_UNKNOWN_SYMBOL), -1;
    if (cmd != OP_BUY && cmd != OP_SELL) return failWith(ERR_INVALID_TRADE_PARAMETERS), -1;
    const double lots = t.normalize(volume, 2);
    const double steps = lots / t.symbol.lotStep;
    if (lots < t.symbol.minLot || lots > t.symbol.maxLot || std::fabs(steps - std::round(steps)) > 1e-7) {
        return failWith(ERR_INVALID_TRADE_VOLUME), -1;
    }
    const double market = cmd == OP_BUY ? t.ask : t.bid;
    if (std::fabs(price - market) > slippage * t.symbol.point + t.symbol.point / 2) return failWith(ERR_REQUOTE), -1;
    Order o{};
    o.ticket = t.nextTicket++;
    o.type = cmd;
    o.lots = lots;
    o.openPrice = market;
    o.stopLoss = stoploss;
    o.takeProfit = takeprofit;
    o.openTime = t.now;
    o.comment = comment.utf8();
    o.magic = magic;
    o.number = ++t.openings;
    o.entryStopLoss = stoploss;
    o.entryTakeProfit = takeprofit;
    o.entry = o.comment;
    t.trades.push_back(o);
    t.events.push_back(OrderEvent{t.now, "open", o.number, o.type, o.lots, o.openPrice, o.stopLoss, o.takeProfit, 0.0,
                                  t.balance, o.comment});
    if (error != 0) return failWith(error), -1;  // carried out, but the answer is the error
    return o.ticket;
}

bool ProgramBase::OrderModify(int ticket, double, double stoploss, double takeprofit, datetime, color) {
    Terminal& t = terminal_;
    bool applied = false;
    const int error = t.fault("OrderModify", applied);
    if (error != 0 && !applied) return failWith(error), false;
    const int index = orderIndex(ticket);
    if (index < 0) return failWith(ERR_INVALID_TICKET), false;
    Order& o = t.trades[static_cast<std::size_t>(index)];
    const int d = t.symbol.digits;
    // Stops that do not change are no modification (ERR_NO_RESULT).
    if (t.normalize(o.stopLoss, d) == t.normalize(stoploss, d) && t.normalize(o.takeProfit, d) == t.normalize(takeprofit, d)) {
        return failWith(ERR_NO_RESULT), false;
    }
    o.stopLoss = stoploss;
    o.takeProfit = takeprofit;
    t.events.push_back(OrderEvent{t.now, "modify", o.number, o.type, o.lots, 0.0, o.stopLoss, o.takeProfit, 0.0,
                                  t.balance, "expert"});
    if (error != 0) return failWith(error), false;
    return true;
}

bool ProgramBase::OrderClose(int ticket, double lots, double price, int slippage, color) {
    Terminal& t = terminal_;
    bool applied = false;
    const int error = t.fault("OrderClose", applied);
    if (error != 0 && !applied) return failWith(error), false;
    const int index = orderIndex(ticket);
    if (index < 0) return failWith(ERR_INVALID_TICKET), false;
    const Order& o = t.trades[static_cast<std::size_t>(index)];
    const double closing = t.closingPrice(o.type);
    if (std::fabs(price - closing) > slippage * t.symbol.point + t.symbol.point / 2) return failWith(ERR_REQUOTE), false;
    if (t.normalize(lots, 2) > t.normalize(o.lots, 2) || t.normalize(lots, 2) < t.symbol.minLot) {
        return failWith(ERR_INVALID_TRADE_VOLUME), false;
    }
    t.closeOrder(static_cast<std::size_t>(index), lots, closing, "expert");
    if (error != 0) return failWith(error), false;
    return true;
}

// ---- Chart objects

int ProgramBase::objectIndex(const string& name) const {
    const std::string key = name.utf8();
    for (std::size_t i = 0; i < terminal_.objects.size(); ++i) {
        if (terminal_.objects[i].name == key) return static_cast<int>(i);
    }
    return -1;
}

int ProgramBase::ObjectsTotal(int type) const {
    int n = 0;
    for (const ChartObject& o : terminal_.objects) n += type == EMPTY || o.type == type;
    return n;
}

string ProgramBase::ObjectName(int index) {
    if (index < 0 || index >= static_cast<int>(terminal_.objects.size())) return failWith(ERR_OBJECT_DOES_NOT_EXIST), string(u"");
    return string::from_utf8(terminal_.objects[static_cast<std::size_t>(index)].name);
}

int ProgramBase::ObjectType(const string& name) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), -1;
    return terminal_.objects[static_cast<std::size_t>(i)].type;
}

double ProgramBase::ObjectGet(const string& name, int property) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), 0.0;
    const ChartObject& o = terminal_.objects[static_cast<std::size_t>(i)];
    switch (property) {
        case OBJPROP_TIME1: return o.time1;
        case OBJPROP_PRICE1: return o.price1;
        case OBJPROP_TIME2: return o.time2;
        case OBJPROP_PRICE2: return o.price2;
        default: return 0.0;
    }
}

bool ProgramBase::ObjectSet(const string& name, int property, double value) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), false;
    ChartObject& o = terminal_.objects[static_cast<std::size_t>(i)];
    switch (property) {
        case OBJPROP_TIME1: o.time1 = value; return true;
        case OBJPROP_PRICE1: o.price1 = value; return true;
        case OBJPROP_TIME2: o.time2 = value; return true;
        case OBJPROP_PRICE2: o.price2 = value; return true;
        default: return true;
    }
}

double ProgramBase::ObjectGetValueByShift(const string& name, int shift) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), 0.0;
    const ChartObject& o = terminal_.objects[static_cast<std::size_t>(i)];
    if (o.type != OBJ_TREND) return o.price1;
    // The chart stands its bars side by side, a weekend taking no room: the
    // line is straight across bar positions through its anchors' bars.
    // Past the history's start, at its first bar.
    const int back = shift <= terminal_.current ? shift : terminal_.current;
    const double from = terminal_.chartPosition(static_cast<int64_t>(o.time1));
    const double to = terminal_.chartPosition(static_cast<int64_t>(o.time2));
    if (from == to) {
        if (shift == 0) terminal_.shiftZeroValues.emplace(std::make_pair(terminal_.current, i), o.price1);
        return o.price1;
    }
    const double at = static_cast<double>(terminal_.current - back);
    const double value = o.price1 + (o.price2 - o.price1) * (at - from) / (to - from);
    if (shift == 0) terminal_.shiftZeroValues.emplace(std::make_pair(terminal_.current, i), value);
    return value;
}

string ProgramBase::ObjectDescription(const string& name) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), string(u"");
    return string::from_utf8(terminal_.objects[static_cast<std::size_t>(i)].description);
}

bool ProgramBase::ObjectSetText(const string& name, const string& text, int, const string&, color) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), false;
    terminal_.objects[static_cast<std::size_t>(i)].description = text.utf8();
    return true;
}

bool ProgramBase::ObjectCreate(const string& name, int type, int, datetime time1, double price1, datetime time2,
                               double price2) {
    if (objectIndex(name) >= 0) return failWith(ERR_OBJECT_ALREADY_EXISTS), false;
    terminal_.objects.push_back(ChartObject{name.utf8(), type, static_cast<double>(time1), price1,
                                            static_cast<double>(time2), price2, ""});
    return true;
}

bool ProgramBase::ObjectDelete(const string& name) {
    const int i = objectIndex(name);
    if (i < 0) return failWith(ERR_OBJECT_DOES_NOT_EXIST), false;
    terminal_.objects.erase(terminal_.objects.begin() + i);
    return true;
}

datetime ProgramBase::GlobalVariableSet(const string& name, double value) {
    terminal_.globals[name.units()] = value;
    return terminal_.now;
}

double ProgramBase::GlobalVariableGet(const string& name) {
    const auto found = terminal_.globals.find(name.units());
    if (found == terminal_.globals.end()) return failWith(ERR_GLOBAL_VARIABLE_NOT_FOUND), 0.0;
    return found->second;
}

}  // namespace mql
