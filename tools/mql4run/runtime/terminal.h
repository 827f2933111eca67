// The scripted terminal a translated program runs in: one chart of one
// symbol whose bars come from a history file and are replayed as four ticks
// a bar, the chart's objects, an account, a broker that fills market orders
// and closes them at their stops, terminal global variables, the journal, and
// the DLLs of the import blocks, loaded by name.
#ifndef MQL4RUN_TERMINAL_H
#define MQL4RUN_TERMINAL_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace binding {
class SharedLibrary;
}

namespace mql {

struct Bar {
    int64_t time;
    double open, high, low, close;
    double volume;
};

struct ChartObject {
    std::string name;  // UTF-8
    int type;
    double time1, price1, time2, price2;
    std::string description;  // UTF-8
};

struct Order {
    int ticket;
    int type;
    double lots;
    double openPrice;
    double stopLoss, takeProfit;
    int64_t openTime;
    double closePrice = 0;
    int64_t closeTime = 0;
    std::string comment;
    int magic = 0;
    // What the trade list shows of the order it came from: its opening's
    // number, the stops it opened with and the comment of its opening.
    int number = 0;
    double entryStopLoss = 0, entryTakeProfit = 0;
    std::string entry;
};

// One close of all or part of an order, as the trade list shows it.
struct Close {
    Order order;  // the order as it was opened, the lots closed
    double price;
    int64_t time;
    std::string reason;  // stopLoss, takeProfit, expert, endOfData
    double points, profit, balance;
};

// What happened to an order, as the order list shows it: "open", "modify",
// "partial" or "close", with the order's number, its lots (those closed for a
// partial or a close), the price (none for a modify), its stops after the
// event, the profit of a close and the balance after it.
struct OrderEvent {
    int64_t time;
    std::string kind;
    int number;
    int type;
    double lots;
    double price;
    double stopLoss, takeProfit;
    double profit;
    double balance;
    std::string reason;  // an open's comment; stopLoss, takeProfit, endOfData or expert
};

// A fault the broker answers with instead of carrying out an operation.
struct Fault {
    std::string operation;  // OrderSend, OrderModify, OrderClose
    int bar;                // history index, -1 any
    int error;
    int times;              // how often, -1 always
    bool applied = false;   // the request is carried out all the same (a timeout after the server acted)
};

class Terminal {
public:
    struct Symbol {
        std::string name = "EURUSD";
        int period = 60;
        double point = 0.00001;
        int digits = 5;
        int spread = 10;  // points between Bid and Ask
        int stopLevel = 0;
        double minLot = 0.01, maxLot = 100.0, lotStep = 0.01;
        double deposit = 10000.0;
        double pointValue = 1.0;  // money one point of one lot is worth
    };

    Terminal();
    ~Terminal();

    Symbol symbol;
    std::vector<Bar> history;  // oldest first
    std::vector<ChartObject> objects;
    std::vector<Fault> faults;
    bool dllsAllowed = true;
    bool tradeAllowed = true;  // "Allow live trading", and no trade context busy
    bool connected = true;
    std::string dllFolder;  // where #import "x.dll" is looked for
    // The sandboxes of the file functions: the data folder's Files (or the
    // tester's) and the one all terminals share (FILE_COMMON).
    std::string filesFolder = ".", commonFilesFolder = ".";
    std::map<std::u16string, std::u16string> inputs;  // input name -> value text
    std::map<std::u16string, double> globals;          // terminal global variables

    // The chart: bars 0..current visible, the last one forming.
    int current = -1;
    Bar forming{};
    double bid = 0, ask = 0;
    int64_t now = 0;

    // Moves to tick `tick` (0 to 3) of history bar `bar`; true on a new bar.
    bool quote(int bar, int tick);
    int barsVisible() const { return current + 1; }
    // What ObjectGetValueByShift gave at shift 0 for a trend line, the first
    // time it was asked on a bar: by history bar and object index.
    std::map<std::pair<int, int>, double> shiftZeroValues;
    // Those values as "time,line,price" rows, the price in the shortest form
    // that reads back as the same number.
    std::string linePricesCsv() const;
    // The order events as "time,event,ticket,side,lots,price,stop_loss,
    // take_profit,profit,balance,reason" rows, an order by its number.
    std::string ordersCsv() const;
    // Where a time stands on the chart, counted in bars from the oldest: at
    // the bar that opens at or before it; before the first bar or past the
    // last one, whole periods of the chart's timeframe on.
    double chartPosition(int64_t time) const;
    const Bar& barAt(int shift) const;  // shift 0: the bar forming

    // The broker.
    std::vector<Order> trades, closedOrders;
    std::vector<Close> closes;
    std::vector<OrderEvent> events;
    double balance = 0;
    int nextTicket = 1;
    int openings = 0;
    int failedOperations = 0;
    // The error a scripted fault gives this operation now, 0 none; `applied`
    // tells whether the operation is carried out all the same.
    int fault(const std::string& operation, bool& applied);
    // Closes the orders whose stop loss or take profit the tick reached.
    void fillStops(bool barOpen);
    // Closes `lots` of the open order at `index`; the rest stays open under a new ticket.
    int closeOrder(std::size_t index, double lots, double price, const std::string& reason);
    void closeAll(const std::string& reason);
    double closingPrice(int type) const { return type == 0 ? bid : ask; }
    double normalize(double value, int digits) const;

    // The journal: every line the program printed and every critical error.
    void journal(const std::string& line);
    std::vector<std::string> journalLines;
    bool echo = true;

    // The address of `function` in `library`, loading it on first use; null when either is missing.
    void* dllFunction(const std::string& library, const std::string& function);

    // The trade list, in the replay's trades.csv format.
    std::string tradesCsv() const;

private:
    std::map<std::string, std::unique_ptr<binding::SharedLibrary>> libraries_;
    std::map<std::string, void*> functions_;
};

// The history file: Date,Time,Open,High,Low,Close,Volume rows.
std::vector<Bar> readHistory(const std::string& path);
// The lines file: NAME hline PRICE DESCRIPTION, NAME trend TIME1 PRICE1 TIME2 PRICE2 DESCRIPTION.
std::vector<ChartObject> readLines(const std::string& path);
std::string formatTime(int64_t time);
int64_t parseTime(const std::string& date, const std::string& time);

}  // namespace mql

#endif
