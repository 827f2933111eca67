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

std::vector<SummaryLine> summaryLines(const Summary& summary, const Statistics& s, const Settings& settings,
                                      std::span<const Bar> bars, std::size_t lineCount) {
    const std::string from = formatTime(bars.front().time), to = formatTime(bars.back().time);
    std::string history;
    appendFormat(history, "%zu %s from %s to %s, %zu %s", bars.size(), bars.size() == 1 ? "bar" : "bars", from.c_str(),
                 to.c_str(), lineCount, lineCount == 1 ? "line" : "lines");
    std::string netPoints;
    appendFormat(netPoints, "%.1f", summary.netPoints);
    const Drawdowns& d = s.drawdowns;
    return {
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
    };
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
