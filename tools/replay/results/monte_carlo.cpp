#include "replay/results/monte_carlo.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "replay/base/dice.h"
#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/results/money.h"

namespace replay {

MonteCarloRun monteCarloRun(const std::vector<double>& profits, double deposit, uint64_t seed, uint64_t run,
                            double skipShare) {
    Dice dice(seedOf(seed, run));
    std::vector<double> kept;
    kept.reserve(profits.size());
    for (const double profit : profits) {
        if (dice.uniform() >= skipShare) kept.push_back(profit);
    }
    for (std::size_t i = kept.size(); i > 1; --i) std::swap(kept[i - 1], kept[dice.below(i)]);
    MonteCarloRun result = bookTrades(kept, deposit);
    result.run = run;
    return result;
}

MonteCarloRun bookTrades(const std::vector<double>& profits, double deposit) {
    MonteCarloRun result;
    result.trades = static_cast<int>(profits.size());
    double balance = deposit, peak = deposit;
    int losing = 0;
    for (const double profit : profits) {
        balance = cents(balance + profit);
        peak = std::max(peak, balance);
        const double fall = cents(peak - balance);
        if (fall > result.maxDrawdown) {
            result.maxDrawdown = fall;
            result.maxDrawdownPercent = peak > 0.0 ? fall / peak * 100.0 : 0.0;
        }
        losing = profit < 0.0 ? losing + 1 : 0;
        result.longestLosingStreak = std::max(result.longestLosingStreak, losing);
    }
    result.finalBalance = balance;
    return result;
}

std::vector<MonteCarloRun> monteCarloRuns(const std::vector<double>& profits, double deposit, uint64_t seed,
                                          uint64_t first, uint64_t count, double skipShare) {
    std::vector<MonteCarloRun> runs;
    runs.reserve(static_cast<std::size_t>(count));
    for (uint64_t run = first; run < first + count; ++run) runs.push_back(monteCarloRun(profits, deposit, seed, run, skipShare));
    return runs;
}

double nearestRank(std::vector<double> values, int percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(static_cast<double>(percent) / 100.0 * static_cast<double>(values.size()));
    const std::size_t at = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(at, values.size() - 1)];
}

namespace {

struct Figure {
    const char* key;   // in JSON
    const char* name;  // in the summary text
    std::function<double(const MonteCarloRun&)> of;
    bool whole;
};

const std::vector<Figure>& figures() {
    static const std::vector<Figure> kFigures = {
        {"final_balance", "final balance", [](const MonteCarloRun& r) { return r.finalBalance; }, false},
        {"maximal_drawdown", "maximal drawdown", [](const MonteCarloRun& r) { return r.maxDrawdown; }, false},
        {"maximal_drawdown_percent", "maximal drawdown %", [](const MonteCarloRun& r) { return r.maxDrawdownPercent; },
         false},
        {"longest_losing_streak", "longest losing streak",
         [](const MonteCarloRun& r) { return static_cast<double>(r.longestLosingStreak); }, true},
    };
    return kFigures;
}

std::vector<double> valuesOf(const std::vector<MonteCarloRun>& runs, const Figure& figure) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const MonteCarloRun& run : runs) values.push_back(figure.of(run));
    return values;
}

void appendValue(std::string& out, double value, bool whole) {
    if (whole) {
        appendFormat(out, "%.0f", value);
    } else {
        out += twoDecimals(value);
    }
}

}  // namespace

std::string monteCarloJson(const std::vector<MonteCarloRun>& runs, uint64_t seed, double skipShare) {
    std::string out;
    appendFormat(out, "{\"runs\":%zu,\"seed\":%llu,\"skip_share\":", runs.size(), static_cast<unsigned long long>(seed));
    appendDecimal(out, skipShare, 2);
    for (const Figure& figure : figures()) {
        const std::vector<double> values = valuesOf(runs, figure);
        appendFormat(out, ",\"%s\":{", figure.key);
        for (std::size_t i = 0; i < kMonteCarloPercentiles.size(); ++i) {
            appendFormat(out, "%s\"p%d\":", i > 0 ? "," : "", kMonteCarloPercentiles[i]);
            appendValue(out, nearestRank(values, kMonteCarloPercentiles[i]), figure.whole);
        }
        out += '}';
    }
    out += '}';
    return out;
}

std::string monteCarloText(const std::vector<MonteCarloRun>& runs, uint64_t seed, double skipShare) {
    std::string out;
    appendFormat(out, "monte carlo: %zu %s, seed %llu, each trade left out with a chance of %.0f%%\n", runs.size(),
                 runs.size() == 1 ? "run" : "runs", static_cast<unsigned long long>(seed), skipShare * 100.0);
    for (const Figure& figure : figures()) {
        const std::vector<double> values = valuesOf(runs, figure);
        appendFormat(out, "monte carlo %s (", figure.name);
        for (std::size_t i = 0; i < kMonteCarloPercentiles.size(); ++i) {
            appendFormat(out, "%s%d%%", i > 0 ? ", " : "", kMonteCarloPercentiles[i]);
        }
        out += "): ";
        for (std::size_t i = 0; i < kMonteCarloPercentiles.size(); ++i) {
            if (i > 0) out += ", ";
            appendValue(out, nearestRank(values, kMonteCarloPercentiles[i]), figure.whole);
        }
        out += '\n';
    }
    return out;
}

std::string monteCarloCsv(const std::vector<MonteCarloRun>& runs) {
    std::string out = "run,trades,final_balance,max_drawdown,max_drawdown_percent,longest_losing_streak\n";
    for (const MonteCarloRun& run : runs) {
        // The percent in full, so that joined shards rank the runs as one run would.
        appendFormat(out, "%llu,%d,%s,%s,%.17g,%d\n", static_cast<unsigned long long>(run.run), run.trades,
                     twoDecimals(run.finalBalance).c_str(), twoDecimals(run.maxDrawdown).c_str(), run.maxDrawdownPercent,
                     run.longestLosingStreak);
    }
    return out;
}

std::vector<MonteCarloRun> parseMonteCarloCsv(const std::string& text, const std::string& fileName) {
    std::vector<MonteCarloRun> runs;
    const std::vector<TextLine> lines = splitLines(text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        if (line.text.empty()) continue;
        std::vector<std::string_view> cells;
        std::size_t start = 0;
        for (std::size_t comma = line.text.find(','); ; comma = line.text.find(',', start)) {
            cells.push_back(line.text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        const auto number = [&](std::size_t cell) {
            const std::optional<double> value = cells.size() == 6 ? parseDecimal(cells[cell]) : std::nullopt;
            if (!value) throw InputError(fileName, line.number, "", "expected run,trades,final_balance,max_drawdown,"
                                                                    "max_drawdown_percent,longest_losing_streak");
            return *value;
        };
        MonteCarloRun run;
        run.run = static_cast<uint64_t>(number(0));
        run.trades = static_cast<int>(number(1));
        run.finalBalance = number(2);
        run.maxDrawdown = number(3);
        run.maxDrawdownPercent = number(4);
        run.longestLosingStreak = static_cast<int>(number(5));
        runs.push_back(run);
    }
    return runs;
}

}  // namespace replay
