// The trader against a scripted terminal: the program loads the library by
// name, binds the functions of the MQL4 import block by their exported names,
// and plays scripts of ticks in which it is the terminal and the broker. Each
// script sets the bars and the quote, lets the trader decide, answers each
// action as the broker does (a fill, a requote, a refused close, a partial
// close under a new ticket, a stop filled in a gap) and checks the rows, the
// book and the lines after every step. The expected values follow from the
// trader's rules on the chart lines of each script; the comments show the
// arithmetic (EURUSD at 5 digits, spread 12 points, stop level 30 points,
// distances in the descriptions in pips of 10 points). One line a step;
// exits non-zero naming the script, the step and the field of the first mismatch.
//
// Usage: trader_script [library]   (default: the library beside the program)
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "binding/shared_library.h"
#include "terminal/mql4_imports.h"
#include "terminal/trader_terminal.h"

namespace {

using namespace traderscript;

constexpr int32_t kBuy = TL_OP_BUY;
constexpr int32_t kSell = TL_OP_SELL;

// An open for the entry command `kind`: a start, an add or a reversal line.
Row open(int32_t cmd, double lots, double price, double stopLoss, double takeProfit, int32_t record, int32_t kind) {
    const int32_t reason = kind == TL_TR_BUY_ADD || kind == TL_TR_SELL_ADD             ? TL_REASON_ADD
                           : kind == TL_TR_BUY_REVERSAL || kind == TL_TR_SELL_REVERSAL ? TL_REASON_REVERSAL
                                                                                       : TL_REASON_START;
    return Row{TL_ACTION_OPEN, cmd, 0, lots, price, stopLoss, takeProfit, record, kind, reason};
}
Row close(int32_t cmd, int32_t ticket, double lots, double price, double stopLoss, double takeProfit, int32_t record,
          int32_t kind, int32_t reason) {
    return Row{TL_ACTION_CLOSE, cmd, ticket, lots, price, stopLoss, takeProfit, record, kind, reason};
}
Row closePart(int32_t cmd, int32_t ticket, double lots, double price, double stopLoss, double takeProfit,
              int32_t record) {
    const int32_t kind = cmd == kBuy ? TL_TR_BUY_TP : TL_TR_SELL_TP;
    return Row{TL_ACTION_CLOSE_PART, cmd, ticket, lots, price, stopLoss, takeProfit, record, kind,
               TL_REASON_PARTIAL_TP};
}
// A profit stop-loss modify: no price; the order's lots as they are.
Row profitStop(int32_t cmd, int32_t ticket, double lots, double stopLoss, double takeProfit, int32_t record) {
    const int32_t kind = cmd == kBuy ? TL_TR_BUY_PROFIT_SL : TL_TR_SELL_PROFIT_SL;
    return Row{TL_ACTION_MODIFY, cmd, ticket, lots, 0.0, stopLoss, takeProfit, record, kind, TL_REASON_PROFIT_SL};
}

// A row of the profit-cover plan: no line; `level` when the row's outcome records it.
Row cover(int32_t kind, int32_t cmd, int32_t ticket, double lots, double price, double stopLoss, double takeProfit,
          int32_t level) {
    return Row{kind, cmd, ticket, lots, price, stopLoss, takeProfit, -1, -1, TL_REASON_PROFIT_COVER, level};
}

// A line's command set: bit k for kind k.
int32_t commands(std::initializer_list<int32_t> kinds) {
    int32_t bits = 0;
    for (const int32_t kind : kinds) bits |= 1 << kind;
    return bits;
}

class Scripts {
public:
    explicit Scripts(const terminal::Mql4Imports& dll) : dll_(dll) {}

    void startLineFilled();
    void requoteThenFill();
    void failedCloseStopLoss();
    void gapThroughAStop();
    void partialCloseUnderANewTicket();
    void linesOnBothSides();
    void closeLetsAStartThrough();
    void profitCoverPlan();
    void sellSideManaged();
    void addLineUpToTheMaximum();
    void planStopAfterAFailedModify();
    int steps() const { return steps_; }

private:
    // A script on a terminal of its own: fresh arrays, no lines, an empty book.
    void script(const char* name) {
        script_ = name;
        terminal_.reset();
        step("the Expert Advisor's arrays prepared", [&] { terminal_ = std::make_unique<TraderTerminal>(dll_); });
    }
    template <typename Body>
    void step(const char* what, Body body) {
        ++steps_;
        try {
            body();
        } catch (const Mismatch& mismatch) {
            throw Mismatch(script_ + ", step \"" + what + "\": " + mismatch.detail);
        }
        std::printf("ok   %2d %s: %s\n", steps_, script_.c_str(), what);
        std::fflush(stdout);
    }
    TraderTerminal& t() { return *terminal_; }

    const terminal::Mql4Imports& dll_;
    std::unique_ptr<TraderTerminal> terminal_;
    std::string script_;
    int steps_ = 0;
};

void Scripts::startLineFilled() {
    script("a start line filled");
    step("a line to buy above with a stop loss, a take-profit line; bar 1 closed through it", [&] {
        // buyStart 5 at 1.20000: the level 1.20050. buySL 5: 1.19950. buyTP 5 at 1.21000: 1.20950.
        t().addLine("entry", "buyStart 5 buySL 5", 1.20000);
        t().addLine("target", "buyTP 5", 1.21000);
        // Bar 2 wholly below the line, bar 1 closed above the level: the break.
        t().newBar({{1.20080, 1.20080}, {1.19980, 1.20080}, {1.19950, 1.19980}});
        t().quote(1.20080);
    });
    step("the first tick of the bar buys at Ask with the lines' levels; the broker fills with slippage", [&] {
        t().tick(Pass{{open(kBuy, 0.10, 1.20092, 1.19950, 1.20950, 0, TL_TR_BUY_START)},
                      {filled(5001, 1.20094, 0.10)}});
        t().expectBook({{5001, 5001, kBuy, 0.10, 0.10, 1.20094, 1.19950, 1.20950, t().now()}});
        t().expectLine(0, "buyStart 5 buySL 5", commands({TL_TR_BUY_START, TL_TR_BUY_SL}));
        t().expectLine(1, "buyTP 5", commands({TL_TR_BUY_TP}));
    });
    step("a later tick of the bar opens nothing: the fill spent the signal", [&] {
        t().quote(1.20110);
        t().tick(Pass{});
        t().expectBook({{5001, 5001, kBuy, 0.10, 0.10, 1.20094, 1.19950, 1.20950}});
    });
}

void Scripts::requoteThenFill() {
    script("a requote, then a fill on the next tick");
    step("a line to sell below; bar 1 closed through it", [&] {
        // sellStart 5 at 1.20000: the level 1.19950. No stop-loss line: the default 300 points.
        t().addLine("sell entry", "sellStart 5", 1.20000);
        t().newBar({{1.19920, 1.19920}, {1.20020, 1.19920}, {1.20050, 1.20020}});
        t().quote(1.19920);
    });
    step("the first tick sells at Bid, stop loss 300 points above; the broker requotes", [&] {
        t().tick(Pass{{open(kSell, 0.10, 1.19920, 1.20220, 0.0, 0, TL_TR_SELL_START)}, {failed(kRequote)}});
        t().expectBook({});
        t().expectLine(0, "sellStart 5", commands({TL_TR_SELL_START}));
    });
    step("the next tick sells again at the new Bid; the broker fills", [&] {
        t().quote(1.19905);
        t().tick(Pass{{open(kSell, 0.10, 1.19905, 1.20205, 0.0, 0, TL_TR_SELL_START)},
                      {filled(6001, 1.19905, 0.10)}});
        t().expectBook({{6001, 6001, kSell, 0.10, 0.10, 1.19905, 1.20205, 0.0, t().now()}});
        t().expectLine(0, "sellStart 5", commands({TL_TR_SELL_START}));
    });
    step("the tick after opens nothing", [&] {
        t().quote(1.19890);
        t().tick(Pass{});
    });
}

void Scripts::failedCloseStopLoss() {
    script("a failed close through a close-stop-loss line");
    const Order order{8001, 8001, kBuy, 0.20, 0.20, 1.20200, 1.19500, 1.21000};
    step("a buy order and a close-stop-loss line under it; bar 1 closed below its level", [&] {
        // buyCloseSL 5 at 1.20000: the level 1.19950; bar 2 closed above it, bar 1 below.
        t().bookOrder(order);
        t().addLine("exit", "buyCloseSL 5", 1.20000);
        t().newBar({{1.19915, 1.19915}, {1.20010, 1.19920}, {1.20050, 1.20010}});
        t().quote(1.19915);
    });
    step("the first tick closes the order at Bid; the trade context is busy", [&] {
        t().tick(Pass{{close(kBuy, 8001, 0.20, 1.19915, 1.19500, 1.21000, 0, TL_TR_BUY_CLOSE_SL, TL_REASON_CLOSE_SL)},
                      {failed(kTradeContextBusy)}});
        t().expectBook({order});
        t().expectLine(0, "buyCloseSL 5", commands({TL_TR_BUY_CLOSE_SL}));
    });
    step("the next tick closes again at the new Bid; the close goes through, the line keeps its command", [&] {
        t().quote(1.19900);
        t().tick(Pass{{close(kBuy, 8001, 0.20, 1.19900, 1.19500, 1.21000, 0, TL_TR_BUY_CLOSE_SL, TL_REASON_CLOSE_SL)},
                      {filled(0, 1.19900, 0.20)}});
        t().expectBook({});
        t().expectLine(0, "buyCloseSL 5", commands({TL_TR_BUY_CLOSE_SL}));
    });
}

void Scripts::gapThroughAStop() {
    script("a gap through a stop");
    const Order stopped{9001, 9001, kBuy, 0.10, 0.10, 1.20300, 1.19800, 0.0};
    const Order kept{9002, 9002, kBuy, 0.10, 0.10, 1.20400, 1.19600, 0.0};
    step("two buy orders and a close-stop-loss line; a bar above the line leaves them alone", [&] {
        t().bookOrder(stopped);
        t().bookOrder(kept);
        t().addLine("exit", "buyCloseSL 5", 1.20000);
        t().newBar({{1.20100, 1.20100}, {1.20150, 1.20100}, {1.20200, 1.20150}});
        t().quote(1.20100);
        t().tick(Pass{});
        t().expectBook({stopped, kept});
    });
    step("the next bar opens at 1.19700, below 9001's stop: the broker closed it and the trader forgets it", [&] {
        t().newBar({{1.19700, 1.19700}, {1.20100, 1.19900}, {1.20150, 1.20100}});
        t().quote(1.19700);
        t().forget(9001, 1);
        t().expectBook({kept});
        t().forget(9001, 0);
        t().forget(4242, 0);
        t().expectBook({kept});
    });
    step("bar 1 closed below the line's level: the order left is closed, the forgotten one is not asked for", [&] {
        t().tick(Pass{{close(kBuy, 9002, 0.10, 1.19700, 1.19600, 0.0, 0, TL_TR_BUY_CLOSE_SL, TL_REASON_CLOSE_SL)},
                      {filled(0, 1.19700, 0.10)}});
        t().expectBook({});
    });
}

void Scripts::partialCloseUnderANewTicket() {
    script("a failed partial close, then a partial close under a new ticket");
    const int32_t opened = 1568000000;
    const Order order{7001, 7001, kBuy, 0.30, 0.30, 1.20000, 1.19700, 0.0, opened};
    step("a buy order and a partial take-profit line above it", [&] {
        // buyTP 10, 50 at 1.20300: the level 1.20200, half of the starting lots.
        t().bookOrder(order);
        t().addLine("target", "target buyTP 10, 50", 1.20300);
        t().newBar({{1.20210, 1.20210}, {1.20150, 1.20180}, {1.20100, 1.20150}});
        t().quote(1.20210);
    });
    step("Bid reached the level: half of 0.30 lots closed; the broker does not know the ticket", [&] {
        t().tick(Pass{{closePart(kBuy, 7001, 0.15, 1.20210, 1.19700, 0.0, 0)}, {failed(kInvalidTicket)}});
        t().expectBook({order});
        t().expectLine(0, "target buyTP 10, 50", commands({TL_TR_BUY_TP}));
    });
    step("the next tick closes again; the rest stays open as 7002, the command is cut out of the line", [&] {
        t().quote(1.20230);
        t().tick(Pass{{closePart(kBuy, 7001, 0.15, 1.20230, 1.19700, 0.0, 0)},
                      {filled(7002, 1.20230, 0.15, TL_REPORT_DONE_TEXT)}});
        t().expectBook({{7002, 7001, kBuy, 0.15, 0.30, 1.20000, 1.19700, 0.0, opened}});
        t().expectLine(0, "target", 0);
    });
    step("a later tick beyond the level: the command acted once", [&] {
        t().quote(1.20260);
        t().tick(Pass{});
    });
}

void Scripts::linesOnBothSides() {
    script("a new bar with lines on both sides");
    // 11005 is the rest of an order that already closed half of its 0.40 lots.
    const Order first{11001, 11001, kBuy, 0.40, 0.40, 1.19500, 1.18700, 0.0};
    const Order rest{11005, 10990, kBuy, 0.20, 0.40, 1.19800, 1.19000, 1.21000};
    step("two buy orders; a profit stop-loss and a partial take-profit line; a sell entry and its levels", [&] {
        t().bookOrder(first);
        t().bookOrder(rest);
        t().addLine("trail", "trail buyProfitSL 5 40", 1.20400);  // reached at 1.20350, stop 400 points under the line
        t().addLine("half", "half buyTP 10, 50", 1.20600);        // reached at 1.20500: half of the starting lots
        t().addLine("sell entry", "sellStart 5", 1.20580);        // the level 1.20530
        t().addLine("sell stop", "sellSL 5", 1.20700);            // 1.20750
        t().addLine("far target", "sellTP 5", 1.19500);           // 1.19550
        t().addLine("near target", "sellTP 5", 1.20000);          // 1.20050
        // Bar 2 wholly above the sell line, bar 1 closed under its level.
        t().newBar({{1.20520, 1.20520}, {1.20600, 1.20520}, {1.20620, 1.20600}});
        t().quote(1.20520);
    });
    step("the first tick sells and manages both buy orders; every outcome done", [&] {
        // The sell: nearest stop loss above Bid, furthest take profit below it.
        // Each buy: the stop to 1.20400 - 400 points; 11001 closes 0.20 of its
        // 0.40, 11005 has closed its half already and closes nothing.
        // The first done modify and the done partial close cut their commands;
        // the second modify finds its command gone.
        t().tick(Pass{{open(kSell, 0.10, 1.20520, 1.20750, 1.19550, 2, TL_TR_SELL_START),
                       profitStop(kBuy, 11001, 0.40, 1.20000, 0.0, 0),
                       closePart(kBuy, 11001, 0.20, 1.20520, 1.18700, 0.0, 1),
                       profitStop(kBuy, 11005, 0.20, 1.20000, 1.21000, 0)},
                      {filled(11003, 1.20520, 0.10), filled(0, 0.0, 0.0, TL_REPORT_DONE_TEXT),
                       filled(0, 1.20520, 0.20, TL_REPORT_DONE_TEXT), filled(0, 0.0, 0.0)}});
        t().expectBook({{11001, 11001, kBuy, 0.20, 0.40, 1.19500, 1.20000, 0.0},
                        {11003, 11003, kSell, 0.10, 0.10, 1.20520, 1.20750, 1.19550, t().now()},
                        {11005, 10990, kBuy, 0.20, 0.40, 1.19800, 1.20000, 1.21000}});
        t().expectLine(0, "trail", 0);
        t().expectLine(1, "half", 0);
        t().expectLine(2, "sellStart 5", commands({TL_TR_SELL_START}));
        t().expectLine(3, "sellSL 5", commands({TL_TR_SELL_SL}));
        t().expectLine(4, "sellTP 5", commands({TL_TR_SELL_TP}));
        t().expectLine(5, "sellTP 5", commands({TL_TR_SELL_TP}));
    });
    step("a later tick: nothing more to do", [&] {
        t().quote(1.20540);
        t().tick(Pass{});
    });
}

void Scripts::closeLetsAStartThrough() {
    script("a close through a close-stop-loss line lets a start through on the second pass");
    const Order order{12001, 12001, kBuy, 0.10, 0.10, 1.21200, 1.20000, 0.0};
    step("a buy order; a start line with a limit under the price, a close-stop-loss line above it", [&] {
        // buyStart 5, 50 at 1.20000: the zone 1.20050 to 1.20500. buyCloseSL 5 at 1.21000: 1.20950.
        t().bookOrder(order);
        t().addLine("entry", "buyStart 5, 50", 1.20000);
        t().addLine("exit", "buyCloseSL 5", 1.21000);
        // Bar 3 wholly below the start line, bar 2 closed beyond its limit and
        // above the close-stop-loss level, bar 1 back inside the zone and
        // under that level: a close-stop-loss signal, and a start once the side is empty.
        t().newBar({{1.20300, 1.20300}, {1.21000, 1.20300}, {1.19960, 1.21000}, {1.19900, 1.19950}});
        t().quote(1.20300);
    });
    step("the first pass closes the order; the second pass buys at Ask with the default stop loss", [&] {
        t().tick(Pass{{close(kBuy, 12001, 0.10, 1.20300, 1.20000, 0.0, 1, TL_TR_BUY_CLOSE_SL, TL_REASON_CLOSE_SL)},
                      {filled(0, 1.20300, 0.10)}},
                 Pass{{open(kBuy, 0.10, 1.20312, 1.20012, 0.0, 0, TL_TR_BUY_START)}, {filled(12002, 1.20312, 0.10)}});
        t().expectBook({{12002, 12002, kBuy, 0.10, 0.10, 1.20312, 1.20012, 0.0, t().now()}});
        t().expectLine(0, "buyStart 5, 50", commands({TL_TR_BUY_START}));
        t().expectLine(1, "buyCloseSL 5", commands({TL_TR_BUY_CLOSE_SL}));
    });
    step("a later tick of the bar: the open spent the close-stop-loss signal too, the new order stays", [&] {
        t().quote(1.20280);
        t().tick(Pass{});
        t().expectBook({{12002, 12002, kBuy, 0.10, 0.10, 1.20312, 1.20012, 0.0}});
    });
}

void Scripts::profitCoverPlan() {
    script("the profit-cover plan");
    step("a buy order, no lines, the default plan in use", [&] {
        // Levels at 200, 400 and 700 points of profit: the stop loss 10, 200
        // and 450 points above the open price; 0, 50 and 25 percent of the
        // starting lots closed.
        t().settings()[TL_TS_COVER_LEVELS] = 3;
        t().bookOrder({13001, 13001, kBuy, 0.40, 0.40, 1.20000, 1.19700, 0.0});
        t().newBar({{1.20210, 1.20210}});
        t().quote(1.20210);
    });
    step("210 points: level 0 moves the stop loss to 1.20010 and is recorded by the modify", [&] {
        t().tick(Pass{{cover(TL_ACTION_MODIFY, kBuy, 13001, 0.40, 0.0, 1.20010, 0.0, 0)}, {filled(0, 0.0, 0.0)}});
        t().expectBook({{13001, 13001, kBuy, 0.40, 0.40, 1.20000, 1.20010, 0.0, -1, 0}});
    });
    step("420 points: level 1 moves the stop loss first; the close comes on the second pass and fails", [&] {
        // The level's close waits for its stop loss: the done modify brings the
        // second pass, which asks for the close.
        t().quote(1.20420);
        t().tick(Pass{{cover(TL_ACTION_MODIFY, kBuy, 13001, 0.40, 0.0, 1.20200, 0.0, -1)}, {filled(0, 0.0, 0.0)}},
                 Pass{{cover(TL_ACTION_CLOSE_PART, kBuy, 13001, 0.20, 1.20420, 1.20200, 0.0, 1)},
                      {failed(kTradeContextBusy)}});
        t().expectBook({{13001, 13001, kBuy, 0.40, 0.40, 1.20000, 1.20200, 0.0, -1, 0}});
    });
    step("the next tick closes half again, the stop loss already there; the close records level 1", [&] {
        t().quote(1.20430);
        t().tick(Pass{{cover(TL_ACTION_CLOSE_PART, kBuy, 13001, 0.20, 1.20430, 1.20200, 0.0, 1)},
                      {filled(0, 1.20430, 0.20)}});
        t().expectBook({{13001, 13001, kBuy, 0.20, 0.40, 1.20000, 1.20200, 0.0, -1, 1}});
    });
    step("720 points: level 2 moves the stop loss to 1.20450 and closes 0.10 more, to 75 percent", [&] {
        t().quote(1.20720);
        t().tick(Pass{{cover(TL_ACTION_MODIFY, kBuy, 13001, 0.20, 0.0, 1.20450, 0.0, -1)}, {filled(0, 0.0, 0.0)}},
                 Pass{{cover(TL_ACTION_CLOSE_PART, kBuy, 13001, 0.10, 1.20720, 1.20450, 0.0, 2)},
                      {filled(0, 1.20720, 0.10)}});
        t().expectBook({{13001, 13001, kBuy, 0.10, 0.40, 1.20000, 1.20450, 0.0, -1, 2}});
    });
    step("a later tick: the plan has no level left", [&] {
        t().quote(1.20900);
        t().tick(Pass{});
    });
}

void Scripts::sellSideManaged() {
    script("a sell order managed: a partial take-profit, and a profit stop-loss that would move the stop against it");
    step("a sell order with its stop at 1.20900; a profit stop-loss line and a partial take-profit line below", [&] {
        // sellProfitSL 5 40 at 1.20600: reached at Ask 1.20550 or below, the
        // stop 400 points above the line, at 1.21000: above the order's stop.
        // sellTP 10, 50 at 1.20400: reached at Ask 1.20500 or below.
        t().bookOrder({14001, 14001, kSell, 0.30, 0.30, 1.21000, 1.20900, 0.0});
        t().addLine("trail", "trail sellProfitSL 5 40", 1.20600);
        t().addLine("half", "half sellTP 10, 50", 1.20400);
        t().newBar({{1.20480, 1.20480}});
        t().quote(1.20480);
    });
    step("Ask 1.20492: half of the lots closed at Ask, the stop left where it is", [&] {
        t().tick(Pass{{closePart(kSell, 14001, 0.15, 1.20492, 1.20900, 0.0, 1)},
                      {filled(0, 1.20492, 0.15, TL_REPORT_DONE_TEXT)}});
        t().expectBook({{14001, 14001, kSell, 0.15, 0.30, 1.21000, 1.20900, 0.0}});
        t().expectLine(0, "trail sellProfitSL 5 40", commands({TL_TR_SELL_PROFIT_SL}));
        t().expectLine(1, "half", 0);
    });
    step("the order's stop raised by hand to 1.21100: the profit stop-loss now moves it down to 1.21000", [&] {
        t().moveStopLoss(14001, 1.21100);
        t().quote(1.20470);
        t().tick(Pass{{profitStop(kSell, 14001, 0.15, 1.21000, 0.0, 0)}, {filled(0, 0.0, 0.0, TL_REPORT_DONE_TEXT)}});
        t().expectBook({{14001, 14001, kSell, 0.15, 0.30, 1.21000, 1.21000, 0.0}});
        t().expectLine(0, "trail", 0);
    });
}

void Scripts::addLineUpToTheMaximum() {
    script("an add line while the side has room, and not once it is full");
    const Order first{15001, 15001, kBuy, 0.10, 0.10, 1.19500, 1.19000, 0.0};
    const Order second{15002, 15002, kBuy, 0.10, 0.10, 1.19600, 1.19000, 0.0};
    step("two buy orders of at most three; an add line, bar 1 closed through it", [&] {
        // buyAdd 5 at 1.20000: the level 1.20050.
        t().bookOrder(first);
        t().bookOrder(second);
        t().addLine("more", "buyAdd 5", 1.20000);
        t().newBar({{1.20080, 1.20080}, {1.19980, 1.20080}, {1.19950, 1.19980}});
        t().quote(1.20080);
    });
    step("the first tick adds a third buy at Ask with the default stop loss", [&] {
        t().tick(Pass{{open(kBuy, 0.10, 1.20092, 1.19792, 0.0, 0, TL_TR_BUY_ADD)}, {filled(15003, 1.20092, 0.10)}});
        t().expectBook({first, second, {15003, 15003, kBuy, 0.10, 0.10, 1.20092, 1.19792, 0.0, t().now()}});
        t().expectLine(0, "buyAdd 5", commands({TL_TR_BUY_ADD}));
    });
    step("the next bar breaks through the add line again: the side is full, nothing opens", [&] {
        t().newBar({{1.20090, 1.20090}, {1.19990, 1.20090}, {1.19960, 1.19990}});
        t().quote(1.20090);
        t().tick(Pass{});
        t().expectBook({first, second, {15003, 15003, kBuy, 0.10, 0.10, 1.20092, 1.19792, 0.0}});
    });
}

// A level's modify that fails holds its close back: nothing of the level is
// recorded, and the next tick asks for the stop loss again before the close.
void Scripts::planStopAfterAFailedModify() {
    script("the plan's stop loss comes again after its modify failed, and its close only after that");
    step("a buy order 420 points in profit, the default plan in use", [&] {
        t().settings()[TL_TS_COVER_LEVELS] = 3;
        t().bookOrder({13001, 13001, kBuy, 0.40, 0.40, 1.20000, 1.19700, 0.0});
        t().newBar({{1.20420, 1.20420}});
        t().quote(1.20420);
    });
    step("level 1: the modify fails; no close comes with it and the book is as it was", [&] {
        t().tick(Pass{{cover(TL_ACTION_MODIFY, kBuy, 13001, 0.40, 0.0, 1.20200, 0.0, -1)},
                      {failed(kTradeContextBusy)}});
        t().expectBook({{13001, 13001, kBuy, 0.40, 0.40, 1.20000, 1.19700, 0.0, -1, -1}});
    });
    step("the next tick: the modify again, done; the second pass closes half and records level 1", [&] {
        t().quote(1.20425);
        t().tick(Pass{{cover(TL_ACTION_MODIFY, kBuy, 13001, 0.40, 0.0, 1.20200, 0.0, -1)}, {filled(0, 0.0, 0.0)}},
                 Pass{{cover(TL_ACTION_CLOSE_PART, kBuy, 13001, 0.20, 1.20425, 1.20200, 0.0, 1)},
                      {filled(0, 1.20425, 0.20)}});
        t().expectBook({{13001, 13001, kBuy, 0.20, 0.40, 1.20000, 1.20200, 0.0, -1, 1}});
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : binding::defaultLibraryPath();
    terminal::Mql4Imports dll;
    const std::unique_ptr<binding::SharedLibrary> library = terminal::loadImports(path, dll);
    if (!library) return 1;
    Scripts scripts(dll);
    try {
        scripts.startLineFilled();
        scripts.requoteThenFill();
        scripts.failedCloseStopLoss();
        scripts.gapThroughAStop();
        scripts.partialCloseUnderANewTicket();
        scripts.linesOnBothSides();
        scripts.closeLetsAStartThrough();
        scripts.profitCoverPlan();
        scripts.planStopAfterAFailedModify();
        scripts.sellSideManaged();
        scripts.addLineUpToTheMaximum();
    } catch (const Mismatch& mismatch) {
        std::printf("FAIL: %s\n", mismatch.detail.c_str());
        return 1;
    }
    std::printf("PASS: %d steps\n", scripts.steps());
    return 0;
}
