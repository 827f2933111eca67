#include "replay/results/summary.h"

#include <cmath>
#include <map>
#include <utility>

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/results/money.h"
#include "replay/results/order_fold.h"
#include "tradelib.h"

namespace replay {

namespace {

std::string whole(long long value) { return std::to_string(value); }

// One line of the summary: its label, its text, and the figures it shows.
struct SummaryLine {
    std::string label;
    std::string text;
    std::vector<SummaryFigure> figures;
};

SummaryFigure number(const char* key, std::string value) { return SummaryFigure{key, std::move(value), true}; }

SummaryFigure name(const char* key, std::string value) { return SummaryFigure{key, std::move(value), false}; }

// A line of one number, shown in the text as in the JSON.
SummaryLine figure(const char* label, const char* key, std::string value) {
    return SummaryLine{label, value, {number(key, value)}};
}

// "count (percent%)".
SummaryLine countAndPercent(const char* label, const char* countKey, const char* percentKey, int count,
                            double percent) {
    return SummaryLine{label, whole(count) + " (" + twoDecimals(percent) + "%)",
                       {number(countKey, whole(count)), number(percentKey, twoDecimals(percent))}};
}

// The profit factor with two decimals; without a loss, "inf" in the text and
// the JSON string "inf" (JSON has no infinity), which a sweep ranks first.
SummaryLine profitFactorLine(double factor) {
    if (std::isinf(factor)) return SummaryLine{"profit factor", "inf", {name("profit_factor", "inf")}};
    return figure("profit factor", "profit_factor", twoDecimals(factor));
}

SummaryLine runByCount(const char* label, const char* countKey, const char* moneyKey, const Streak& run) {
    return SummaryLine{label, whole(run.count) + " (" + twoDecimals(run.money) + ")",
                       {number(countKey, whole(run.count)), number(moneyKey, twoDecimals(run.money))}};
}

SummaryLine runByMoney(const char* label, const char* moneyKey, const char* countKey, const Streak& run) {
    return SummaryLine{label, twoDecimals(run.money) + " (" + whole(run.count) + ")",
                       {number(moneyKey, twoDecimals(run.money)), number(countKey, whole(run.count))}};
}

// ---- The account's course (equity_figures.h): return, ratios, the longest
// drawdown, exposure and the monthly returns, after the tester's statistics.
// The costs paid (spread, commission, swap) belong beside them.

// A ratio of a gain to a loss with two decimals; without a loss, "inf" as the profit factor writes it.
SummaryLine gainRatioLine(const char* label, const char* key, double value) {
    if (std::isinf(value)) return SummaryLine{label, "inf", {name(key, "inf")}};
    return figure(label, key, twoDecimals(value));
}

// The longest drawdown: its days to two decimals, and from which bar to which.
SummaryLine drawdownDurationLine(const EquityFigures& e) {
    const double days = static_cast<double>(e.drawdownSeconds) / 86400.0;
    const std::string from = e.drawdownSeconds > 0 ? formatTime(e.drawdownFrom) : "";
    const std::string to = e.drawdownSeconds > 0 ? formatTime(e.drawdownTo) : "";
    std::string text = twoDecimals(days) + " days";
    if (e.drawdownSeconds > 0) text += " (" + from + " to " + to + (e.drawdownRecovered ? ")" : ", not recovered)");
    return SummaryLine{"maximal drawdown duration",
                       text,
                       {number("maximal_drawdown_duration_days", twoDecimals(days)),
                        name("maximal_drawdown_duration_from", from), name("maximal_drawdown_duration_to", to),
                        number("maximal_drawdown_recovered", e.drawdownRecovered ? "true" : "false")}};
}

// One line a year, "MM percent" a month; the first line carries every month
// as one JSON object, "YYYY.MM": percent.
void appendMonthLines(std::vector<SummaryLine>& lines, const std::vector<MonthReturn>& months) {
    std::string object = "{";
    for (const MonthReturn& month : months) {
        if (object.size() > 1) object += ", ";
        appendFormat(object, "\"%04d.%02d\": %s", month.year, month.month, twoDecimals(month.percent).c_str());
    }
    object += "}";
    const std::size_t first = lines.size();
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (i == 0 || months[i].year != months[i - 1].year) {
            lines.push_back(SummaryLine{"monthly returns " + whole(months[i].year) + " (%)", "", {}});
        } else {
            lines.back().text += ", ";
        }
        appendFormat(lines.back().text, "%02d %s", months[i].month, twoDecimals(months[i].percent).c_str());
    }
    if (lines.size() > first) lines[first].figures.push_back(number("monthly_returns", object));
}

void appendEquityLines(std::vector<SummaryLine>& lines, const EquityFigures& e) {
    lines.push_back(figure("return (%)", "return_percent", twoDecimals(e.returnPercent)));
    lines.push_back(figure("CAGR (%)", "cagr_percent", twoDecimals(e.cagrPercent)));
    lines.push_back(figure("Sharpe ratio (daily, annualised)", "sharpe_ratio", twoDecimals(e.sharpe)));
    lines.push_back(gainRatioLine("Sortino ratio (daily, annualised)", "sortino_ratio", e.sortino));
    lines.push_back(gainRatioLine("Calmar ratio", "calmar_ratio", e.calmar));
    lines.push_back(figure("SQN", "sqn", twoDecimals(e.sqn)));
    lines.push_back(gainRatioLine("recovery factor", "recovery_factor", e.recoveryFactor));
    lines.push_back(drawdownDurationLine(e));
    lines.push_back(figure("exposure (% of bars in the market)", "exposure_percent", twoDecimals(e.exposurePercent)));
    appendMonthLines(lines, e.months);
}

// ---- End of the account's course.

std::vector<SummaryLine> summaryLines(const Summary& summary, const Statistics& s, const Settings& settings,
                                      std::span<const Bar> bars, std::size_t lineCount) {
    const std::string from = formatTime(bars.front().time), to = formatTime(bars.back().time);
    std::string history;
    appendFormat(history, "%zu %s from %s to %s, %zu %s", bars.size(), bars.size() == 1 ? "bar" : "bars", from.c_str(),
                 to.c_str(), lineCount, lineCount == 1 ? "line" : "lines");
    std::string netPoints;
    appendFormat(netPoints, "%.1f", summary.netPoints);
    const Drawdowns& d = s.drawdowns;
    std::vector<SummaryLine> lines = {
        SummaryLine{"replay of " + settings.symbol,
                    history,
                    {name("symbol", settings.symbol),
                     number("bars", whole(static_cast<long long>(bars.size()))),
                     name("from", from),
                     name("to", to),
                     number("lines", whole(static_cast<long long>(lineCount)))}},
        figure("trades", "trades", whole(summary.trades)),
        figure("wins", "wins", whole(summary.wins)),
        figure("losses", "losses", whole(summary.losses)),
        figure("net points", "net_points", netPoints),
        SummaryLine{"orders",
                    whole(summary.orders) + " (partial closes: " + whole(summary.partialCloses) + ")",
                    {number("orders", whole(summary.orders)), number("partial_closes", whole(summary.partialCloses))}},
        SummaryLine{"initial deposit",
                    twoDecimals(s.initialDeposit) + " " + settings.currency,
                    {number("initial_deposit", twoDecimals(s.initialDeposit)), name("currency", settings.currency)}},
        figure("total net profit", "total_net_profit", twoDecimals(s.totalNetProfit)),
        figure("gross profit", "gross_profit", twoDecimals(s.grossProfit)),
        figure("gross loss", "gross_loss", twoDecimals(s.grossLoss)),
        profitFactorLine(s.profitFactor),
        figure("expected payoff", "expected_payoff", twoDecimals(s.expectedPayoff)),
        figure("absolute drawdown", "absolute_drawdown", twoDecimals(d.absolute)),
        SummaryLine{"maximal drawdown",
                    twoDecimals(d.maximal) + " (" + twoDecimals(d.maximalPercent) + "%)",
                    {number("maximal_drawdown", twoDecimals(d.maximal)),
                     number("maximal_drawdown_percent", twoDecimals(d.maximalPercent))}},
        SummaryLine{"relative drawdown",
                    twoDecimals(d.relativePercent) + "% (" + twoDecimals(d.relative) + ")",
                    {number("relative_drawdown_percent", twoDecimals(d.relativePercent)),
                     number("relative_drawdown", twoDecimals(d.relative))}},
        figure("total trades", "total_trades", whole(s.totalTrades)),
        countAndPercent("short positions (won %)", "short_positions", "short_won_percent", s.shortPositions,
                        percentOf(s.shortWon, s.shortPositions)),
        countAndPercent("long positions (won %)", "long_positions", "long_won_percent", s.longPositions,
                        percentOf(s.longWon, s.longPositions)),
        countAndPercent("profit trades (% of total)", "profit_trades", "profit_trades_percent", s.profitTrades,
                        percentOf(s.profitTrades, s.totalTrades)),
        countAndPercent("loss trades (% of total)", "loss_trades", "loss_trades_percent", s.lossTrades,
                        percentOf(s.lossTrades, s.totalTrades)),
        figure("largest profit trade", "largest_profit_trade", twoDecimals(s.largestProfitTrade)),
        figure("largest loss trade", "largest_loss_trade", twoDecimals(s.largestLossTrade)),
        figure("average profit trade", "average_profit_trade", twoDecimals(s.averageProfitTrade)),
        figure("average loss trade", "average_loss_trade", twoDecimals(s.averageLossTrade)),
        runByCount("maximum consecutive wins (profit in money)", "max_consecutive_wins", "max_consecutive_wins_money",
                   s.maxConsecutiveWins),
        runByCount("maximum consecutive losses (loss in money)", "max_consecutive_losses",
                   "max_consecutive_losses_money", s.maxConsecutiveLosses),
        runByMoney("maximal consecutive profit (count of wins)", "maximal_consecutive_profit",
                   "maximal_consecutive_profit_count", s.maximalConsecutiveProfit),
        runByMoney("maximal consecutive loss (count of losses)", "maximal_consecutive_loss",
                   "maximal_consecutive_loss_count", s.maximalConsecutiveLoss),
        figure("average consecutive wins", "average_consecutive_wins", whole(s.averageConsecutiveWins)),
        figure("average consecutive losses", "average_consecutive_losses", whole(s.averageConsecutiveLosses)),
        // The costs and the margin.
        SummaryLine{"costs paid (spread, commission, swap)",
                    twoDecimals(cents(summary.costs.spread + summary.costs.commission + summary.costs.swap)) + " (" +
                        twoDecimals(summary.costs.spread) + ", " + twoDecimals(summary.costs.commission) + ", " +
                        twoDecimals(summary.costs.swap) + ")",
                    {number("costs_paid", twoDecimals(cents(summary.costs.spread + summary.costs.commission +
                                                            summary.costs.swap))),
                     number("spread_paid", twoDecimals(summary.costs.spread)),
                     number("commission_paid", twoDecimals(summary.costs.commission)),
                     number("swap_paid", twoDecimals(summary.costs.swap))}},
        SummaryLine{"maximal margin (lowest margin level)",
                    twoDecimals(summary.margin.maximal) + " (" + twoDecimals(summary.margin.lowestLevel) + "%)",
                    {number("maximal_margin", twoDecimals(summary.margin.maximal)),
                     number("lowest_margin_level", twoDecimals(summary.margin.lowestLevel))}},
        SummaryLine{"stop-outs (margin calls, opens refused for margin)",
                    whole(summary.margin.stopOuts) + " (" + whole(summary.margin.marginCalls) + ", " +
                        whole(summary.margin.refusedOpens) + ")",
                    {number("stop_outs", whole(summary.margin.stopOuts)),
                     number("margin_calls", whole(summary.margin.marginCalls)),
                     number("opens_refused_for_margin", whole(summary.margin.refusedOpens))}},
    };
    if (s.equity) appendEquityLines(lines, *s.equity);
    return lines;
}

}  // namespace

Summary summarize(const TradeRows& rows) {
    Summary summary;
    // Each order's points to a tenth, added up as whole tenths: the sum is
    // exact in any order the orders end in.
    int64_t netTenths = 0;
    foldOrders<double>(
        rows,
        [&summary](double& points, const TradeRow& row, bool first) {
            points += row.lotsStart > 0.0 ? row.points * row.lots / row.lotsStart : 0.0;
            ++summary.trades;
            ++(row.profit < 0.0 ? summary.losses : summary.wins);
            if (first) ++summary.orders;
        },
        [&netTenths](int32_t, double points) { netTenths += std::llround(points * 10.0); });
    summary.netPoints = tenths(static_cast<double>(netTenths) / 10.0);
    summary.partialCloses = summary.trades - summary.orders;
    return summary;
}

std::string summaryText(const Summary& summary, const Statistics& statistics, const Settings& settings,
                        std::span<const Bar> bars, std::size_t lineCount) {
    std::string text;
    for (const SummaryLine& line : summaryLines(summary, statistics, settings, bars, lineCount)) {
        text += line.label + ": " + line.text + "\n";
    }
    return text;
}

std::vector<SummaryFigure> summaryFigures(const Summary& summary, const Statistics& statistics,
                                          const Settings& settings, std::span<const Bar> bars,
                                          std::size_t lineCount) {
    std::vector<SummaryFigure> figures;
    for (SummaryLine& line : summaryLines(summary, statistics, settings, bars, lineCount)) {
        for (SummaryFigure& figure : line.figures) figures.push_back(std::move(figure));
    }
    return figures;
}

std::string summaryJson(const std::vector<SummaryFigure>& figures) {
    std::string text = "{\n";
    for (const SummaryFigure& figure : figures) {
        text += (text.size() > 2 ? ",\n  \"" : "  \"") + figure.key + "\": ";
        if (figure.numeric) {
            text += figure.value;
        } else {
            appendJsonString(text, figure.value, JsonPlace::kFile);
        }
    }
    return text + "\n}\n";
}

std::string summaryJson(const Summary& summary, const Statistics& statistics, const Settings& settings,
                        std::span<const Bar> bars, std::size_t lineCount) {
    return summaryJson(summaryFigures(summary, statistics, settings, bars, lineCount));
}

}  // namespace replay
