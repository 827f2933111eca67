// The information text an Expert Advisor shows for its buy orders: 99 lines
// listed (the most the text lists) out of 500, with the nearest stop-loss
// and furthest take-profit chosen over all of them, beside the same levels,
// roundings and formatting done bare into one buffer and copied once.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bare.h"
#include "side_by_side.h"
#include "tradelib.h"

namespace {

constexpr int kLines = TL_TR_RECORDS;
constexpr int kTextInts = 4096;

// The groups the text lists, in its order: kind, the words after the order
// name, whether a limit is shown, and the sign of the kind's distance.
struct Group {
    int kind;
    const char* words;
    bool showsLimit;
    double sign;
};
constexpr Group kGroups[] = {
    {TL_TR_BUY_START, "open after closing  above", true, +1},
    {TL_TR_BUY_ADD, "open(add) after closing  above", false, +1},
    {TL_TR_BUY_REVERSAL, "open after reversal and closing  above", true, +1},
    {TL_TR_BUY_STOP, "open(stop order) at", false, +1},
    {TL_TR_BUY_CLOSE_SL, "close after closing  below", false, -1},
};

// 500 lines at prices around 1.1000; the first 150 carry one listed command
// each, every 7th a stop-loss and every 11th a take-profit.
struct InfoChart {
    std::vector<double> table = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<std::string> names;
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    double markets[TL_MARKET_ROW] = {1.1001, 1.1000, 0.00001, 5, 20, 0.01, 100.0, 0.01, 0.0};
    std::vector<int32_t> text = std::vector<int32_t>(kTextInts, 0);

    InfoChart() {
        names.reserve(kLines);
        for (int line = 0; line < kLines; ++line) {
            double* record = table.data() + std::size_t{static_cast<std::size_t>(line)} * TL_TR_RECORD;
            record[TL_TR_TYPE] = line % 3 == 0 ? TL_TR_TYPE_TREND : TL_TR_TYPE_HLINE;
            int commands = 0;
            if (line < 150) commands |= 1 << kGroups[line % 5].kind;
            if (line % 7 == 0) commands |= 1 << TL_TR_BUY_SL;
            if (line % 11 == 0) commands |= 1 << TL_TR_BUY_TP;
            record[TL_TR_COMMANDS] = commands;
            for (int kind = 0; kind < TL_TR_KINDS; ++kind) {
                record[TL_TR_PARAMS + 2 * kind + TL_TR_PARAM_DISTANCE] = 5 + line % 13;
                record[TL_TR_PARAMS + 2 * kind + TL_TR_PARAM_SECOND] = line % 4 == 0 ? 0 : 40 + line % 17;
            }
            const double price = 1.0950 + 0.000037 * line;
            for (int shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) record[TL_TR_PRICES + shift] = price + 0.00001 * shift;
            names.push_back("trendline-" + std::to_string(line));
            strings[std::size_t{static_cast<std::size_t>(line)} * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME].text =
                names.back().data();
        }
    }
};

void libraryInfo(InfoChart& c) {
    c.text[0] = 0;
    _TR_getTrendLineInfo(0, c.markets, c.strings.data(), c.table.data(), kLines, c.text.data(), kTextInts, TL_OP_BUY);
}

class BareInfo {
public:
    explicit BareInfo(InfoChart& c) : c_(c), composed_(1 << 16) {}

    void run() {
        c_.text[0] = 0;
        point_ = bare::load<double>(c_.markets, TL_MARKET_POINT * TL_CELL_BYTES);
        power_ = bare::powerOfTen(static_cast<int>(bare::load<double>(c_.markets, TL_MARKET_DIGITS * TL_CELL_BYTES)));
        std::size_t length = 0;
        int listed = 0;
        for (const Group& group : kGroups) {
            for (int index = 0; index < kLines && listed < TL_TR_INFO_ROWS - 1; ++index) {
                const double* record = recordOf(index);
                if ((commands(record) & (1 << group.kind)) == 0) continue;
                const double level = levelOf(record, group.kind, group.sign, TL_TR_PARAM_DISTANCE);
                const bool hasLimit = group.showsLimit && param(record, group.kind, TL_TR_PARAM_SECOND) != 0.0;
                const double limit = hasLimit ? levelOf(record, group.kind, group.sign, TL_TR_PARAM_SECOND) : 0.0;
                length += static_cast<std::size_t>(std::snprintf(room(length), space(length), "BUY      %s %.5f (%s)",
                                                                 group.words, level, c_.names[static_cast<std::size_t>(index)].c_str()));
                if (limit != 0.0) {
                    length += static_cast<std::size_t>(std::snprintf(room(length), space(length), " (limit=%.5f)", limit));
                }
                composed_[length++] = '\n';
                ++listed;
            }
        }
        length += static_cast<std::size_t>(std::snprintf(room(length), space(length),
                                                         "BUY        S/L=%.5f (nearest),  T/P=%.5f (furthest)\n",
                                                         highest(TL_TR_BUY_SL), highest(TL_TR_BUY_TP)));
        bare::appendText(c_.text.data(), kTextInts * 4, composed_.data(), length);
    }

private:
    const double* recordOf(int index) const {
        return c_.table.data() + std::size_t{static_cast<std::size_t>(index)} * TL_TR_RECORD;
    }
    static double cellOf(const double* record, int cell) { return bare::load<double>(record, cell * TL_CELL_BYTES); }
    static int commands(const double* record) { return static_cast<int>(cellOf(record, TL_TR_COMMANDS)); }
    static double param(const double* record, int kind, int which) {
        return cellOf(record, TL_TR_PARAMS + 2 * kind + which);
    }
    double levelOf(const double* record, int kind, double sign, int which) const {
        const int type = static_cast<int>(cellOf(record, TL_TR_TYPE));
        const double line = type == TL_TR_TYPE_HLINE || type == TL_TR_TYPE_TREND ? cellOf(record, TL_TR_PRICES) : 0.0;
        const double offset = param(record, kind, which) * point_;
        return bare::round(sign > 0 ? line + offset : line - offset, power_);
    }
    // The highest level of a kind that moves the line down, over the lines
    // up to the first empty record.
    double highest(int kind) const {
        double best = 0.0;
        for (int index = 0; index < kLines && static_cast<int>(cellOf(recordOf(index), TL_TR_TYPE)) > 0; ++index) {
            const double* record = recordOf(index);
            if ((commands(record) & (1 << kind)) == 0) continue;
            const double level = levelOf(record, kind, -1, TL_TR_PARAM_DISTANCE);
            if (level >= best) best = level;
        }
        return bare::round(best, power_);
    }
    char* room(std::size_t length) { return composed_.data() + length; }
    std::size_t space(std::size_t length) const { return composed_.size() - length; }

    InfoChart& c_;
    std::vector<char> composed_;
    double point_ = 0.0;
    double power_ = 1.0;
};

void trendLineInfo99Lines(benchmark::State& state) {
    InfoChart libraryChart;
    InfoChart bareChart;
    BareInfo bare(bareChart);
    bench::sideBySide(
        state, "_TR_getTrendLineInfo, 99 lines", {1.3, 1}, 4,
        [&] {
            libraryInfo(libraryChart);
            benchmark::DoNotOptimize(libraryChart.text.data());
        },
        [&] {
            bare.run();
            benchmark::DoNotOptimize(bareChart.text.data());
        },
        [&] { return libraryChart.text == bareChart.text; });
}
BENCHMARK(trendLineInfo99Lines);

void libraryRawInfo(InfoChart& c) {
    c.text[0] = 0;
    _TR_getTrendLineInfoRaw(0, c.markets, c.strings.data(), c.table.data(), kLines, c.text.data(), kTextInts);
}

// The listing of every line with its commands, from the highest record down.
class BareRawInfo {
public:
    explicit BareRawInfo(InfoChart& c) : c_(c), composed_(1 << 16) {}

    void run() {
        c_.text[0] = 0;
        const double stopLevel = bare::load<double>(c_.markets, TL_MARKET_STOPLEVEL * TL_CELL_BYTES);
        std::size_t length = 0;
        const auto format = [&](const char* pattern, auto... values) {
            length += static_cast<std::size_t>(std::snprintf(composed_.data() + length, composed_.size() - length,
                                                             pattern, values...));
        };
        for (int index = kLines - 1; index >= 0; --index) {
            const double* record = c_.table.data() + std::size_t{static_cast<std::size_t>(index)} * TL_TR_RECORD;
            const auto commands = static_cast<int>(bare::load<double>(record, TL_TR_COMMANDS * TL_CELL_BYTES));
            if (commands == 0) continue;
            format("%.5f: %s", bare::load<double>(record, TL_TR_PRICES * TL_CELL_BYTES),
                   c_.names[static_cast<std::size_t>(index)].c_str());
            for (int kind = 0; kind < TL_TR_KINDS; ++kind) {
                if ((commands & (1 << kind)) == 0) continue;
                const double distance = bare::load<double>(record, (TL_TR_PARAMS + 2 * kind) * TL_CELL_BYTES);
                const double second = bare::load<double>(record, (TL_TR_PARAMS + 2 * kind + 1) * TL_CELL_BYTES);
                const bool profitSL = kind == TL_TR_BUY_PROFIT_SL || kind == TL_TR_SELL_PROFIT_SL;
                if (distance == 0.0) {
                    format(" %s", kNames[kind]);
                } else if (second == 0.0) {
                    format(" %s(%d)", kNames[kind], static_cast<int>(distance));
                } else {
                    format(profitSL ? " %s(%d, %d)" : " %s(%d, %d%%)", kNames[kind], static_cast<int>(distance),
                           static_cast<int>(second));
                }
                if (profitSL && stopLevel + distance >= second) format(" - invalid distance value(s)!");
            }
            composed_[length++] = '\n';
        }
        bare::appendText(c_.text.data(), kTextInts * 4, composed_.data(), length);
    }

private:
    static constexpr const char* kNames[TL_TR_KINDS] = {
        "buyStart", "sellStart", "buyAdd",       "sellAdd",       "buyCloseSL",  "sellCloseSL",
        "buySL",    "sellSL",    "buyTP",        "sellTP",        "buyProfitSL", "sellProfitSL",
        "buyReversal", "sellReversal", "buyStop", "sellStop",     "buyLimit",    "sellLimit"};

    InfoChart& c_;
    std::vector<char> composed_;
};

void trendLineInfoRaw(benchmark::State& state) {
    InfoChart libraryChart;
    InfoChart bareChart;
    BareRawInfo bare(bareChart);
    bench::sideBySide(
        state, "_TR_getTrendLineInfoRaw, 227 lines", {1.3, 1}, 4,
        [&] {
            libraryRawInfo(libraryChart);
            benchmark::DoNotOptimize(libraryChart.text.data());
        },
        [&] {
            bare.run();
            benchmark::DoNotOptimize(bareChart.text.data());
        },
        [&] { return libraryChart.text == bareChart.text; });
}
BENCHMARK(trendLineInfoRaw);

// The levels and the snapshot behind the information text.
void infoWithoutText(benchmark::State& state) {
    InfoChart c;
    std::vector<double> rows(TL_TR_INFO_CELLS, 0.0);
    int32_t rowCount = 0;
    const auto census = [&](const char* call, auto&& body) { bench::recordCensus(call, bench::allocationsPerCall(body)); };
    for (auto _ : state) {
        census("_TR_getSL + _TR_getTP, 500 lines", [&] {
            benchmark::DoNotOptimize(_TR_getSL(0, c.markets, c.table.data(), TL_OP_BUY, 1.1));
            benchmark::DoNotOptimize(_TR_getTP(0, c.markets, c.table.data(), TL_OP_BUY, 1.1));
        });
        census("_TR_getTrendlineInfoParams, 99 lines", [&] {
            benchmark::DoNotOptimize(_TR_getTrendlineInfoParams(0, c.markets, c.table.data(), kLines, TL_OP_BUY,
                                                                rows.data(), &rowCount));
        });
    }
}
BENCHMARK(infoWithoutText)->Iterations(1);

}  // namespace
