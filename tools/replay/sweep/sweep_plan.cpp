#include "replay/sweep/sweep_plan.h"

#include <algorithm>
#include <set>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/settings.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_neighbourhood.h"
#include "replay/sweep/sweep_range.h"

namespace replay {

namespace {

// Figures of which less is better.
bool lowerIsBetter(const std::string& key) {
    static const std::set<std::string> kLower = {
        "losses", "absolute_drawdown", "maximal_drawdown", "maximal_drawdown_percent", "relative_drawdown_percent",
        "relative_drawdown", "loss_trades", "loss_trades_percent", "max_consecutive_losses",
        "maximal_consecutive_loss_count", "average_consecutive_losses",
        // What the account paid and risked.
        "costs_paid", "spread_paid", "commission_paid", "swap_paid", "maximal_margin", "stop_outs", "margin_calls",
        "opens_refused_for_margin"};
    return kLower.count(key) > 0;
}

std::string keyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
    return list;
}

bool isSettingKey(const std::string& key) {
    for (const std::string& known : settingKeys()) {
        if (known == key) return true;
    }
    return false;
}

// An axis "KEY=RANGE" from `source` (line 0: an option); nullopt with `why`
// when it does not read.
SweepAxis axisOf(const std::string& key, const std::string& range, const std::string& source, int line,
                 std::string& why) {
    SweepAxis axis{key, range, {}, source, line};
    if (!isSettingKey(key)) {
        why = "unknown setting " + quoted(key) + " (settings: " + keyList(settingKeys()) + ")";
        return axis;
    }
    std::optional<std::vector<std::string>> values = rangeValues(range, why);
    if (values) axis.values = std::move(*values);
    return axis;
}

std::vector<SweepMarket> marketsOf(const Options& options) {
    const std::vector<std::string> histories = options.histories.empty() ? std::vector<std::string>{options.history}
                                                                         : options.histories;
    if (options.linesFiles.size() > 1 && options.linesFiles.size() != histories.size()) {
        throw UsageError("a sweep takes one --lines for every history, or one for all of them (" +
                         std::to_string(histories.size()) + " histories, " +
                         std::to_string(options.linesFiles.size()) + " lines files)");
    }
    struct Period {
        std::optional<int64_t> from, to;
        std::string text;
    };
    std::vector<Period> periods;
    for (const std::string& text : options.periods) {
        const std::size_t comma = text.find(',');
        Period period{std::nullopt, std::nullopt, text};
        const std::string from(trimBlanks(std::string_view(text).substr(0, comma)));
        const std::string to(trimBlanks(std::string_view(text).substr(comma + 1)));
        if (!from.empty()) {
            const std::optional<TimeSpan> span = parseDateOrMinute(from);
            if (!span) throw UsageError("option --period needs dates YYYY.MM.DD or \"YYYY.MM.DD HH:MM\", not " + quoted(from));
            period.from = span->first;
        }
        if (!to.empty()) {
            const std::optional<TimeSpan> span = parseDateOrMinute(to);
            if (!span) throw UsageError("option --period needs dates YYYY.MM.DD or \"YYYY.MM.DD HH:MM\", not " + quoted(to));
            period.to = span->last;
        }
        if (!period.from && !period.to) throw UsageError("option --period needs a date on at least one side of the comma");
        if (period.from && period.to && *period.from > *period.to) {
            throw UsageError("option --period " + quoted(text) + " ends before it starts");
        }
        periods.push_back(period);
    }
    if (periods.empty()) periods.push_back(Period{options.from, options.to, ""});
    std::vector<SweepMarket> markets;
    for (std::size_t h = 0; h < histories.size(); ++h) {
        const std::string& lines = options.linesFiles.size() > 1 ? options.linesFiles[h] : options.lines;
        for (const Period& period : periods) {
            std::string label = histories[h];
            if (!period.text.empty()) {
                const std::string from = period.from ? formatTime(*period.from) : "";
                const std::string to = period.to ? formatTime(*period.to) : "";
                label += period.from && period.to ? " (" + from + " to " + to + ")"
                         : period.from            ? " (from " + from + ")"
                                                  : " (to " + to + ")";
            }
            markets.push_back(SweepMarket{histories[h], lines, period.from, period.to, period.text, label});
        }
    }
    return markets;
}

}  // namespace

SweepOrder sweepOrder(const std::string& text) {
    if (text.empty()) return SweepOrder{};
    const std::size_t colon = text.rfind(':');
    const std::string key = text.substr(0, colon);
    const std::string direction = colon == std::string::npos ? "" : text.substr(colon + 1);
    // The neighbourhood figure (sweep_neighbourhood.h) ranks highest first.
    if (key == kNeighbourhoodColumn) {
        if (colon != std::string::npos && direction != "asc" && direction != "desc") {
            throw UsageError("option --sort takes KEY, KEY:asc or KEY:desc, not " + quoted(text));
        }
        return SweepOrder{key, colon == std::string::npos || direction == "desc"};
    }
    if (!isNumericFigure(key)) {
        std::vector<std::string> numeric;
        for (const std::string& figure : summaryKeys()) {
            if (isNumericFigure(figure)) numeric.push_back(figure);
        }
        numeric.push_back(kNeighbourhoodColumn);
        throw UsageError("option --sort: unknown figure " + quoted(key) + " (figures: " + keyList(numeric) + ")");
    }
    if (colon != std::string::npos && direction != "asc" && direction != "desc") {
        throw UsageError("option --sort takes KEY, KEY:asc or KEY:desc, not " + quoted(text));
    }
    return SweepOrder{key, colon == std::string::npos ? !lowerIsBetter(key) : direction == "desc"};
}

std::string orderText(const SweepOrder& order) { return order.key + (order.descending ? ":desc" : ":asc"); }

std::vector<SweepAxis> readSweepFile(const std::string& path) {
    std::vector<SweepAxis> axes;
    const std::string text = readWholeFile(path);  // the lines are views into it
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            throw InputError(path, line.number, "", "expected KEY = RANGE, found " + quoted(std::string(content)));
        }
        const std::string key(trimBlanks(content.substr(0, equals)));
        std::string why;
        SweepAxis axis = axisOf(key, std::string(trimBlanks(content.substr(equals + 1))), path, line.number, why);
        if (!why.empty()) throw InputError(path, line.number, isSettingKey(key) ? key : "", why);
        axes.push_back(std::move(axis));
    }
    return axes;
}

SweepPlan planSweep(const Options& options) {
    SweepPlan plan;
    plan.order = sweepOrder(options.sort);
    plan.grid.markets = marketsOf(options);
    if (!options.sweepFile.empty()) plan.grid.axes = readSweepFile(options.sweepFile);
    for (const std::string& vary : options.varies) {
        const std::size_t equals = vary.find('=');
        const std::string key(trimBlanks(std::string_view(vary).substr(0, equals)));
        std::string why;
        SweepAxis axis = axisOf(key, std::string(trimBlanks(std::string_view(vary).substr(equals + 1))), "option --vary",
                                0, why);
        if (!why.empty()) throw UsageError("option --vary " + quoted(vary) + ": " + why);
        plan.grid.axes.push_back(std::move(axis));
    }
    std::set<std::string> varied;
    for (const SweepAxis& axis : plan.grid.axes) {
        if (!varied.insert(axis.key).second) {
            throw UsageError("the sweep varies " + axis.key + " twice (" + axis.source +
                             (axis.line > 0 ? ":" + std::to_string(axis.line) : "") + ")");
        }
    }
    const std::optional<uint64_t> size = plan.grid.size();
    if (!size) throw UsageError("the sweep's grid holds 2^64 passes or more: vary fewer settings");
    const uint64_t passes = options.genetic ? std::min(options.budget, *size)
                            : options.sample ? std::min(*options.sample, *size)
                                             : *size;
    if (passes > kMostPasses) {
        throw UsageError("the sweep would run " + std::to_string(passes) + " passes, more than " +
                         std::to_string(kMostPasses) + ": sample the grid with --sample");
    }
    plan.sample = options.sample;
    plan.seed = options.seed;
    plan.genetic = options.genetic;
    plan.budget = options.budget;
    if (!plan.genetic) plan.passes = sweepPasses(*size, options.sample, options.seed);
    plan.shard = options.shard;
    plan.shards = options.shards;
    return plan;
}

Period marketPeriod(const Options& options, const SweepMarket& market) {
    if (market.period.empty()) return replayRequest(options).period;
    return Period{market.from, market.to, "option --period " + quoted(market.period)};
}

ReplayRequest passRequest(const Options& options, const SweepPlan& plan, uint64_t pass) {
    const SweepGrid::Point point = plan.grid.point(plan.passes[static_cast<std::size_t>(pass - 1)]);
    const SweepMarket& market = plan.grid.markets[point.market];
    ReplayRequest request = replayRequest(options);
    request.history = market.history;
    request.lines = market.lines;
    request.period = marketPeriod(options, market);
    for (std::size_t axis = 0; axis < plan.grid.axes.size(); ++axis) {
        const SweepAxis& sweepAxis = plan.grid.axes[axis];
        request.placed.push_back(
            PlacedSetting{sweepAxis.key, sweepAxis.values[point.values[axis]], sweepAxis.source, sweepAxis.line});
    }
    return request;
}

}  // namespace replay
