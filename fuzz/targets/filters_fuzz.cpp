// The five trend-line filters on random bars, lines, settings and market
// rows, with every caller array of exactly its declared size on the heap.
// Beyond "no crash": the result is one the filter documents, the last-signal
// pair of the command's direction names a line that carries the kind after a
// signal and is reset (or, for a bar filter refused before its scan, kept)
// otherwise, the other pair and every input array keep their bytes, and each
// text buffer holds a terminated text inside its size.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tradelib.h"

namespace {

constexpr double kBase = 1.2;
constexpr int32_t kUntouched = 7;  // what no filter writes into a pair

// A caller array of exactly `n` elements on the heap and a copy of its bytes.
template <typename T>
struct HeapArray {
    explicit HeapArray(std::size_t n) : size(n), data(new T[n]()) {}
    std::size_t size;
    std::unique_ptr<T[]> data;
    std::size_t bytes() const { return size * sizeof(T); }
    std::vector<unsigned char> image() const {
        const auto* b = reinterpret_cast<const unsigned char*>(data.get());
        return std::vector<unsigned char>(b, b + bytes());
    }
    bool unchanged(const std::vector<unsigned char>& before) const {
        return before.empty() || std::memcmp(before.data(), data.get(), bytes()) == 0;
    }
};

// A price some points from the base price, or now and then any double.
double price(fuzz::FuzzInput& in, double point) {
    const uint8_t mode = in.take<uint8_t>();
    if (mode == 0xFF) return in.take<double>();
    if (mode == 0xFE) return 0.0;
    return kBase + in.take<int8_t>() * point;
}

int32_t setting(fuzz::FuzzInput& in) {
    const uint8_t mode = in.take<uint8_t>();
    return mode >= 0xF0 ? in.take<int32_t>() : in.takeIn(-3, 80);
}

bool terminatedInside(const HeapArray<int32_t>& buffer) {
    return buffer.size == 0 || std::memchr(buffer.data.get(), 0, buffer.bytes()) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int32_t filter = in.takeIn(0, 4);
    const int32_t orderCmd = in.takeIn(-3, 8);
    const int32_t kind = in.takeIn(-3, 34);
    const int32_t searchEnd = in.takeIn(-3, 90);
    const bool levelOnly = (in.take<uint8_t>() & 1) != 0;

    // The market rows; prices are points of the symbol's row from the base.
    const int32_t rows = in.takeIn(1, 3);
    const int32_t symbolIndex = in.takeIn(0, rows - 1);
    HeapArray<double> markets(static_cast<std::size_t>(rows) * TL_MARKET_ROW);
    const double point = (in.take<uint8_t>() & 1) != 0 ? 0.0001 : 0.00001;
    for (int32_t r = 0; r < rows; ++r) {
        double* row = markets.data.get() + r * TL_MARKET_ROW;
        row[TL_MARKET_BID] = price(in, point);
        row[TL_MARKET_ASK] = row[TL_MARKET_BID] + in.takeIn(0, 30) * point;
        row[TL_MARKET_POINT] = (in.take<uint8_t>() == 0xFF) ? 0.0 : point;
        row[TL_MARKET_DIGITS] = point == 0.0001 ? 4 : 5;
        row[TL_MARKET_STOPLEVEL] = in.takeIn(0, 20);
        row[TL_MARKET_MINLOT] = 0.01, row[TL_MARKET_MAXLOT] = 100, row[TL_MARKET_LOTSTEP] = 0.01;
        row[TL_MARKET_UNUSED] = -99;
    }

    HeapArray<int32_t> settings(TL_FILTER_SETTINGS_INTS);
    for (std::size_t i = 0; i < settings.size; ++i) settings.data[i] = setting(in);

    // The lines, in a table of exactly its records, with names that outlive
    // the call.
    const int32_t count = in.takeIn(-2, 505);
    HeapArray<double> table(TL_TR_TABLE_DOUBLES);
    HeapArray<MqlString> strings(TL_TR_STRING_ELEMENTS);
    std::vector<std::unique_ptr<char[]>> texts;
    const int32_t lines = in.takeIn(0, 8);
    for (int32_t n = 0; n < lines; ++n) {
        const int32_t span = count > 0 ? (count < TL_TR_RECORDS ? count : TL_TR_RECORDS) : 1;
        const int32_t index = in.takeIn(0, span - 1);
        const int32_t type = in.takeIn(0, 7) == 0 ? in.takeIn(-1, 3) : in.takeIn(1, 2);
        double* record = table.data.get() + index * TL_TR_RECORD;
        record[TL_TR_TYPE] = type;
        const uint32_t bits = in.take<uint32_t>();
        record[TL_TR_COMMANDS] = (bits & 0x80000000u) != 0 ? static_cast<double>(static_cast<int32_t>(bits))
                                                            : static_cast<double>(bits & ((1u << TL_TR_KINDS) - 1));
        record[TL_TR_PRICE1] = price(in, point);
        for (int32_t k = 0; k < TL_TR_KINDS; ++k) {
            record[TL_TR_PARAMS + 2 * k + TL_TR_PARAM_DISTANCE] = in.takeIn(-5, 40);
            record[TL_TR_PARAMS + 2 * k + TL_TR_PARAM_SECOND] = in.takeIn(-5, 120);
        }
        const double start = record[TL_TR_PRICE1];
        const int32_t slope = in.takeIn(-3, 3);
        for (int32_t s = 0; s < TL_TR_PRICE_SHIFTS; ++s) {
            record[TL_TR_PRICES + s] = type == TL_TR_TYPE_HLINE && s > 0 ? 0.0 : start + slope * s * point;
        }
        // A name of any bytes, or none.
        const std::string name = in.takeText(in.takeIn(0, 12));
        if (!name.empty() && name[0] != '\x01') {
            auto kept = std::make_unique<char[]>(name.size() + 1);
            std::memcpy(kept.get(), name.c_str(), name.size() + 1);
            strings.data[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] =
                MqlString{static_cast<int32_t>(std::strlen(kept.get())), kept.get()};
            texts.push_back(std::move(kept));
        }
    }

    // The bars, oldest first, in a block of exactly their bytes.
    const int32_t barCount = in.takeIn(0, 90);
    HeapArray<unsigned char> bars(static_cast<std::size_t>(barCount) * TL_BAR_BYTES);
    for (int32_t b = 0; b < barCount; ++b) {
        unsigned char* at = bars.data.get() + b * TL_BAR_BYTES;
        const uint32_t time = 1000000u + 3600u * static_cast<uint32_t>(b);
        const double open = price(in, point), close = price(in, point);
        const double low = open < close ? open : close, high = open < close ? close : open, volume = 100;
        std::memcpy(at + TL_BAR_TIME, &time, sizeof time);
        std::memcpy(at + TL_BAR_OPEN, &open, sizeof open);
        std::memcpy(at + TL_BAR_LOW, &low, sizeof low);
        std::memcpy(at + TL_BAR_HIGH, &high, sizeof high);
        std::memcpy(at + TL_BAR_CLOSE, &close, sizeof close);
        std::memcpy(at + TL_BAR_VOLUME, &volume, sizeof volume);
    }
    const double openPrice = price(in, point);
    const double takeProfit = price(in, point);

    // The texts, of fuzzed sizes (0 included), start with bytes that are no
    // terminator.
    HeapArray<int32_t> info(static_cast<std::size_t>(in.takeIn(0, 200)));
    HeapArray<int32_t> debug(static_cast<std::size_t>(in.takeIn(0, 200)));
    std::memset(info.data.get(), 'x', info.bytes());
    std::memset(debug.data.get(), 'x', debug.bytes());
    HeapArray<int32_t> lastTrend(TL_LAST_TREND_INTS);
    for (std::size_t i = 0; i < lastTrend.size; ++i) lastTrend.data[i] = kUntouched;

    const auto barsBefore = bars.image(), marketsBefore = markets.image(), settingsBefore = settings.image(),
               tableBefore = table.image(), stringsBefore = strings.image();
    std::vector<std::string> namesBefore;
    for (const auto& text : texts) namesBefore.emplace_back(text.get());
    const auto infoBefore = info.image();

    const int32_t infoSize = static_cast<int32_t>(info.size), debugSize = static_cast<int32_t>(debug.size);
    double result = 0.0;
    int32_t signalKind = kind;  // the kind a signal names
    switch (filter) {
        case 0:
            result = _TR_filterTrendClose(bars.data.get(), barCount, symbolIndex, markets.data.get(), strings.data.get(),
                                          table.data.get(), count, settings.data.get(), lastTrend.data.get(),
                                          info.data.get(), infoSize, debug.data.get(), debugSize, orderCmd, kind,
                                          searchEnd);
            break;
        case 1:
            result = _TR_filterTrendReversal(bars.data.get(), barCount, symbolIndex, markets.data.get(),
                                             strings.data.get(), table.data.get(), count, settings.data.get(),
                                             lastTrend.data.get(), info.data.get(), infoSize, debug.data.get(),
                                             debugSize, orderCmd, searchEnd);
            break;
        case 2:
            result = _TR_filterTrendStopOrder(symbolIndex, markets.data.get(), strings.data.get(), table.data.get(),
                                              count, settings.data.get(), lastTrend.data.get(), debug.data.get(),
                                              debugSize, orderCmd, levelOnly ? 1 : 0);
            break;
        case 3:
            result = _TR_filterTrendPartialTP(symbolIndex, markets.data.get(), strings.data.get(), table.data.get(),
                                              count, lastTrend.data.get(), debug.data.get(), debugSize, orderCmd,
                                              openPrice, takeProfit);
            break;
        default:
            result = _TR_filterTrendProfitSL(symbolIndex, markets.data.get(), strings.data.get(), table.data.get(),
                                             count, lastTrend.data.get(), debug.data.get(), debugSize, orderCmd,
                                             openPrice, takeProfit);
            break;
    }

    // Nothing but the pair and the text buffers is written.
    fuzz::check(bars.unchanged(barsBefore), "the bars keep their bytes");
    fuzz::check(markets.unchanged(marketsBefore), "the market rows keep their bytes");
    fuzz::check(settings.unchanged(settingsBefore), "the settings keep their bytes");
    fuzz::check(table.unchanged(tableBefore), "the table keeps its bytes");
    fuzz::check(strings.unchanged(stringsBefore), "the string elements keep their bytes");
    for (std::size_t i = 0; i < texts.size(); ++i) fuzz::check(namesBefore[i] == texts[i].get(), "the names keep their texts");
    if (filter >= 2) fuzz::check(info.unchanged(infoBefore), "a price filter leaves the info buffer alone");
    if (filter <= 1) fuzz::check(terminatedInside(info), "the info text ends inside its buffer");
    fuzz::check(terminatedInside(debug), "the debug text ends inside its buffer");

    // The result is one the filter documents.
    const bool barFilter = filter <= 1;
    if (barFilter || (filter == 2 && !levelOnly)) {
        fuzz::check(result == -1.0 || result == 0.0 || result == 1.0, "a filter's result in range");
        if (!barFilter) fuzz::check(result != -1.0, "the stop-order filter answers 0 or 1");
    }

    // The pair of the command's direction, and only it, may change.
    const int32_t own = orderCmd == TL_OP_BUY ? TL_LAST_TREND_BUY : orderCmd == TL_OP_SELL ? TL_LAST_TREND_SELL : -1;
    for (int32_t i = 0; i < TL_LAST_TREND_INTS; ++i) {
        if (own < 0 || i / 2 != own / 2) fuzz::check(lastTrend.data[i] == kUntouched, "another pair is kept");
    }
    if (own < 0) return 0;
    const int32_t record = lastTrend.data[own + TL_LAST_TREND_RECORD];
    const int32_t named = lastTrend.data[own + TL_LAST_TREND_KIND];
    const bool reset = record == -1 && named == -1;
    const bool kept = record == kUntouched && named == kUntouched;
    if (filter == 1) signalKind = orderCmd == TL_OP_BUY ? TL_TR_BUY_REVERSAL : TL_TR_SELL_REVERSAL;
    if (filter == 2) signalKind = orderCmd == TL_OP_BUY ? TL_TR_BUY_STOP : TL_TR_SELL_STOP;
    if (filter == 3) signalKind = orderCmd == TL_OP_BUY ? TL_TR_BUY_TP : TL_TR_SELL_TP;
    if (filter == 4) signalKind = orderCmd == TL_OP_BUY ? TL_TR_BUY_PROFIT_SL : TL_TR_SELL_PROFIT_SL;
    const bool signalled = barFilter ? result == 1.0 : (filter != 2 || !levelOnly) && result != 0.0;
    if (signalled) {
        fuzz::check(record >= 0 && record < count && record < TL_TR_RECORDS, "a signal names a record in use");
        fuzz::check(named == signalKind, "a signal names the filter's kind");
        fuzz::check(signalKind >= 0 && signalKind < TL_TR_KINDS, "a signal of a command kind");
        const double* cells = table.data.get() + record * TL_TR_RECORD;
        const auto commands = static_cast<uint32_t>(static_cast<int32_t>(cells[TL_TR_COMMANDS]));
        fuzz::check(((commands >> signalKind) & 1u) != 0, "the signalling record carries the kind");
        const double second = cells[TL_TR_PARAMS + 2 * signalKind + TL_TR_PARAM_SECOND];
        if (filter == 3) fuzz::check(result == second / 100.0 && result > 0.0, "the partial fraction is the line's");
        if (filter == 4) fuzz::check(result == second, "the profit stop-loss is the line's second value");
    } else if (barFilter && result == -1.0) {
        // Refused before the scan (the pair kept) or failed on a line (reset).
        fuzz::check(reset || kept, "after an error the pair is reset or kept");
    } else {
        fuzz::check(reset, "without a signal the pair is reset");
    }
    return 0;
}
