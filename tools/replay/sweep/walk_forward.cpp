#include "replay/sweep/walk_forward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <optional>
#include <thread>

#include "replay/base/input_error.h"
#include "replay/base/markup.h"
#include "replay/base/output_folder.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/outputs/equity_csv.h"
#include "replay/outputs/trade_lists.h"
#include "replay/results/drawdown_tracker.h"
#include "replay/results/money.h"
#include "replay/results/statistics.h"
#include "replay/results/summary.h"
#include "replay/session/replay_session.h"
#include "replay/sweep/sweep_plan.h"
#include "replay/sweep/sweep_run.h"
#include "replay/sweep/sweep_table.h"
#include "replay/sweep/walk_forward_windows.h"
#include "replay/terminal/line_records.h"

namespace replay {

namespace {

constexpr double kDaysAYear = 365.25;

struct WindowOutcome {
    WalkWindow window;
    uint64_t pass = 0;
    std::vector<std::pair<std::string, std::string>> settings;  // the chosen value of each varied key
    std::string inFigure;  // the ranking figure of the chosen pass, in sample
    double inNetProfit = 0.0;
    double inAnnualised = 0.0;
    double outStartBalance = 0.0;
    double outNetProfit = 0.0;
    double outAnnualised = 0.0;
    int outTrades = 0;
    std::optional<double> efficiency;
};

// The out-of-sample replays joined: one trade list and one account course.
struct Joined {
    TradeRows rows;
    std::vector<Bar> bars;  // the out-of-sample bars, in order
    AccountHistory account;
    int32_t lastTicket = 0;
};

std::optional<double> efficiencyOf(double outAnnualised, double inAnnualised) {
    if (!(inAnnualised > 0.0)) return std::nullopt;
    return outAnnualised / inAnnualised;
}

void refuseOverlap(const WalkForwardPlan& plan, const std::string& text) {
    if (plan.step.months != plan.outOfSample.months || plan.step.count < plan.outOfSample.count) {
        throw UsageError("option --walk-forward " + quoted(text) +
                         ": the step must be at least the out-of-sample length, in the same unit, so that the "
                         "out-of-sample stretches join into one account without overlapping");
    }
}

// The in-sample sweep of a window: its best pass, ranked as a sweep ranks.
WindowOutcome chooseInSample(const LibraryApi& api, const Options& options, const std::vector<Bar>& bars,
                             const WalkWindow& window, unsigned jobs, double deposit, SweepPlan& plan) {
    Options inSample = options;
    inSample.from = bars[window.inFirst].time;
    inSample.to = bars[window.inLast].time;
    plan = planSweep(inSample);
    const SweepInputs inputs(api, inSample, plan);
    std::vector<uint64_t> passes(plan.passes.size());
    std::iota(passes.begin(), passes.end(), uint64_t{1});
    SweepTable table = resultTable(plan, runPasses(api, inSample, plan, inputs, passes, jobs, false));
    rankRows(table, plan.order);
    if (table.rows.empty() || failedRow(table, table.rows.front())) {
        throw InputError("option --walk-forward", 0, "",
                         "no pass of the in-sample stretch from " + formatTime(bars[window.inFirst].time) + " to " +
                             formatTime(bars[window.inLast].time) + " ran");
    }
    const std::vector<std::string>& best = table.rows.front();
    WindowOutcome outcome;
    outcome.window = window;
    outcome.pass = std::stoull(best[table.column("pass")]);
    for (const SweepAxis& axis : plan.grid.axes) outcome.settings.emplace_back(axis.key, best[table.column(axis.key)]);
    outcome.inFigure = best[table.column(plan.order.key)];
    outcome.inNetProfit = parseDecimal(best[table.column("total_net_profit")]).value_or(0.0);
    outcome.inAnnualised =
        annualisedPercent(outcome.inNetProfit, deposit, bars[window.inFirst].time, bars[window.inLast].time);
    return outcome;
}

// The chosen pass on the out-of-sample stretch, on the balance so far; its
// trades and account join the rest.
double replayOutOfSample(const LibraryApi& api, const Options& options, const SweepPlan& plan,
                         const std::vector<Bar>& bars, WindowOutcome& outcome, double balance, Joined& joined) {
    Options outSample = options;
    outSample.from = bars[outcome.window.outFirst].time;
    outSample.to = bars[outcome.window.outLast].time;
    ReplayRequest request = passRequest(outSample, plan, outcome.pass);
    std::string deposit;
    appendDecimal(deposit, balance, 2);
    request.placed.push_back(PlacedSetting{"deposit", deposit, "the walk-forward's account", 0});
    const ReplayInputs inputs = loadInputs(api, request);
    const LinesFile lines = readLinesFile(request.lines, commandNames(api));
    TextLog silent(false, false);
    const Replayed replayed = replayBars(api, inputs.bars, lines.lines, inputs.settings, silent,
                                         std::vector<std::size_t>{}, nullptr, inputs.firstBar);
    int32_t lastTicket = joined.lastTicket;
    for (TradeRow row : replayed.result.rows) {
        row.ticket += joined.lastTicket;
        lastTicket = std::max(lastTicket, row.ticket);
        joined.rows.push_back(row);
    }
    joined.lastTicket = lastTicket;
    const AccountHistory& account = replayed.result.account;
    for (std::size_t bar = inputs.firstBar; bar < inputs.bars.size() && bar < account.size(); ++bar) {
        joined.bars.push_back(inputs.bars[bar]);
        joined.account.push(account.balance(bar), account.equity(bar), account.margin(bar));
    }
    const double end = account.size() > 0 ? account.balance(account.size() - 1) : balance;
    outcome.outStartBalance = balance;
    outcome.outNetProfit = cents(end - balance);
    outcome.outTrades = replayed.summary.trades;
    outcome.outAnnualised = annualisedPercent(outcome.outNetProfit, balance, bars[outcome.window.outFirst].time,
                                              bars[outcome.window.outLast].time);
    outcome.efficiency = efficiencyOf(outcome.outAnnualised, outcome.inAnnualised);
    return end;
}

void appendNumber(std::string& out, double value) { out += twoDecimals(value); }

std::string efficiencyText(const std::optional<double>& efficiency) {
    return efficiency ? twoDecimals(*efficiency) : std::string("none");
}

std::string walkForwardJson(const std::vector<WindowOutcome>& outcomes, const std::vector<Bar>& bars,
                            const Statistics& statistics, const WindowOutcome& whole) {
    std::string out = "{\n  \"windows\": [";
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const WindowOutcome& o = outcomes[i];
        out += i > 0 ? ",\n    {" : "\n    {";
        appendFormat(out, "\"in_from\": \"%s\", \"in_to\": \"%s\", \"out_from\": \"%s\", \"out_to\": \"%s\", \"pass\": %llu, ",
                     formatTime(bars[o.window.inFirst].time).c_str(), formatTime(bars[o.window.inLast].time).c_str(),
                     formatTime(bars[o.window.outFirst].time).c_str(), formatTime(bars[o.window.outLast].time).c_str(),
                     static_cast<unsigned long long>(o.pass));
        out += "\"settings\": {";
        for (std::size_t k = 0; k < o.settings.size(); ++k) {
            if (k > 0) out += ", ";
            appendJsonString(out, o.settings[k].first, JsonPlace::kFile);
            out += ": ";
            appendJsonString(out, o.settings[k].second, JsonPlace::kFile);
        }
        out += "}, \"in_sample\": {\"figure\": ";
        appendJsonString(out, o.inFigure, JsonPlace::kFile);
        out += ", \"net_profit\": ";
        appendNumber(out, o.inNetProfit);
        out += ", \"annualised_return_percent\": ";
        appendNumber(out, o.inAnnualised);
        out += "}, \"out_of_sample\": {\"start_balance\": ";
        appendNumber(out, o.outStartBalance);
        out += ", \"net_profit\": ";
        appendNumber(out, o.outNetProfit);
        appendFormat(out, ", \"trades\": %d, \"annualised_return_percent\": ", o.outTrades);
        appendNumber(out, o.outAnnualised);
        out += "}, \"efficiency\": ";
        out += o.efficiency ? twoDecimals(*o.efficiency) : "null";
        out += "}";
    }
    out += "\n  ],\n  \"out_of_sample\": {\"net_profit\": ";
    appendNumber(out, statistics.totalNetProfit);
    appendFormat(out, ", \"trades\": %d, \"maximal_drawdown\": ", statistics.totalTrades);
    appendNumber(out, statistics.drawdowns.maximal);
    out += ", \"annualised_return_percent\": ";
    appendNumber(out, whole.outAnnualised);
    out += ", \"in_sample_annualised_return_percent\": ";
    appendNumber(out, whole.inAnnualised);
    out += ", \"efficiency\": ";
    out += whole.efficiency ? twoDecimals(*whole.efficiency) : "null";
    out += "}\n}\n";
    return out;
}

// The page: the windows on the time axis (in sample grey, out of sample
// coloured), the joined equity under them, and a table of the windows.
std::string walkForwardHtml(const std::vector<WindowOutcome>& outcomes, const std::vector<Bar>& bars,
                            const Joined& joined, const std::string& title) {
    // One row a window: its in-sample stretch, then its out-of-sample one.
    constexpr double kWidth = 1000, kLeft = 70, kBandTop = 10, kBand = 12, kPlot = 220;
    const double kPlotTop = kBandTop + kBand * static_cast<double>(outcomes.size()) + 16;
    const double from = static_cast<double>(bars.front().time), to = static_cast<double>(bars.back().time);
    const auto x = [&](int64_t t) { return kLeft + (static_cast<double>(t) - from) / std::max(1.0, to - from) * (kWidth - kLeft - 10); };
    std::string svg;
    appendFormat(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" role=\"img\">\n", kWidth,
                 kPlotTop + kPlot + 30);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const WalkWindow& w = outcomes[i].window;
        const double y = kBandTop + static_cast<double>(i) * kBand;
        appendFormat(svg, "<text x=\"4\" y=\"%.1f\">window %zu</text>\n", y + kBand - 3, i + 1);
        appendFormat(svg, "<rect class=\"in\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.0f\"><title>window %zu in sample</title></rect>\n",
                     x(bars[w.inFirst].time), y, std::max(1.0, x(bars[w.inLast].time) - x(bars[w.inFirst].time)), kBand - 3, i + 1);
        appendFormat(svg, "<rect class=\"out\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.0f\"><title>window %zu out of sample</title></rect>\n",
                     x(bars[w.outFirst].time), y, std::max(1.0, x(bars[w.outLast].time) - x(bars[w.outFirst].time)), kBand - 3, i + 1);
    }
    double low = INFINITY, high = -INFINITY;
    for (std::size_t i = 0; i < joined.account.size(); ++i) {
        low = std::min(low, joined.account.equity(i));
        high = std::max(high, joined.account.equity(i));
    }
    if (joined.account.size() > 0) {
        if (high - low < 1.0) high = low + 1.0;
        std::string points;
        for (std::size_t i = 0; i < joined.account.size(); ++i) {
            appendFormat(points, "%.1f,%.1f ", x(joined.bars[i].time),
                         kPlotTop + kPlot - (joined.account.equity(i) - low) / (high - low) * kPlot);
        }
        appendFormat(svg, "<polyline class=\"equity\" points=\"%s\"/>\n", points.c_str());
        appendFormat(svg, "<text x=\"4\" y=\"%.0f\">%s</text><text x=\"4\" y=\"%.0f\">%s</text>\n", kPlotTop + 10,
                     twoDecimals(high).c_str(), kPlotTop + kPlot, twoDecimals(low).c_str());
    }
    appendFormat(svg, "<text x=\"%.0f\" y=\"%.0f\">%s</text><text x=\"%.0f\" y=\"%.0f\" text-anchor=\"end\">%s</text>\n", kLeft,
                 kPlotTop + kPlot + 20, formatDate(bars.front().time).c_str(), kWidth - 10, kPlotTop + kPlot + 20,
                 formatDate(bars.back().time).c_str());
    svg += "</svg>\n";

    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + xmlEscaped(title) +
                       "</title>\n<style>\nbody { font-family: sans-serif; margin: 20px; color: #1f2328; }\n"
                       "table { border-collapse: collapse; margin-top: 12px; }\n"
                       "td, th { border-bottom: 1px solid #d8dee4; padding: 3px 8px; text-align: right; }\n"
                       "th { background: #f6f8fa; }\n.in { fill: #afb8c1; }\n.out { fill: #0969da; }\n"
                       ".equity { fill: none; stroke: #1a7f37; stroke-width: 1.5; }\nsvg text { font-size: 11px; fill: #57606a; }\n"
                       "</style>\n</head>\n<body>\n<h1>" +
                       xmlEscaped(title) + "</h1>\n<p>Grey: each window's in-sample stretch, where the grid was swept; "
                                           "blue: the out-of-sample stretch its best pass was replayed on. The line: the "
                                           "joined out-of-sample equity at each bar's close.</p>\n" +
                       svg + "<table>\n<tr><th>window</th><th>in sample</th><th>out of sample</th><th>settings</th>"
                             "<th>in-sample net</th><th>in-sample %/year</th><th>out-of-sample net</th>"
                             "<th>out-of-sample %/year</th><th>trades</th><th>efficiency</th></tr>\n";
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const WindowOutcome& o = outcomes[i];
        std::string settings;
        for (const auto& [key, value] : o.settings) settings += (settings.empty() ? "" : ", ") + key + " = " + value;
        appendFormat(page, "<tr><td>%zu</td><td>%s to %s</td><td>%s to %s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td>"
                           "<td>%s</td><td>%d</td><td>%s</td></tr>\n",
                     i + 1, formatTime(bars[o.window.inFirst].time).c_str(), formatTime(bars[o.window.inLast].time).c_str(),
                     formatTime(bars[o.window.outFirst].time).c_str(), formatTime(bars[o.window.outLast].time).c_str(),
                     xmlEscaped(settings).c_str(), twoDecimals(o.inNetProfit).c_str(), twoDecimals(o.inAnnualised).c_str(),
                     twoDecimals(o.outNetProfit).c_str(), twoDecimals(o.outAnnualised).c_str(), o.outTrades,
                     efficiencyText(o.efficiency).c_str());
    }
    page += "</table>\n</body>\n</html>\n";
    return page;
}

}  // namespace

double annualisedPercent(double netProfit, double startBalance, int64_t firstTime, int64_t lastTime) {
    if (!(startBalance > 0.0)) return 0.0;
    const double days = std::max(1.0, static_cast<double>(lastTime - firstTime) / 86400.0);
    return netProfit / startBalance * 100.0 * kDaysAYear / days;
}

void runWalkForward(const LibraryApi& api, const Options& options) {
    const WalkForwardPlan plan = parseWalkForward(options.walkForward, options.anchored);
    refuseOverlap(plan, options.walkForward);
    // The whole history as a replay holds it, in the timeframe in effect.
    Options whole = options;
    whole.from.reset();
    whole.to.reset();
    const ReplayInputs history = loadInputs(api, replayRequest(whole));
    const std::vector<Bar>& bars = history.bars;
    const std::vector<WalkWindow> windows = walkForwardWindows(bars, plan);
    if (windows.empty()) {
        throw UsageError("option --walk-forward " + quoted(options.walkForward) + ": the history's " +
                         std::to_string(bars.size()) + " bars hold no in-sample stretch with a bar after it");
    }
    const unsigned jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const double deposit = history.settings.deposit;
    double balance = deposit;
    Joined joined;
    std::vector<WindowOutcome> outcomes;
    for (const WalkWindow& window : windows) {
        SweepPlan sweep;
        WindowOutcome outcome = chooseInSample(api, options, bars, window, jobs, deposit, sweep);
        balance = replayOutOfSample(api, options, sweep, bars, outcome, balance, joined);
        outcomes.push_back(std::move(outcome));
        std::printf("window %zu: in sample %s to %s, pass %llu (%s), net %s; out of sample %s to %s: net %s, %d %s, "
                    "efficiency %s\n",
                    outcomes.size(), formatTime(bars[window.inFirst].time).c_str(), formatTime(bars[window.inLast].time).c_str(),
                    static_cast<unsigned long long>(outcomes.back().pass),
                    [&] {
                        std::string s;
                        for (const auto& [key, value] : outcomes.back().settings) s += (s.empty() ? "" : " ") + key + "=" + value;
                        return s;
                    }().c_str(),
                    twoDecimals(outcomes.back().inNetProfit).c_str(), formatTime(bars[window.outFirst].time).c_str(),
                    formatTime(bars[window.outLast].time).c_str(), twoDecimals(outcomes.back().outNetProfit).c_str(),
                    outcomes.back().outTrades, outcomes.back().outTrades == 1 ? "trade" : "trades",
                    efficiencyText(outcomes.back().efficiency).c_str());
    }

    // The joined account's statistics, its drawdowns from the equity at each bar's close.
    DrawdownTracker drawdowns(deposit);
    for (std::size_t i = 0; i < joined.account.size(); ++i) drawdowns.mark(cents(joined.account.equity(i)));
    const Statistics statistics = computeStatistics(joined.rows, deposit, drawdowns.drawdowns());
    WindowOutcome overall;
    const int64_t outFrom = bars[windows.front().outFirst].time, outTo = bars[windows.back().outLast].time;
    overall.outAnnualised = annualisedPercent(statistics.totalNetProfit, deposit, outFrom, outTo);
    double inSum = 0.0;
    for (const WindowOutcome& o : outcomes) inSum += o.inAnnualised;
    overall.inAnnualised = inSum / static_cast<double>(outcomes.size());
    overall.efficiency = efficiencyOf(overall.outAnnualised, overall.inAnnualised);

    const std::string folder = options.outGiven ? options.out : "out/walkforward";
    makeOutputFolder(folder);
    OutputFolder out(folder);
    const std::string title = history.settings.symbol + " walk-forward: " + std::to_string(outcomes.size()) +
                              (outcomes.size() == 1 ? " window" : " windows") + ", out of sample " + formatTime(outFrom) +
                              " to " + formatTime(outTo);
    out.add("walkforward.json", walkForwardJson(outcomes, bars, statistics, overall));
    out.add("walkforward.html", walkForwardHtml(outcomes, bars, joined, title));
    out.add("trades.csv", tradesCsv(joined.rows, history.settings));
    out.add("equity.csv", equityCsv(joined.bars, joined.account));
    std::string summary = summaryText(summarize(joined.rows), statistics, history.settings, joined.bars, 0);
    out.add("summary.txt", summary);
    out.commit();
    std::printf("out of sample, joined: net %s, %d %s, maximal drawdown %s; annualised %s%% out of sample, %s%% in "
                "sample on average: efficiency %s\n",
                twoDecimals(statistics.totalNetProfit).c_str(), statistics.totalTrades,
                statistics.totalTrades == 1 ? "trade" : "trades", twoDecimals(statistics.drawdowns.maximal).c_str(),
                twoDecimals(overall.outAnnualised).c_str(), twoDecimals(overall.inAnnualised).c_str(),
                efficiencyText(overall.efficiency).c_str());
    std::printf("outputs in %s: walkforward.html, walkforward.json, trades.csv, equity.csv, summary.txt\n", folder.c_str());
}

}  // namespace replay
