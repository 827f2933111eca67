#include "runtime/terminal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "binding/shared_library.h"

namespace mql {

Terminal::Terminal() = default;
Terminal::~Terminal() = default;

double Terminal::normalize(double value, int digits) const {
    // NormalizeDouble (docs.mql4.com/convert/normalizedouble): to `digits` decimals, halves away from zero.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

double Terminal::chartPosition(int64_t time) const {
    // The chart shows bars 0..current: past them it counts by the clock.
    const double period = symbol.period * 60.0;
    if (current < 0 || time < history[0].time) return std::floor((time - (history.empty() ? 0 : history[0].time)) / period);
    std::size_t low = 0, high = static_cast<std::size_t>(current) + 1;  // the first bar after `time` lies in low..high
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (history[middle].time <= time) low = middle + 1;
        else high = middle;
    }
    const std::size_t holder = low - 1;
    if (holder < static_cast<std::size_t>(current)) return static_cast<double>(holder);
    return current + std::floor((time - history[holder].time) / period);
}

bool Terminal::quote(int bar, int tick) {
    const Bar& source = history.at(static_cast<std::size_t>(bar));
    // The bar's open, the extreme nearer to the open, the other extreme, its
    // close; a bar whose open lies as far from its low as from its high
    // visits the low first.
    const bool lowFirst = source.open - source.low <= source.high - source.open;
    const double prices[4] = {source.open, lowFirst ? source.low : source.high, lowFirst ? source.high : source.low,
                              source.close};
    const double price = prices[tick];
    const bool newBar = bar != current;
    current = bar;
    if (newBar) {
        forming = Bar{source.time, price, price, price, price, 0.0};
    } else {
        forming.high = std::max(forming.high, price);
        forming.low = std::min(forming.low, price);
        forming.close = price;
    }
    forming.volume += 1.0;
    bid = normalize(price, symbol.digits);
    ask = normalize(price + symbol.spread * symbol.point, symbol.digits);
    now = source.time;
    return newBar;
}

const Bar& Terminal::barAt(int shift) const {
    if (shift == 0) return forming;
    return history.at(static_cast<std::size_t>(current - shift));
}

int Terminal::fault(const std::string& operation, bool& applied) {
    applied = false;
    for (Fault& f : faults) {
        if (f.operation != operation || f.times == 0 || (f.bar >= 0 && f.bar != current)) continue;
        if (f.times > 0) --f.times;
        ++failedOperations;
        applied = f.applied;
        return f.error;
    }
    return 0;
}

namespace {

// -1, 0 or 1 as `a` lies below, at or above `b` at `digits` decimals.
int compareAt(double a, double b, int digits, const Terminal& t) {
    const double x = t.normalize(a, digits), y = t.normalize(b, digits);
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

void Terminal::fillStops(bool barOpen) {
    for (std::size_t i = 0; i < trades.size();) {
        const Order& o = trades[i];
        const double closing = closingPrice(o.type);
        const int direction = o.type == 0 ? 1 : -1;
        // Between ticks the price passes every level, so the order fills at
        // its level; at a bar's open it may open beyond it (a gap) and fills there.
        if (o.stopLoss != 0 && compareAt(closing, o.stopLoss, symbol.digits, *this) * direction <= 0) {
            closeOrder(i, o.lots, barOpen ? closing : o.stopLoss, "stopLoss");
            continue;
        }
        if (o.takeProfit != 0 && compareAt(closing, o.takeProfit, symbol.digits, *this) * direction >= 0) {
            closeOrder(i, o.lots, barOpen ? closing : o.takeProfit, "takeProfit");
            continue;
        }
        ++i;
    }
}

int Terminal::closeOrder(std::size_t index, double lots, double price, const std::string& reason) {
    Order order = trades[index];
    const bool whole = normalize(lots, 2) >= normalize(order.lots, 2);
    const double closed = whole ? order.lots : lots;
    const int direction = order.type == 0 ? 1 : -1;
    Close c{order, price, now, reason, 0, 0, 0};
    c.order.lots = closed;
    c.points = normalize((price - order.openPrice) * direction / symbol.point, 1);
    c.profit = normalize(c.points * symbol.pointValue * closed, 2);
    balance = normalize(balance + c.profit, 2);
    c.balance = balance;
    closes.push_back(c);
    events.push_back(OrderEvent{now, whole ? "close" : "partial", order.number, order.type, closed, price, order.stopLoss,
                                order.takeProfit, c.profit, balance, reason});
    trades.erase(trades.begin() + static_cast<std::ptrdiff_t>(index));
    Order done = order;
    done.lots = closed;
    done.closePrice = price;
    done.closeTime = now;
    int rest = 0;
    if (!whole) {
        // The terminal leaves the rest open under a new ticket commented
        // "from #<ticket>", and comments the closed part "to #<new ticket>".
        Order left = order;
        left.ticket = nextTicket++;
        left.lots = normalize(order.lots - closed, 2);
        left.comment = "from #" + std::to_string(order.ticket);
        done.comment = "to #" + std::to_string(left.ticket);
        trades.push_back(left);
        rest = left.ticket;
    }
    closedOrders.push_back(done);
    return rest;
}

void Terminal::closeAll(const std::string& reason) {
    while (!trades.empty()) {
        const auto first = std::min_element(trades.begin(), trades.end(),
                                            [](const Order& a, const Order& b) { return a.ticket < b.ticket; });
        closeOrder(static_cast<std::size_t>(first - trades.begin()), first->lots, closingPrice(first->type), reason);
    }
}

void Terminal::journal(const std::string& line) {
    journalLines.push_back(line);
    if (echo) std::printf("%s\n", line.c_str());
}

void* Terminal::dllFunction(const std::string& library, const std::string& function) {
    const std::string key = library + "/" + function;
    if (const auto found = functions_.find(key); found != functions_.end()) return found->second;
    auto loaded = libraries_.find(library);
    if (loaded == libraries_.end()) {
        std::string file = library;
#ifndef _WIN32
        // The Linux build of a DLL: lib<name>.so beside it.
        const std::string stem = file.size() > 4 && file.substr(file.size() - 4) == ".dll" ? file.substr(0, file.size() - 4) : file;
        file = "lib" + stem + ".so";
#endif
        std::string error;
        auto opened = binding::SharedLibrary::open(dllFolder.empty() ? file : dllFolder + "/" + file, error);
        loaded = libraries_.emplace(library, std::move(opened)).first;
    }
    void* address = nullptr;
    if (loaded->second) {
        const binding::AnyFunction f = loaded->second->symbol(function.c_str());
        static_assert(sizeof f == sizeof address, "a function's address fits a pointer");
        std::memcpy(&address, &f, sizeof address);
    }
    functions_[key] = address;
    return address;
}

std::string formatTime(int64_t time) {
    const auto t = static_cast<std::time_t>(time);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    char text[64];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return text;
}

int64_t parseTime(const std::string& date, const std::string& time) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    if (std::sscanf(date.c_str(), "%d.%d.%d", &y, &mo, &d) != 3 || std::sscanf(time.c_str(), "%d:%d", &h, &mi) != 2) {
        throw std::runtime_error("not a date and time: " + date + " " + time);
    }
    // Days from the civil date (proleptic Gregorian), so that no time zone enters.
    y -= mo <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + h * 3600 + mi * 60;
}

std::vector<Bar> readHistory(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<Bar> bars;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (number == 1 || line.empty()) continue;  // the header row
        for (char& c : line) if (c == ',') c = ' ';
        std::istringstream row(line);
        std::string date, time;
        Bar bar{};
        if (!(row >> date >> time >> bar.open >> bar.high >> bar.low >> bar.close >> bar.volume)) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not a bar");
        }
        bar.time = parseTime(date, time);
        bars.push_back(bar);
    }
    return bars;
}

std::vector<ChartObject> readLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<ChartObject> objects;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream row(line);
        ChartObject o{};
        std::string type;
        row >> o.name >> type;
        if (type == "hline") {
            o.type = 1;
            row >> o.price1;
        } else if (type == "trend") {
            std::string d1, t1, d2, t2;
            o.type = 2;
            row >> d1 >> t1 >> o.price1 >> d2 >> t2 >> o.price2;
            o.time1 = static_cast<double>(parseTime(d1, t1));
            o.time2 = static_cast<double>(parseTime(d2, t2));
        } else {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": neither hline nor trend");
        }
        if (!row) throw std::runtime_error(path + ":" + std::to_string(number) + ": a line without its anchors");
        std::string description;
        std::getline(row, description);
        const std::size_t first = description.find_first_not_of(" \t");
        const std::size_t last = description.find_last_not_of(" \t\r");
        o.description = first == std::string::npos ? "" : description.substr(first, last - first + 1);
        objects.push_back(o);
    }
    return objects;
}

std::string Terminal::linePricesCsv() const {
    std::string text = "time,line,price\n";
    char number[32];
    for (const auto& [key, value] : shiftZeroValues) {
        const std::to_chars_result written = std::to_chars(number, number + sizeof number, value);
        text += formatTime(history.at(static_cast<std::size_t>(key.first)).time) + "," +
                objects.at(static_cast<std::size_t>(key.second)).name + "," + std::string(number, written.ptr) + "\n";
    }
    return text;
}

std::string Terminal::ordersCsv() const {
    std::string text = "time,event,ticket,side,lots,price,stop_loss,take_profit,profit,balance,reason\n";
    char row[512];
    const int d = symbol.digits;
    for (const OrderEvent& e : events) {
        char price[64] = "";
        char profit[64] = "";
        if (e.kind != "modify") std::snprintf(price, sizeof price, "%.*f", d, e.price);
        if (e.kind == "partial" || e.kind == "close") std::snprintf(profit, sizeof profit, "%.2f", e.profit + 0.0);
        std::snprintf(row, sizeof row, "%s,%s,%d,%s,%.2f,%s,%.*f,%.*f,%s,%.2f,", formatTime(e.time).c_str(), e.kind.c_str(),
                      e.number, e.type == 0 ? "buy" : "sell", e.lots, price, d, e.stopLoss, d, e.takeProfit, profit,
                      e.balance);
        text += row;
        text += e.reason + "\n";
    }
    return text;
}

std::string Terminal::tradesCsv() const {
    std::string text =
        "ticket,side,open_time,open_price,stop_loss,take_profit,close_time,close_price,lots,reason,points,profit,"
        "balance,duration,entry\n";
    std::vector<Close> sorted = closes;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Close& a, const Close& b) { return a.time < b.time; });
    char row[512];
    const int d = symbol.digits;
    for (const Close& c : sorted) {
        const int64_t minutes = (c.time - c.order.openTime) / 60;
        std::snprintf(row, sizeof row, "%d,%s,%s,%.*f,%.*f,%.*f,%s,%.*f,%.2f,%s,%.1f,%.2f,%.2f,%lldd %02lld:%02lld,",
                      c.order.number, c.order.type == 0 ? "buy" : "sell", formatTime(c.order.openTime).c_str(), d,
                      c.order.openPrice, d, c.order.entryStopLoss, d, c.order.entryTakeProfit,
                      formatTime(c.time).c_str(), d, c.price, c.order.lots, c.reason.c_str(), c.points + 0.0,
                      c.profit + 0.0, c.balance, static_cast<long long>(minutes / 1440),
                      static_cast<long long>(minutes / 60 % 24), static_cast<long long>(minutes % 60));
        text += row;
        text += c.order.entry + "\n";
    }
    return text;
}

}  // namespace mql
