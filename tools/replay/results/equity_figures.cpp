#include "replay/results/equity_figures.h"

#include <algorithm>
#include <cmath>

#include "replay/inputs/mt4_time.h"

namespace replay {

namespace {

double ratio(double part, double whole) { return whole == 0.0 ? 0.0 : part / whole; }

// A gain over a loss: infinite for a gain without a loss, as the profit factor is.
double gainOverLoss(double gain, double loss) {
    if (loss == 0.0) return gain > 0.0 ? HUGE_VAL : 0.0;
    return gain / loss;
}

double mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values) sum += value;
    return ratio(sum, static_cast<double>(values.size()));
}

// The sample standard deviation (divided by n - 1); 0 below two values.
double sampleDeviation(const std::vector<double>& values) {
    if (values.size() < 2) return 0.0;
    const double average = mean(values);
    double squares = 0.0;
    for (const double value : values) squares += (value - average) * (value - average);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// The root mean square of the returns below 0, over every return (a target of 0).
double downsideDeviation(const std::vector<double>& values) {
    double squares = 0.0;
    for (const double value : values) squares += value < 0.0 ? value * value : 0.0;
    return values.empty() ? 0.0 : std::sqrt(squares / static_cast<double>(values.size()));
}

int64_t dayOf(int64_t time) { return time >= 0 ? time / 86400 : (time - 86399) / 86400; }

// "YYYY.MM" of a time, as a number YYYY * 12 + MM - 1.
int monthOf(int64_t time) {
    const std::string date = formatDate(time);
    return std::stoi(date.substr(0, 4)) * 12 + std::stoi(date.substr(5, 2)) - 1;
}

// Daily returns and monthly returns in one pass over the bars.
void addReturns(EquityFigures& figures, const std::vector<Bar>& bars, const AccountHistory& account, double deposit,
                std::vector<double>& daily) {
    double dayBefore = deposit, monthBefore = deposit;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const bool lastOfDay = bar + 1 == bars.size() || dayOf(bars[bar + 1].time) != dayOf(bars[bar].time);
        if (!lastOfDay) continue;
        const bool lastOfMonth = bar + 1 == bars.size() || monthOf(bars[bar + 1].time) != monthOf(bars[bar].time);
        const double equity = account.equity(bar);
        daily.push_back(ratio(equity, dayBefore) - 1.0);
        dayBefore = equity;
        if (lastOfMonth) {
            const int month = monthOf(bars[bar].time);
            figures.months.push_back(MonthReturn{month / 12, month % 12 + 1, (ratio(equity, monthBefore) - 1.0) * 100.0});
            monthBefore = equity;
        }
    }
    figures.days = static_cast<int>(daily.size());
}

void addDrawdownDuration(EquityFigures& figures, const std::vector<Bar>& bars, const AccountHistory& account,
                         double deposit) {
    double peak = deposit;
    int64_t peakTime = bars.front().time;
    bool below = false;
    const auto finish = [&figures, &peakTime](int64_t time, bool recovered) {
        if (time - peakTime <= figures.drawdownSeconds) return;
        figures.drawdownSeconds = time - peakTime;
        figures.drawdownFrom = peakTime;
        figures.drawdownTo = time;
        figures.drawdownRecovered = recovered;
    };
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const double equity = account.equity(bar);
        if (equity >= peak) {
            if (below) finish(bars[bar].time, true);
            below = false;
            peak = equity;
            peakTime = bars[bar].time;
        } else {
            below = true;
        }
    }
    if (below) finish(bars.back().time, false);
}

// Bars with an order open at some time within them, from its opening bar to its closing bar.
double exposurePercent(std::size_t barCount, const TradeRows& rows) {
    std::vector<int32_t> opened(barCount + 1, 0);
    for (const TradeRow& row : rows) {
        if (row.openBar >= barCount || row.closeBar < row.openBar) continue;
        ++opened[row.openBar];
        --opened[std::min(row.closeBar, barCount - 1) + 1];
    }
    std::size_t inMarket = 0;
    int32_t open = 0;
    for (std::size_t bar = 0; bar < barCount; ++bar) {
        open += opened[bar];
        if (open > 0) ++inMarket;
    }
    return ratio(100.0 * static_cast<double>(inMarket), static_cast<double>(barCount));
}

double sqn(const TradeRows& rows) {
    std::vector<double> profits;
    for (const TradeRow& row : rows) profits.push_back(row.profit);
    return std::sqrt(static_cast<double>(profits.size())) * ratio(mean(profits), sampleDeviation(profits));
}

}  // namespace

EquityFigures computeEquityFigures(const std::vector<Bar>& bars, const AccountHistory& account, const TradeRows& rows,
                                   double deposit, const Drawdowns& drawdowns) {
    EquityFigures figures;
    if (bars.empty() || account.size() != bars.size()) return figures;
    const double final = account.equity(bars.size() - 1);
    figures.returnPercent = (final - deposit) / deposit * 100.0;
    const double years = static_cast<double>(bars.back().time - bars.front().time) / kSecondsAYear;
    if (years > 0.0) {
        figures.cagrPercent = final <= 0.0 ? -100.0 : (std::pow(final / deposit, 1.0 / years) - 1.0) * 100.0;
    }
    std::vector<double> daily;
    addReturns(figures, bars, account, deposit, daily);
    const double annual = std::sqrt(kTradingDaysAYear);
    figures.sharpe = ratio(mean(daily), sampleDeviation(daily)) * annual;
    figures.sortino = daily.size() < 2 ? 0.0 : gainOverLoss(mean(daily), downsideDeviation(daily)) * annual;
    figures.calmar = gainOverLoss(figures.cagrPercent, drawdowns.maximalPercent);
    figures.sqn = sqn(rows);
    figures.recoveryFactor = gainOverLoss(final - deposit, drawdowns.maximal);
    addDrawdownDuration(figures, bars, account, deposit);
    figures.exposurePercent = exposurePercent(bars.size(), rows);
    return figures;
}

std::vector<double> barDrawdowns(const AccountHistory& account, double deposit) {
    std::vector<double> falls;
    falls.reserve(account.size());
    double peak = deposit;
    for (std::size_t bar = 0; bar < account.size(); ++bar) {
        const double equity = account.equity(bar);
        peak = std::max(peak, equity);
        falls.push_back(peak - equity);
    }
    return falls;
}

}  // namespace replay
