#include "replay/outputs/trade_lists.h"

#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/results/money.h"
#include "tradelib.h"

namespace replay {

namespace {

const char* sideName(int32_t cmd) { return cmd == TL_OP_BUY ? "buy" : "sell"; }

// "2d 05:00": days, hours and minutes.
std::string duration(int64_t seconds) {
    std::string text;
    const long long minutes = static_cast<long long>(seconds / 60);
    appendFormat(text, "%lldd %02lld:%02lld", minutes / 1440, minutes / 60 % 24, minutes % 60);
    return text;
}

}  // namespace

std::string tradesCsv(const TradeRows& rows, const Settings& settings, const TextSink& sink) {
    std::string text =
        "ticket,side,open_time,open_price,stop_loss,take_profit,close_time,close_price,lots,reason,points,profit,"
        "balance,duration,entry\n";
    const int digits = settings.digits;
    for (const TradeRow& row : rows) {
        appendFormat(text, "%d,%s,%s,%.*f,%.*f,%.*f,%s,%.*f,%.2f,%s,%.1f,%s,%s,%s,", row.ticket, sideName(row.cmd),
                     formatTime(row.openTime).c_str(), digits, row.openPrice, digits, row.stopLoss, digits,
                     row.takeProfit, formatTime(row.closeTime).c_str(), digits, row.closePrice, row.lots,
                     row.reason.c_str(), tenths(row.points), twoDecimals(row.profit).c_str(),
                     twoDecimals(row.balance).c_str(), duration(row.closeTime - row.openTime).c_str());
        text += csvField(row.entry.str()) + "\n";
        passOn(text, sink);
    }
    return text;
}

std::string ordersCsv(const OrderEvents& events, const Settings& settings, const TextSink& sink) {
    std::string text = "time,event,ticket,side,lots,price,stop_loss,take_profit,profit,balance,reason\n";
    const int digits = settings.digits;
    for (const OrderEvent& event : events) {
        const bool modify = event.kind == "modify";
        const bool closing = event.kind == "partial" || event.kind == "close";
        std::string price;
        if (!modify) appendFormat(price, "%.*f", digits, event.price);
        appendFormat(text, "%s,%s,%d,%s,%.2f,%s,%.*f,%.*f,%s,%s,", formatTime(event.time).c_str(), event.kind.c_str(),
                     event.ticket, sideName(event.cmd), event.lots, price.c_str(), digits, event.stopLoss, digits,
                     event.takeProfit, closing ? twoDecimals(event.profit).c_str() : "",
                     twoDecimals(event.balance).c_str());
        text += csvField(event.reason.str()) + "\n";
        passOn(text, sink);
    }
    return text;
}

}  // namespace replay
