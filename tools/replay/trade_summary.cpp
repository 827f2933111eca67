#include "replay/trade_summary.h"

#include <cmath>
#include <map>

#include "replay/mt4_time.h"
#include "replay/plain_text.h"
#include "tradelib.h"

namespace replay {

namespace {

std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"") == std::string::npos) return text;
    std::string quotedText = "\"";
    for (const char c : text) {
        if (c == '"') quotedText += '"';
        quotedText += c;
    }
    return quotedText + "\"";
}

// One decimal, halves away from zero, and never "-0.0".
double tenths(double value) {
    const double rounded = std::round(value * 10.0) / 10.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace

Summary summarize(const std::vector<TradeRow>& rows) {
    Summary summary;
    std::map<int32_t, double> points;
    std::map<int32_t, int> closes;
    for (const TradeRow& row : rows) {
        points[row.ticket] += row.lotsStart > 0.0 ? row.points * row.lots / row.lotsStart : 0.0;
        ++closes[row.ticket];
    }
    for (const auto& [ticket, tradePoints] : points) {
        const double rounded = tenths(tradePoints);
        ++summary.trades;
        if (rounded > 0.0) ++summary.wins;
        if (rounded < 0.0) ++summary.losses;
        summary.netPoints += rounded;
        summary.partialCloses += closes[ticket] - 1;
    }
    summary.netPoints = tenths(summary.netPoints);
    summary.closes = static_cast<int>(rows.size());
    return summary;
}

std::string tradesCsv(const std::vector<TradeRow>& rows, const Settings& settings) {
    std::string text = "ticket,side,open_time,open_price,close_time,close_price,lots,reason,points,entry\n";
    for (const TradeRow& row : rows) {
        appendFormat(text, "%d,%s,%s,%.*f,%s,%.*f,%.2f,%s,%.1f,", row.ticket, row.cmd == TL_OP_BUY ? "buy" : "sell",
                      formatTime(row.openTime).c_str(), settings.digits, row.openPrice, formatTime(row.closeTime).c_str(),
                      settings.digits, row.closePrice, row.lots, row.reason.c_str(), tenths(row.points));
        text += csvField(row.entry) + "\n";
    }
    return text;
}

std::string summaryText(const Summary& summary, const Settings& settings, const std::vector<Bar>& bars,
                        std::size_t lineCount) {
    std::string text;
    appendFormat(text,
                  "replay of %s: %zu bars from %s to %s, %zu lines\n"
                  "trades: %d\n"
                  "wins: %d\n"
                  "losses: %d\n"
                  "net points: %.1f\n"
                  "closes: %d (partial: %d)\n",
                  settings.symbol.c_str(), bars.size(), formatTime(bars.front().time).c_str(),
                  formatTime(bars.back().time).c_str(), lineCount, summary.trades, summary.wins, summary.losses,
                  summary.netPoints, summary.closes, summary.partialCloses);
    return text;
}

}  // namespace replay
