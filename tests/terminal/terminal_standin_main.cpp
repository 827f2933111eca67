// A stand-in for a current terminal running an Expert Advisor on the bridge:
// it loads the library by name, binds every function of the MQL4 import block
// by its exported name with the types the block declares, and walks the road
// of one bar the way such an Expert Advisor does. Texts go in as UTF-8 bytes
// made from UTF-16, text results come back only through the bridge, and the
// string arrays are int arrays that only the bridge prepares, writes and
// reads. One line a step; exits non-zero naming the first failure.
//
// Usage: terminal_standin [library]   (default: the library beside the program)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/shared_library.h"
#include "filters/filter_fixture.h"
#include "integration/one_bar_road.h"
#include "terminal/mql4_imports.h"
#include "terminal/step_checks.h"
#include "terminal/terminal_texts.h"

namespace {

using namespace terminal;
using roadtest::kOpBuy;

// An ASCII text of the shared road data as the terminal's UTF-16 string.
std::u16string widen(const char* ascii) { return std::u16string(ascii, ascii + std::strlen(ascii)); }


// The Expert Advisor's arrays, all at fixed addresses for the whole run.
struct ExpertAdvisor {
    explicit ExpertAdvisor(const Mql4Imports& dll)
        : lineStrings(dll, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS,
                      arrayInts(dll, TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS, TL_TR_STRINGS_INTS)),
          symbols(dll, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS,
                  arrayInts(dll, TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS, TL_SYMBOLS_INTS)) {}

    std::vector<double> markets = std::vector<double>(std::begin(roadtest::kMarkets), std::end(roadtest::kMarkets));
    std::vector<double> lines = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    StringArray lineStrings;
    int32_t lineCount = 0;
    std::vector<std::string> lineNames;  // the name of each record, as the chart shows it

    std::vector<int32_t> settings =
        std::vector<int32_t>(std::begin(roadtest::kSettings), std::end(roadtest::kSettings));
    std::vector<int32_t> lastTrend = std::vector<int32_t>(4, -1);

    std::vector<double> stats = std::vector<double>(TL_STATS_CELLS, 0.0);
    std::vector<double> orders = std::vector<double>(TL_ORDER_SET_CELLS, 0.0);
    StringArray symbols;
    std::vector<std::string> orderSymbols;  // the symbol of the order in each slot

    std::vector<int32_t> info = std::vector<int32_t>(64, 0);
    std::vector<int32_t> debug = std::vector<int32_t>(256, 0);
    std::vector<int32_t> text = std::vector<int32_t>(512, 0);
    std::vector<int32_t> parseText = std::vector<int32_t>(64, 0);
};

class Road {
public:
    explicit Road(const Mql4Imports& dll) : dll_(dll), ea_(dll) {}

    void run();

private:
    template <typename Body>
    void step(const char* what, Body body) {
        ++steps_;
        try {
            body();
        } catch (const StepFailure& failure) {
            throw StepFailure(std::string(what) + ": " + failure.detail);
        }
        std::printf("ok   %2d %s\n", steps_, what);
        std::fflush(stdout);
    }

    std::string text(TlAddress address) const { return textAt(dll_, address); }
    std::string buffer(std::vector<int32_t>& cells) const { return text(dll_.intBufferToString(cells.data())); }

    void addLine(int32_t pos, std::u16string_view name, std::u16string_view description, double price, int32_t parsed);
    void removeLine(int32_t pos);
    void bookOrder(int32_t tck, std::u16string_view symbol, double lots, double open, double sl, double tp);
    void removeOrder(int32_t tck);
    void expectLineNames();
    void expectOrderSymbols();

    const Mql4Imports& dll_;
    ExpertAdvisor ea_;
    int steps_ = 0;
};

// A chart object read into the table: a record opened at `pos`, its name
// and description written at the slots its elements point at now, parsed.
void Road::addLine(int32_t pos, std::u16string_view name, std::u16string_view description, double price,
                   int32_t parsed) {
    expectInt("_TR_insertEmpty", dll_._TR_insertEmpty(ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount, pos), 1);
    ++ea_.lineCount;
    ea_.lineNames.insert(ea_.lineNames.begin() + pos, utf8(name).substr(0, 255));
    const std::string descriptionBytes = utf8(description);
    const auto cut = static_cast<int32_t>(descriptionBytes.size() < 255 ? descriptionBytes.size() : 255);
    expectInt("the name's length", ea_.lineStrings.set(2 * pos, name), static_cast<int32_t>(utf8(name).size()));
    expectInt("the description's length", ea_.lineStrings.set(2 * pos + 1, description), cut);
    expectText("the description read back", ea_.lineStrings.get(2 * pos + 1), descriptionBytes.substr(0, 255));
    dll_.setTRProperties(ea_.lines.data(), pos, TL_TR_TYPE_HLINE, 0.0, price, 0.0, 0.0);
    dll_.setTRPrice(ea_.lines.data(), pos, 0, price);
    expectInt("_TR_parseParams",
              dll_._TR_parseParams(ea_.lineStrings.data(), ea_.lines.data(), ea_.debug.data(), 256,
                                   roadtest::kPipPoints, pos, ea_.parseText.data(), 64, -1, 0),
              parsed);
}

void Road::removeLine(int32_t pos) {
    expectInt("_TR_removeAt", dll_._TR_removeAt(ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount, pos), 1);
    --ea_.lineCount;
    ea_.lineNames.erase(ea_.lineNames.begin() + pos);
}

// An order opened: booked at the slot its ticket sorts to, its symbol set at
// the slot that element points at now.
void Road::bookOrder(int32_t tck, std::u16string_view symbol, double lots, double open, double sl, double tp) {
    const int32_t pos = dll_.insertIndexOfTck(0, ea_.stats.data(), ea_.orders.data(), tck, 1);
    expectInt("insertOrderAt",
              dll_.insertOrderAt(0, ea_.stats.data(), ea_.symbols.data(), ea_.orders.data(), pos, 0, kOpBuy, tck, lots,
                                 open, 0.0, sl, tp, 0.0, roadtest::kOpenTime, roadtest::kMagic, tck, lots),
              1);
    const std::string bytes = utf8(symbol);
    const auto cut = static_cast<int32_t>(bytes.size() < 31 ? bytes.size() : 31);
    expectInt("the symbol's length", ea_.symbols.set(pos, symbol), cut);
    ea_.orderSymbols.insert(ea_.orderSymbols.begin() + pos, bytes.substr(0, 31));
    dll_.updateArrayIndexes(0, ea_.stats.data(), ea_.orders.data(), 0);
}

void Road::removeOrder(int32_t tck) {
    const int32_t pos = dll_.indexOfTck(0, ea_.stats.data(), ea_.orders.data(), tck, 0, 1);
    expect(pos >= 0, "ticket " + std::to_string(tck) + " is not in the book");
    expectInt("removeOrderAt", dll_.removeOrderAt(0, ea_.stats.data(), ea_.symbols.data(), ea_.orders.data(), pos), 1);
    ea_.orderSymbols.erase(ea_.orderSymbols.begin() + pos);
    dll_.updateArrayIndexes(0, ea_.stats.data(), ea_.orders.data(), 0);
}

void Road::expectLineNames() {
    for (int32_t r = 0; r < ea_.lineCount; ++r) {
        expectText("the name of record " + std::to_string(r), ea_.lineStrings.get(2 * r), ea_.lineNames[r]);
    }
}

// Each order's symbol read through the bridge, through getOrderSymbol's
// text result and in the listing of _printArrays.
void Road::expectOrderSymbols() {
    const int32_t count = dll_.getOrdersCountAll(0, ea_.stats.data());
    expectInt("orders in the book", count, static_cast<int32_t>(ea_.orderSymbols.size()));
    dll_._printArrays(0, ea_.stats.data(), ea_.symbols.data(), ea_.orders.data(), -1, 0, ea_.text.data(), 512, 0);
    const std::string listing = buffer(ea_.text);
    std::size_t at = 0;
    for (int32_t slot = 0; slot < count; ++slot) {
        const std::string& symbol = ea_.orderSymbols[slot];
        const std::string where = "the symbol of slot " + std::to_string(slot);
        expectText(where, ea_.symbols.get(slot), symbol);
        expectText(where + " by getOrderSymbol", text(dll_.getOrderSymbol(0, ea_.symbols.data(), slot)), symbol);
        char number[40];
        std::snprintf(number, sizeof number, " %d. BUY      #%d ", slot, dll_.getOrderTck(0, ea_.orders.data(), slot));
        const std::string entry = number + symbol + "@";
        at = listing.find(entry, at);
        expect(at != std::string::npos, "the listing lacks " + quoted(entry) + " in its place: " + quoted(listing));
    }
}

void Road::run() {
    step("handshake: libInit(\"1.00825\") is 0, bridgeVersion gives \"1.00825\"", [&] {
        expectInt("libInit(\"1.00825\")", dll_.libInit(toChars(u"1.00825").data()), 0);
        expectInt("libInit(\"1.00826\")", dll_.libInit(toChars(u"1.00826").data()), -1);
        std::vector<uint8_t> version(16, 0xEE);
        expectInt("bridgeVersion", dll_.bridgeVersion(version.data(), 16), 7);
        expectText("the version text", reinterpret_cast<const char*>(version.data()), "1.00825");
    });
    step("texts in and out: UTF-8 from UTF-16, results through the bridge", [&] {
        std::vector<int32_t> cells(16, 0x7F7F7F7F);
        dll_.resetIntBuffer(cells.data());
        dll_.printToIntBuffer(cells.data(), 16, -1, toChars(u"Grüße, ").data(), -1);
        dll_.printToIntBuffer(cells.data(), 16, -1, toChars(u"€ 𝄞").data(), -1);
        expectText("printToIntBuffer", buffer(cells), utf8(u"Grüße, € 𝄞"));
        std::vector<uint8_t> symbol = toChars(u"EURUSD");
        expectText("strToLower, in place", text(dll_.strToLower(symbol.data())), "eurusd");
        expectText("the caller's characters", reinterpret_cast<const char*>(symbol.data()), "eurusd");
        expectText("getCmdStr(OP_BUY)", text(dll_.getCmdStr(kOpBuy)), "BUY      ");
        expectText("getCmdStr(7)", text(dll_.getCmdStr(7)), " INVALID ");
    });
    step("_TR_init_common, and both string arrays prepared", [&] {
        dll_._TR_init_common();
        if (sizeof(void*) == 4) {
            expectInt("bridgeStringsSize of the symbols",
                      dll_.bridgeStringsSize(TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS), TL_SYMBOLS_INTS);
            expectInt("bridgeStringsSize of the line strings",
                      dll_.bridgeStringsSize(TL_TR_STRING_ELEMENTS, TL_TR_STRING_SLOT_INTS), TL_TR_STRINGS_INTS);
        }
        expectInt("the line strings prepared", ea_.lineStrings.prepare(), TL_TR_STRING_ELEMENTS);
        expectInt("the symbols prepared", ea_.symbols.prepare(), TL_ORDER_SET_SLOTS);
        dll_.initArrays(0, ea_.stats.data());
    });
    step("chart lines into the trend-line table and parsed", [&] {
        for (const roadtest::ChartLine& line : roadtest::kLines) {
            addLine(ea_.lineCount, widen(line.name), widen(line.description), line.price, 1);
        }
        expectInt("L1's commands", dll_.getTRCmds(ea_.lines.data(), 0),
                  dll_.getTRCmd(roadtest::kBuyStart) | dll_.getTRCmd(dll_.getTRCmdIdxSL(kOpBuy)));
        expectDouble("L1's buyStart distance", dll_.getTRParam(ea_.lines.data(), 0, roadtest::kBuyStart, 0), 100.0);
        expectDouble("L1's buyStart limit", dll_.getTRParam(ea_.lines.data(), 0, roadtest::kBuyStart, 1), 300.0);
        expectDouble("L2's buyTP share", dll_.getTRParam(ea_.lines.data(), 1, roadtest::kBuyTP, 1), 50.0);
        expectDouble("L2's profit stop", dll_.getTRParam(ea_.lines.data(), 1, roadtest::kBuyProfitSL, 1), 600.0);
        expectLineNames();
    });
    const std::vector<filtertest::BarRecord> history = roadtest::hourlyBars();
    const filtertest::BarBlock bars(history);
    step("_TR_filterTrendClose on the first tick of the bar signals on L1", [&] {
        const int32_t signal = dll_._TR_filterTrendClose(
            bars.data(), bars.count(), 0, ea_.markets.data(), ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount,
            ea_.settings.data(), ea_.lastTrend.data(), ea_.info.data(), 64, ea_.debug.data(), 256, kOpBuy,
            dll_.getTRCmdIdxStart(kOpBuy), -1);
        expectInt("the signal", signal, 1);
        expectInt("the signal's line", ea_.lastTrend[0], 0);
        expectInt("the signal's command", ea_.lastTrend[1], roadtest::kBuyStart);
        expectText("the info text", buffer(ea_.info), "");
        expectText("the debug text", buffer(ea_.debug), roadtest::kSignalDebug);
        expectText("getTRCmdStr", text(dll_.getTRCmdStr(ea_.lastTrend[1])), "buyStart");
    });
    double open = 0.0, sl = 0.0, tp = 0.0;
    step("the order's levels from the lines, corrected to the broker", [&] {
        const double* markets = ea_.markets.data();
        open = dll_.getOpeningPrice(0, kOpBuy, markets, 0.0, 0);
        sl = dll_.adjustSL(0, kOpBuy, markets, dll_._TR_getSL(0, markets, ea_.lines.data(), kOpBuy, open));
        tp = dll_.adjustTP(0, kOpBuy, markets, dll_._TR_getTP(0, markets, ea_.lines.data(), kOpBuy, open));
        expectDouble("open", open, roadtest::kOpen);
        expectDouble("stop-loss", sl, roadtest::kSL);
        expectDouble("take-profit", tp, roadtest::kTP);
        expectDouble("lots", dll_.adjustLots(0, markets, 0.2057, 0), roadtest::kLots);
    });
    step("the order booked, its symbol set at the slot it went to", [&] {
        bookOrder(roadtest::kTicket, u"EURUSD", roadtest::kLots, open, sl, tp);
        expectInt("the first buy order", dll_.getOrdersIndexFirst(0, ea_.stats.data(), kOpBuy), 0);
    });
    step("_printArrays, getOrderInfo and _TR_getTrendLineInfo texts byte for byte", [&] {
        dll_._printArrays(0, ea_.stats.data(), ea_.symbols.data(), ea_.orders.data(), -1, 0, ea_.text.data(), 512, 0);
        dll_.getOrderInfo(0, ea_.stats.data(), ea_.orders.data(), ea_.text.data(), 512, kOpBuy);
        dll_._TR_getTrendLineInfo(0, ea_.markets.data(), ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount,
                                  ea_.text.data(), 512, kOpBuy);
        expectText("the texts", buffer(ea_.text),
                   std::string(roadtest::kBookedListing) + roadtest::kBookedOrderInfo + roadtest::kBookedLineInfo);
        expectText("getOrderSymbol", text(dll_.getOrderSymbol(0, ea_.symbols.data(), 0)), "EURUSD");
    });
    step("orders booked around it and removed: every symbol follows its order", [&] {
        const std::u16string longSymbol = u"EURUSD.a-broker-suffix-longer-than-its-slot";
        bookOrder(990, u"GBPUSD", 0.1, 1.30000, 0.0, 0.0);
        bookOrder(1005, longSymbol, 0.1, 1.20000, 0.0, 0.0);
        bookOrder(995, u"DE40€", 0.1, 15000.0, 0.0, 0.0);
        bookOrder(980, u"USDJPY", 0.1, 110.000, 0.0, 0.0);
        bookOrder(1003, u"XAUUSD", 0.1, 1800.00, 0.0, 0.0);
        removeOrder(990);
        removeOrder(1003);
        bookOrder(1002, u"AUDUSD", 0.1, 0.70000, 0.0, 0.0);
        bookOrder(985, u"ÖL", 0.1, 80.000, 0.0, 0.0);
        removeOrder(980);
        expectOrderSymbols();
        const int32_t slot = dll_.indexOfTck(0, ea_.stats.data(), ea_.orders.data(), 1005, 0, 1);
        expectText("a symbol longer than its slot", ea_.symbols.get(slot), "EURUSD.a-broker-suffix-longer-t");
        expect(ea_.symbols.layout().slotOf(0) != 0, "the editors moved no symbol descriptor");
    });
    step("lines inserted before L1 and removed: names and texts still right", [&] {
        addLine(0, u"Notiz ü", u"nur ein Kommentar", 1.1900, 0);
        addLine(2, u"Linie 2", u"buyTP 30 " + std::u16string(300, u'.'), 1.2300, 1);
        removeLine(2);
        addLine(1, u"Linie 1", u"ohne Befehl", 1.1950, 0);
        expectLineNames();
        expectText("L1 is record 2 now", ea_.lineNames[2], "L1");
        expect(ea_.lineStrings.layout().slotOf(0) != 0, "the editors moved no line-string descriptor");
        dll_.resetIntBuffer(ea_.text.data());
        dll_._TR_getTrendLineInfo(0, ea_.markets.data(), ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount,
                                  ea_.text.data(), 512, kOpBuy);
        expectText("_TR_getTrendLineInfo", buffer(ea_.text), roadtest::kBookedLineInfo);
    });
    step("later ticks: a partial take-profit and a profit stop-loss on L2", [&] {
        auto quote = [&](double bid) {
            ea_.markets[TL_MARKET_BID] = bid;
            ea_.markets[TL_MARKET_ASK] =
                dll_._NormalizeDouble(bid + roadtest::kSpreadPoints * ea_.markets[TL_MARKET_POINT], 5);
        };
        auto partialTP = [&] {
            return dll_._TR_filterTrendPartialTP(0, ea_.markets.data(), ea_.lineStrings.data(), ea_.lines.data(),
                                                 ea_.lineCount, ea_.lastTrend.data(), ea_.debug.data(), 256, kOpBuy,
                                                 open, tp);
        };
        quote(roadtest::kBidShortOfTP);
        expectDouble("short of L2", partialTP(), 0.0);
        quote(roadtest::kBidAtTP);
        expectDouble("at L2", partialTP(), 0.5);
        expect(ea_.lastTrend[0] >= 0 && ea_.lastTrend[0] < ea_.lineCount, "no line signalled");
        expectText("L2 signalled", ea_.lineNames[ea_.lastTrend[0]], "L2");
        expectText("the partial take-profit text", buffer(ea_.debug), roadtest::kPartialTPDebug);
        expectDouble(
            "the profit stop-loss",
            dll_._TR_filterTrendProfitSL(0, ea_.markets.data(), ea_.lineStrings.data(), ea_.lines.data(), ea_.lineCount,
                                         ea_.lastTrend.data(), ea_.debug.data(), 256, kOpBuy, open, tp),
            600.0);
        expectText("the profit stop-loss text", buffer(ea_.debug), roadtest::kProfitSLDebug);
    });
    step("a descriptor written by hand is refused and nothing is written", [&] {
        StringArray& strings = ea_.lineStrings;
        const uintptr_t own = strings.layout().addressField(0);
        bridgetest::writeAddress(strings.data(), 0, strings.layout().slotAddress(3) + 4);
        const std::vector<int32_t> before = strings.image();
        expectInt("bridgeSetString", strings.set(0, u"overwritten"), -1);
        expectText("bridgeGetString", strings.get(0), "<refused>");
        expectInt("bridgeCheckStrings", strings.check(), 0);
        expect(strings.image() == before, "a refused call changed the array");
        bridgetest::writeAddress(strings.data(), 0, own);
        expectInt("bridgeCheckStrings once restored", strings.check(), 1);
    });
    step("address 0 is an empty text; a buffer of 0 elements is not written", [&] {
        expectInt("bridgeTextLength(0)", dll_.bridgeTextLength(0), 0);
        expectText("the text at 0", text(0), "");
        std::vector<uint8_t> none;
        expectInt("bridgeCopyText into no buffer", dll_.bridgeCopyText(dll_.getCmdStr(0), none.data(), 0), 0);
        std::vector<uint8_t> guard(4, 0xEE);
        const std::vector<uint8_t> untouched = guard;
        expectInt("bridgeCopyText into 0 bytes", dll_.bridgeCopyText(dll_.getCmdStr(0), guard.data(), 0), 0);
        expectInt("bridgeVersion into 0 bytes", dll_.bridgeVersion(guard.data(), 0), 0);
        expectInt("bridgeGetString into 0 bytes",
                  dll_.bridgeGetString(ea_.symbols.data(), ea_.symbols.size(), TL_ORDER_SET_SLOTS, TL_SYMBOL_SLOT_INTS,
                                       0, guard.data(), 0),
                  0);
        expect(guard == untouched, "a call wrote into a buffer of 0 bytes");
    });
    step("the orders leave the book", [&] {
        while (!ea_.orderSymbols.empty()) {
            removeOrder(dll_.getOrderTck(0, ea_.orders.data(), 0));
        }
        dll_._printArrays(0, ea_.stats.data(), ea_.symbols.data(), ea_.orders.data(), -1, 0, ea_.text.data(), 512, 1);
        expectText("the summary", buffer(ea_.text), " **ALL**  c=0/0.00 | ");
    });
    step("bridgeCheckStrings holds on both arrays, every slot referenced once", [&] {
        expectInt("bridgeCheckStrings of the symbols", ea_.symbols.check(), 1);
        expectInt("bridgeCheckStrings of the line strings", ea_.lineStrings.check(), 1);
        expect(ea_.symbols.layout().everySlotOnce(), "a slot of the symbols is referenced not exactly once");
        expect(ea_.lineStrings.layout().everySlotOnce(), "a slot of the line strings is referenced not exactly once");
    });
    std::printf("PASS: %d steps\n", steps_);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : binding::defaultLibraryPath();
    Mql4Imports dll;
    const std::unique_ptr<binding::SharedLibrary> library = loadImports(path, dll);
    if (!library) return 1;
    try {
        Road(dll).run();
    } catch (const StepFailure& failure) {
        std::printf("FAIL: %s\n", failure.detail.c_str());
        return 1;
    }
    return 0;
}
