// The close filter on every new bar: 500 lines whose buy start zone holds
// every close of the window, so that each line is walked back over all 72
// bars, beside the same reads and roundings done bare.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bare.h"
#include "side_by_side.h"
#include "tradelib.h"

namespace {

constexpr int kBars = 200;
constexpr int kLines = TL_TR_RECORDS;
constexpr int kBreakBars = 36;
constexpr int kPullbackBars = 35;  // a window of 1 + 36 + 35 = 72 bars
constexpr int kTextInts = 1024;

// A chart of bars closing around 1.1000 and lines below it: horizontal lines
// and trend lines rising towards the current bar, each with a buy start 5
// points above the line and a limit 200 points above it.
struct StartChart {
    std::vector<unsigned char> rates = std::vector<unsigned char>(std::size_t{kBars} * TL_BAR_BYTES, 0);
    std::vector<double> table = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<std::string> names;
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    double markets[TL_MARKET_ROW] = {1.1001, 1.1000, 0.00001, 5, 0, 0.01, 100.0, 0.01, 0.0};
    int32_t settings[TL_FILTER_SETTINGS_INTS] = {0, 0, kBreakBars, kPullbackBars, 12, 0};
    int32_t lastTrend[TL_LAST_TREND_INTS] = {7, 7, 7, 7};
    std::vector<int32_t> info = std::vector<int32_t>(kTextInts, 0);
    std::vector<int32_t> debug = std::vector<int32_t>(kTextInts, 0);

    StartChart() {
        uint32_t noise = 99;
        for (int bar = 0; bar < kBars; ++bar) {
            noise = noise * 1103515245u + 12345u;
            const double close = 1.09995 + static_cast<double>((noise >> 16) % 11) * 0.00001;
            unsigned char* record = rates.data() + std::size_t{static_cast<std::size_t>(bar)} * TL_BAR_BYTES;
            const auto time = static_cast<uint32_t>(1700000000 + 3600 * bar);
            std::memcpy(record + TL_BAR_TIME, &time, sizeof time);
            std::memcpy(record + TL_BAR_OPEN, &close, sizeof close);
            std::memcpy(record + TL_BAR_CLOSE, &close, sizeof close);
        }
        names.reserve(kLines);
        for (int line = 0; line < kLines; ++line) {
            double* record = table.data() + std::size_t{static_cast<std::size_t>(line)} * TL_TR_RECORD;
            const bool trend = line % 2 == 1;
            record[TL_TR_TYPE] = trend ? TL_TR_TYPE_TREND : TL_TR_TYPE_HLINE;
            record[TL_TR_COMMANDS] = 1 << TL_TR_BUY_START;
            record[TL_TR_PARAMS + 2 * TL_TR_BUY_START + TL_TR_PARAM_DISTANCE] = 5;
            record[TL_TR_PARAMS + 2 * TL_TR_BUY_START + TL_TR_PARAM_SECOND] = 200;
            const double price = 1.0985 + 0.00001 * (line % 97);
            for (int shift = 0; shift < TL_TR_PRICE_SHIFTS; ++shift) {
                record[TL_TR_PRICES + shift] = trend ? price - 0.000005 * shift : price;
            }
            names.push_back("line " + std::to_string(line));
            strings[std::size_t{static_cast<std::size_t>(line)} * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME].text =
                names.back().data();
        }
    }
    bool sameOutcome(const StartChart& other) const {
        return std::equal(std::begin(lastTrend), std::end(lastTrend), std::begin(other.lastTrend)) &&
               std::strcmp(reinterpret_cast<const char*>(info.data()), reinterpret_cast<const char*>(other.info.data())) == 0 &&
               std::strcmp(reinterpret_cast<const char*>(debug.data()), reinterpret_cast<const char*>(other.debug.data())) == 0;
    }
};

int32_t libraryFilter(StartChart& c) {
    return _TR_filterTrendClose(c.rates.data(), kBars, 0, c.markets, c.strings.data(), c.table.data(), kLines,
                                c.settings, c.lastTrend, c.info.data(), kTextInts, c.debug.data(), kTextInts, TL_OP_BUY,
                                TL_TR_BUY_START, -1);
}

// The filter's walk for a buy start on the buy side, straight over the
// caller's arrays: the bar 1 test, then back from bar 2 while the bars
// close inside the zone, with the filter's messages where it writes them.
class BareStartFilter {
public:
    explicit BareStartFilter(StartChart& c) : c_(c) {}

    int32_t run() {
        bare::store<int32_t>(c_.info.data(), 0, 0);
        bare::store<int32_t>(c_.debug.data(), 0, 0);
        info_.clear();
        debug_.clear();
        point_ = bare::load<double>(c_.markets, TL_MARKET_POINT * TL_CELL_BYTES);
        power_ = bare::powerOfTen(static_cast<int>(bare::load<double>(c_.markets, TL_MARKET_DIGITS * TL_CELL_BYTES)));
        const int32_t breakBars = bare::load<int32_t>(c_.settings, TL_FILTER_BREAK_BARS * 4);
        const int32_t pullbackBars = bare::load<int32_t>(c_.settings, TL_FILTER_PULLBACK_BARS * 4);
        const int32_t window = 1 + breakBars + pullbackBars;
        c_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] = -1;
        c_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = -1;
        bool signalled = false;
        for (int32_t index = 0; index < kLines && !signalled; ++index) {
            const double* record = c_.table.data() + std::size_t{static_cast<std::size_t>(index)} * TL_TR_RECORD;
            const auto commands = static_cast<int32_t>(bare::load<double>(record, TL_TR_COMMANDS * TL_CELL_BYTES));
            if ((commands & (1 << TL_TR_BUY_START)) == 0) continue;
            const int verdict = judge(record, index, window, breakBars, pullbackBars);
            if (verdict < 0) {
                print();
                return -1;
            }
            signalled = verdict > 0;
        }
        print();
        return signalled ? 1 : 0;
    }

private:
    double cellOf(const double* record, int cell) const { return bare::load<double>(record, cell * TL_CELL_BYTES); }
    double close(int32_t shift) const {
        return bare::load<double>(c_.rates.data(), std::ptrdiff_t{kBars - 1 - shift} * TL_BAR_BYTES + TL_BAR_CLOSE);
    }
    double open(int32_t shift) const {
        return bare::load<double>(c_.rates.data(), std::ptrdiff_t{kBars - 1 - shift} * TL_BAR_BYTES + TL_BAR_OPEN);
    }
    double dist(double x, double y) const { return bare::round(x - y, power_); }

    // 1 for a signal, 0 for none, -1 for a line without a level.
    int judge(const double* record, int32_t index, int32_t window, int32_t breakBars, int32_t pullbackBars) {
        const auto type = static_cast<int32_t>(cellOf(record, TL_TR_TYPE));
        const double distance = cellOf(record, TL_TR_PARAMS + 2 * TL_TR_BUY_START + TL_TR_PARAM_DISTANCE);
        const double second = cellOf(record, TL_TR_PARAMS + 2 * TL_TR_BUY_START + TL_TR_PARAM_SECOND);
        const bool twoSided = second > 0.0;
        const double levelOffset = distance * point_;
        const double limitOffset = second * point_;
        const double fixed = cellOf(record, TL_TR_PRICES);
        const auto linePrice = [&](int32_t shift) {
            return type == TL_TR_TYPE_HLINE ? fixed : type == TL_TR_TYPE_TREND ? cellOf(record, TL_TR_PRICES + shift) : 0.0;
        };
        const char* name = c_.names[static_cast<std::size_t>(index)].c_str();

        const double line1 = linePrice(1);
        const double level1 = bare::round(line1 + levelOffset, power_);
        const double limit1 = twoSided ? bare::round(line1 + limitOffset, power_) : 0.0;
        if (level1 == 0.0 || (twoSided && limit1 == 0.0)) {
            format(debug_, "ERROR: _TR_filterTrendClose(): invalid cmdPrice/cmdLimit value: %s = %.5f/%.5f\n", name,
                   level1, limit1);
            return -1;
        }
        const double dClose0 = dist(close(1), level1);
        const double r1 = twoSided ? dist(limit1, close(1)) : 0.0;
        if (dClose0 < 0.0) return 0;
        if (r1 < 0.0) {
            format(info_, "%s break beyound limit! Waiting for a pullback during the next %d bars.\n", name,
                   pullbackBars);
            return 0;
        }
        const int32_t end = std::min(window, type == TL_TR_TYPE_TREND ? TL_TR_PRICE_SHIFTS : window);
        int32_t pullback = 0;
        bool fulfilled = false;
        for (int32_t shift = 2; shift < end; ++shift) {
            const double c = close(shift);
            const double line = linePrice(shift);
            const double b = dist(c, bare::round(line + levelOffset, power_));
            const double r = twoSided ? dist(bare::round(line + limitOffset, power_), c) : 0.0;
            if (b >= 0.0 && r >= 0.0) {
                fulfilled = true;
                continue;
            }
            if (shift - (pullback != 0 ? pullback : 1) > breakBars) {
                if (!fulfilled) remark(name, level1, shift, ": break out of range -- no signal will be triggered!\n");
                return 0;
            }
            if (twoSided && r < 0.0) {
                if (shift - 1 > pullbackBars) {
                    if (!fulfilled) remark(name, level1, shift, ": pullback out of range -- no signal will be triggered!\n");
                    return 0;
                }
                pullback = shift;
                continue;
            }
            if (!(dist(line, open(shift)) > 0.0 && dist(line, c) > 0.0)) continue;
            if (fulfilled) {
                remark(name, level1, shift, " already fulfilled the requirements -- no signal will be triggered!\n");
                return 0;
            }
            format(debug_, " --- debug: _TR_filterTrendClose(): _TR_aLastTrend SET: %d. (%s) BUY      buyStart\n", index,
                   name);
            c_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_RECORD] = index;
            c_.lastTrend[TL_LAST_TREND_BUY + TL_LAST_TREND_KIND] = TL_TR_BUY_START;
            format(debug_,
                   " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=%s at %.5f  |  "
                   "breakStart=bar[%d] | pullback=bar[%d]  |  open=%.5f | dClose0=%.5f\n",
                   name, level1, shift, pullback, open(shift), dClose0);
            return 1;
        }
        return 0;
    }

    void remark(const char* name, double level1, int32_t shift, const char* why) {
        format(debug_, " --- debug: _TR_filterTrendClose(): BUY      buyStart  |  trendline=%s at %.5f\nbar[%d]%s", name,
               level1, shift, why);
    }

    template <typename... Args>
    static void format(std::string& text, const char* pattern, Args... args) {
        char line[4096];
        const int length = std::snprintf(line, sizeof line, pattern, args...);
        text.append(line, static_cast<std::size_t>(std::min(length, 4095)));
    }

    void print() {
        bare::appendText(c_.info.data(), kTextInts * 4, info_.data(), info_.size());
        bare::appendText(c_.debug.data(), kTextInts * 4, debug_.data(), debug_.size());
    }

    StartChart& c_;
    double point_ = 0.0;
    double power_ = 1.0;
    std::string info_;
    std::string debug_;
};

void filterTrendClose500Lines(benchmark::State& state) {
    StartChart libraryChart;
    StartChart bareChart;
    BareStartFilter bare(bareChart);
    int32_t libraryResult = -2;
    int32_t bareResult = -3;
    bench::sideBySide(
        state, "_TR_filterTrendClose, 500 lines x window 72", {1.3, 0}, 1,
        [&] { benchmark::DoNotOptimize(libraryResult = libraryFilter(libraryChart)); },
        [&] { benchmark::DoNotOptimize(bareResult = bare.run()); },
        [&] { return libraryResult == bareResult && libraryChart.sameOutcome(bareChart); });
}
BENCHMARK(filterTrendClose500Lines);

// The filters and level selections over the chart's lines: the close
// filter writes no message for them, the others find no line of their kinds.
void filtersWithoutText(benchmark::State& state) {
    StartChart c;
    const auto census = [&](const char* call, auto&& body) { bench::recordCensus(call, bench::allocationsPerCall(body)); };
    for (auto _ : state) {
        census("_TR_filterTrendClose, 500 lines x window 72", [&] { benchmark::DoNotOptimize(libraryFilter(c)); });
        census("_TR_filterTrendReversal", [&] {
            benchmark::DoNotOptimize(_TR_filterTrendReversal(c.rates.data(), kBars, 0, c.markets, c.strings.data(),
                                                             c.table.data(), kLines, c.settings, c.lastTrend,
                                                             c.info.data(), kTextInts, c.debug.data(), kTextInts,
                                                             TL_OP_BUY, -1));
        });
        census("_TR_filterTrendStopOrder", [&] {
            benchmark::DoNotOptimize(_TR_filterTrendStopOrder(0, c.markets, c.strings.data(), c.table.data(), kLines,
                                                              c.settings, c.lastTrend, c.debug.data(), kTextInts,
                                                              TL_OP_BUY, 0));
        });
        census("_TR_filterTrendPartialTP", [&] {
            benchmark::DoNotOptimize(_TR_filterTrendPartialTP(0, c.markets, c.strings.data(), c.table.data(), kLines,
                                                              c.lastTrend, c.debug.data(), kTextInts, TL_OP_SELL,
                                                              1.1, 1.09));
        });
        census("_TR_filterTrendProfitSL", [&] {
            benchmark::DoNotOptimize(_TR_filterTrendProfitSL(0, c.markets, c.strings.data(), c.table.data(), kLines,
                                                             c.lastTrend, c.debug.data(), kTextInts, TL_OP_BUY, 1.1,
                                                             1.12));
        });
        census("_TR_getLimitForCmd, 500 buy start lines", [&] {
            benchmark::DoNotOptimize(_TR_getLimitForCmd(0, c.markets, c.table.data(), TL_OP_BUY, TL_TR_BUY_START, 0.0));
        });
    }
}
BENCHMARK(filtersWithoutText)->Iterations(1);

}  // namespace
