// A scripted terminal for the trader: it keeps the arrays an Expert Advisor
// keeps (the market row, the trend-line table and its strings as the
// bridge's int array, the bars, the order book with its symbols, the trader
// settings and memory, the action array and the text buffers), plays one
// tick the way the Expert Advisor drives the trader (trTick, each row carried
// out with the broker's scripted answer and reported with trReport, the
// second pass when something was done) and checks every row and report
// against what the script expects.
#ifndef TRADELIB_TESTS_TERMINAL_TRADER_TERMINAL_H
#define TRADELIB_TESTS_TERMINAL_TRADER_TERMINAL_H

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "filters/filter_fixture.h"
#include "terminal/mql4_imports.h"
#include "terminal/step_checks.h"
#include "terminal/terminal_texts.h"
#include "tradelib.h"

namespace traderscript {

using Mismatch = terminal::StepFailure;
using terminal::expect;
using terminal::expectInt;
using terminal::expectNear;
using terminal::expectText;

// The terminal's error codes the broker answers with.
inline constexpr int32_t kRequote = 138;
inline constexpr int32_t kTradeContextBusy = 146;
inline constexpr int32_t kInvalidTicket = 4108;

// One row the trader is expected to write.
struct Row {
    int32_t kind;
    int32_t cmd;
    int32_t ticket;
    double lots;
    double price;
    double stopLoss;
    double takeProfit;
    int32_t record;
    int32_t trendKind;
    int32_t reason;
    int32_t coverLevel = -1;  // the profit-cover level a done outcome records; kAnyLevel: not compared
};
inline constexpr int32_t kAnyLevel = -2;

// The broker's answer to a row and the trReport result it is to give.
struct Answer {
    bool done;
    int32_t ticket;
    double price;
    double lots;
    int32_t error;
    int32_t report;
};
// Carried out: an open's new ticket, or the ticket the rest of a partial close stays under (0: its own).
inline Answer filled(int32_t ticket, double price, double lots, int32_t report = TL_REPORT_DONE) {
    return Answer{true, ticket, price, lots, 0, report};
}
inline Answer failed(int32_t error) { return Answer{false, 0, 0.0, 0.0, error, TL_REPORT_FAILED}; }

// The rows of one trTick call and the broker's answer to each.
struct Pass {
    std::vector<Row> rows;
    std::vector<Answer> answers;
};

// An order as the book is to hold it; an open time of -1 is not compared.
struct Order {
    int32_t ticket;
    int32_t ticketStart;
    int32_t cmd;
    double lots;
    double lotsStart;
    double open;
    double stopLoss;
    double takeProfit;
    int32_t openTime = -1;
    int32_t coverLevel = -1;
};

// A bar given by its open and close; low and high lie a point outside them.
struct Bar {
    double open;
    double close;
};

class TraderTerminal {
public:
    static constexpr double kPoint = 0.00001;
    static constexpr int32_t kSpreadPoints = 12;
    static constexpr int32_t kBarSeconds = 3600;

    explicit TraderTerminal(const terminal::Mql4Imports& dll);
    TraderTerminal(const TraderTerminal&) = delete;
    TraderTerminal& operator=(const TraderTerminal&) = delete;

    // The settings start as trSettingsDefaults writes them, without the profit-cover plan.
    std::vector<double>& settings() { return settings_; }

    // A horizontal chart line read into the next record: name, description, price, parsed.
    void addLine(const std::string& name, const std::string& description, double price);
    // An order the Expert Advisor found open at its start, booked with its symbol.
    void bookOrder(const Order& order, int32_t magic = 0);

    // A new bar: the bars by shift (element 0 the one forming), padded to
    // kBars with copies of the oldest one given.
    void newBar(const std::vector<Bar>& byShift);
    // The quote: Bid, and Ask the spread above it.
    void quote(double bid);
    int32_t now() const { return barTime_ + ticks_; }

    // One tick: trTick (newBar on the first tick of a bar), the rows checked
    // against the first pass and carried out with its answers, then, when an
    // outcome was done, the second pass on the same tick, checked and carried
    // out alike. A failed outcome must leave the book, the lines and the memory as they were.
    void tick(const Pass& first, const Pass& second = Pass{});
    // An order the broker closed outside the trader's actions leaves the book.
    void forget(int32_t ticket, int32_t expected);
    // An order's stop loss moved outside the trader (by hand), as the book learns it.
    void moveStopLoss(int32_t ticket, double stopLoss);

    void expectBook(const std::vector<Order>& orders);
    void expectLine(int32_t record, const std::string& description, int32_t commands);

private:
    static constexpr int32_t kBars = 20;

    int32_t runPass(const char* pass, bool newBar, const Pass& expected);
    void expectRow(const std::string& where, int32_t row, const Row& expected);
    void report(const std::string& where, int32_t row, const Answer& answer);
    void writeSymbol(int32_t ticket);
    std::string text(std::vector<int32_t>& buffer) const;
    std::string symbolOf(int32_t ticket) const;
    std::vector<unsigned char> snapshot();

    const terminal::Mql4Imports& dll_;
    std::vector<double> markets_;
    std::vector<double> lines_;
    terminal::StringArray lineStrings_;
    int32_t lineCount_ = 0;
    std::vector<std::string> lineNames_;
    std::vector<filtertest::BarRecord> bars_;
    std::vector<double> stats_;
    std::vector<double> orders_;
    terminal::StringArray symbols_;
    std::vector<double> settings_;
    std::vector<int32_t> memory_;
    std::vector<double> actions_;
    std::vector<int32_t> info_;
    std::vector<int32_t> debug_;
    std::vector<int32_t> textOut_;
    int32_t barTime_ = 1568185200;
    int32_t ticks_ = 0;
    bool firstTickOfBar_ = false;
};

}  // namespace traderscript

#endif
