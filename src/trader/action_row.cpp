#include "trader/action_row.h"

#include <cmath>
#include <cstring>

#include "frame/formatter.h"
#include "trader/caller_checks.h"

namespace tradelib {

namespace {


const char* reasonName(int32_t reason) {
    switch (reason) {
        case TL_REASON_START: return "start";
        case TL_REASON_REVERSAL: return "reversal";
        case TL_REASON_ADD: return "add";
        case TL_REASON_CLOSE_SL: return "close stop-loss";
        case TL_REASON_PARTIAL_TP: return "partial take-profit";
        case TL_REASON_PROFIT_SL: return "profit stop-loss";
        case TL_REASON_PROFIT_COVER: return "profit cover";
        default: return "?";
    }
}

}  // namespace

void storeActionRow(double* actions, int32_t index, const ActionRow& row) {
    double cells[TL_ACT_CELLS] = {};
    cells[TL_ACT_KIND] = row.kind;
    cells[TL_ACT_CMD] = row.cmd;
    cells[TL_ACT_TICKET] = row.ticket;
    cells[TL_ACT_LOTS] = row.lots;
    cells[TL_ACT_PRICE] = row.price;
    cells[TL_ACT_SL] = row.stopLoss;
    cells[TL_ACT_TP] = row.takeProfit;
    cells[TL_ACT_RECORD] = row.record;
    cells[TL_ACT_TREND_KIND] = row.trendKind;
    cells[TL_ACT_REASON] = row.reason;
    cells[TL_ACT_COVER_LEVEL] = row.coverLevel;
    cells[TL_ACT_CONSUME] = row.consume ? 1 : 0;
    std::memcpy(actions + static_cast<std::ptrdiff_t>(index) * TL_ACT_CELLS, cells, sizeof cells);
}

bool loadActionRow(const double* actions, int32_t index, ActionRow& row) {
    double cells[TL_ACT_CELLS];
    std::memcpy(cells, actions + static_cast<std::ptrdiff_t>(index) * TL_ACT_CELLS, sizeof cells);
    if (!wholeIn(cells[TL_ACT_KIND], TL_ACTION_OPEN, TL_ACTION_CLOSE_PART)) return false;
    if (!wholeIn(cells[TL_ACT_CMD], TL_OP_BUY, TL_OP_SELL)) return false;
    if (!wholeIn(cells[TL_ACT_TICKET], 0, INT32_MAX)) return false;
    if (!wholeIn(cells[TL_ACT_RECORD], -1, TL_TR_RECORDS - 1)) return false;
    if (!wholeIn(cells[TL_ACT_TREND_KIND], -1, TL_TR_KINDS - 1)) return false;
    if (!wholeIn(cells[TL_ACT_REASON], TL_REASON_START, TL_REASON_PROFIT_COVER)) return false;
    if (!wholeIn(cells[TL_ACT_COVER_LEVEL], -1, TL_COVER_LEVELS - 1)) return false;
    if (!wholeIn(cells[TL_ACT_CONSUME], 0, 1)) return false;
    for (const int32_t cell : {TL_ACT_LOTS, TL_ACT_PRICE, TL_ACT_SL, TL_ACT_TP}) {
        if (!std::isfinite(cells[cell]) || cells[cell] < 0) return false;
    }
    // Every row has lots; all but a modify have the price to deal at, so that
    // a done outcome never books an order without lots or an open price.
    if (!(cells[TL_ACT_LOTS] > 0)) return false;
    if (cells[TL_ACT_KIND] != TL_ACTION_MODIFY && !(cells[TL_ACT_PRICE] > 0)) return false;
    row.kind = static_cast<int32_t>(cells[TL_ACT_KIND]);
    row.cmd = static_cast<int32_t>(cells[TL_ACT_CMD]);
    row.ticket = static_cast<int32_t>(cells[TL_ACT_TICKET]);
    row.lots = cells[TL_ACT_LOTS];
    row.price = cells[TL_ACT_PRICE];
    row.stopLoss = cells[TL_ACT_SL];
    row.takeProfit = cells[TL_ACT_TP];
    row.record = static_cast<int32_t>(cells[TL_ACT_RECORD]);
    row.trendKind = static_cast<int32_t>(cells[TL_ACT_TREND_KIND]);
    row.reason = static_cast<int32_t>(cells[TL_ACT_REASON]);
    row.coverLevel = static_cast<int32_t>(cells[TL_ACT_COVER_LEVEL]);
    row.consume = cells[TL_ACT_CONSUME] == 1;
    return true;
}

std::string sideName(int32_t cmd) {
    std::string name = getCmdStr(cmd);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string describeAction(const ActionRow& row, const std::string& lineName) {
    std::string text;
    const std::string side = sideName(row.cmd);
    switch (row.kind) {
        case TL_ACTION_OPEN:
            appendFormatted(text, "open %s %.2f lots at %.5f, stop loss %.5f, take profit %.5f", side.c_str(), row.lots,
                            row.price, row.stopLoss, row.takeProfit);
            break;
        case TL_ACTION_MODIFY:
            appendFormatted(text, "modify %s #%d: stop loss %.5f, take profit %.5f", side.c_str(), row.ticket,
                            row.stopLoss, row.takeProfit);
            break;
        case TL_ACTION_CLOSE:
            appendFormatted(text, "close %s #%d: %.2f lots at %.5f", side.c_str(), row.ticket, row.lots, row.price);
            break;
        default:
            appendFormatted(text, "close part of %s #%d: %.2f lots at %.5f", side.c_str(), row.ticket, row.lots,
                            row.price);
            break;
    }
    appendFormatted(text, " (%s", reasonName(row.reason));
    if (row.trendKind >= 0) appendFormatted(text, ", %s", getTRCmdStr(row.trendKind));
    if (!lineName.empty()) appendFormatted(text, " of '%s'", lineName.c_str());
    if (row.coverLevel >= 0) appendFormatted(text, ", level %d", row.coverLevel);
    text += ")";
    return text;
}

}  // namespace tradelib
