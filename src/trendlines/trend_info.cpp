#include "trendlines/trend_info.h"

#include <bit>
#include <cstring>
#include <span>

#include "frame/caller_memory.h"
#include "frame/formatter.h"
#include "market/market_info.h"
#include "market/numeric.h"
#include "trendlines/trend_core.h"

namespace tradelib {

namespace {

// The groups an order command's lines are listed in, in this order.
struct InfoGroup {
    TrendGroup group;
    bool showsLimit;
    void (*appendLineText)(TextBuilder& text, OrderCmd orderCmd);
};

// The words are short constant pieces: appended as they are, not formatted.
constexpr InfoGroup kInfoGroups[] = {
    {TrendGroup::Start, true,
     [](TextBuilder& text, OrderCmd orderCmd) { (text += "open after closing  ") += cmdAfterWord(orderCmd); }},
    {TrendGroup::Add, false,
     [](TextBuilder& text, OrderCmd orderCmd) { (text += "open(add) after closing  ") += cmdAfterWord(orderCmd); }},
    {TrendGroup::Reversal, true,
     [](TextBuilder& text, OrderCmd orderCmd) {
         (text += "open after reversal and closing  ") += cmdAfterWord(orderCmd);
     }},
    {TrendGroup::Stop, false, [](TextBuilder& text, OrderCmd) { text += "open(stop order) at"; }},
    {TrendGroup::CloseSL, false,
     [](TextBuilder& text, OrderCmd orderCmd) {
         (text += "close after closing  ") += cmdAfterWord(cmdOpposite(orderCmd));
     }},
};

// At most this many lines are listed, over all groups: one snapshot row each
// after row 0, which holds the stop-loss and take-profit.
constexpr int32_t kListedLinesCap = kTrendInfoRows - 1;

// Calls visit(group, kind, index) for every line listed for the order
// command: group by group, each in the command's scan order.
template <typename Visit>
void forEachListedLine(const TrendLineSet& lines, OrderCmd orderCmd, Visit visit) {
    int32_t listed = 0;
    for (const InfoGroup& group : kInfoGroups) {
        const TrendCommand kind = groupKind(group.group, orderCmd);
        const TrendScan scan(orderCmd, lines.count);
        for (int32_t n = 0; n < scan.visits() && listed < kListedLinesCap; ++n) {
            const int32_t index = scan.at(n);
            if (!lines.table.record(index).hasCommand(kind)) continue;
            visit(group, kind, index);
            ++listed;
        }
    }
}

// The levels of a listed line's command.
LineLevels listedLevels(const TrendLineSet& lines, TrendCommand kind, int32_t index) {
    return LineLevels(CommandPricing(lines.symbolIndex, lines.markets, kind), lines.table.record(index), kind);
}

double groupLevel(const TrendLineSet& lines, TrendGroup group, OrderCmd orderCmd) {
    return selectTrendLevel(lines.symbolIndex, lines.markets, lines.table, groupKind(group, orderCmd), 0.0);
}

bool isProfitSL(TrendCommand kind) {
    return kind == groupKind(TrendGroup::ProfitSL, kOpBuy) || kind == groupKind(TrendGroup::ProfitSL, kOpSell);
}

// One snapshot row of TL_TR_INFO_ROW cells.
struct InfoRow {
    int32_t kind;
    int32_t index;
    double level;
    double second;
    double sl;
    double tp;
};

// What a text reserves: a listed line's characters besides the line's name
// (order name, words, level and limit of ordinary size), the closing line's,
// and a raw line's besides its name and a command's.
constexpr std::size_t kListedLineBytes = 112;
constexpr std::size_t kClosingLineBytes = 96;
constexpr std::size_t kRawLineBytes = 24;
constexpr std::size_t kRawCommandBytes = 48;

}  // namespace

void appendTrendLineInfo(TextBuilder& text, const TrendLineSet& lines, ConstTrendLineStrings strings, OrderCmd orderCmd) {
    struct Listed {
        const InfoGroup* group;
        TrendCommand kind;
        int32_t index;
    };
    Listed listed[kListedLinesCap];
    int32_t listedCount = 0;
    std::size_t expected = text.size() + kClosingLineBytes;
    forEachListedLine(lines, orderCmd, [&](const InfoGroup& group, TrendCommand kind, int32_t index) {
        listed[listedCount++] = {&group, kind, index};
        expected += kListedLineBytes + std::strlen(strings.name(index));
    });
    text.reserve(expected);
    for (const Listed& line : std::span(listed, static_cast<std::size_t>(listedCount))) {
        const InfoGroup& group = *line.group;
        const LineLevels levels = listedLevels(lines, line.kind, line.index);
        const double level = levels.level(0);
        const bool hasLimit = group.showsLimit && levels.second() != 0.0;
        const double limit = hasLimit ? levels.limit(0) : 0.0;
        text += cmdName(orderCmd);
        group.appendLineText(text, orderCmd);
        appendFormatted(text, " %.5f (%s)", level, strings.name(line.index));
        if (group.showsLimit && limit != 0.0) appendFormatted(text, " (limit=%.5f)", limit);
        text += '\n';
    }
    appendFormatted(text, "%s  S/L=%.5f (nearest),  T/P=%.5f (furthest)\n", cmdName(orderCmd),
                    groupLevel(lines, TrendGroup::SL, orderCmd), groupLevel(lines, TrendGroup::TP, orderCmd));
}

void appendTrendLineInfoRaw(TextBuilder& text, const TrendLineSet& lines, ConstTrendLineStrings strings) {
    const double stopLevel = MarketInfoRow(lines.markets, lines.symbolIndex).stopLevel();
    // No record lies beyond the table's, whatever the count says.
    const int32_t count = lines.count < kTrendLineRecords ? lines.count : kTrendLineRecords;
    std::size_t expected = text.size();
    for (int32_t index = count - 1; index >= 0; --index) {
        const auto commands = static_cast<uint32_t>(lines.table.record(index).commands());
        if (commands == 0) continue;
        expected += kRawLineBytes + std::strlen(strings.name(index)) +
                    kRawCommandBytes * static_cast<std::size_t>(std::popcount(commands));
    }
    text.reserve(expected);
    for (int32_t index = count - 1; index >= 0; --index) {
        const ConstTrendLineRecord record = lines.table.record(index);
        const int32_t commands = record.commands();
        if (commands == 0) continue;
        appendFormatted(text, "%.5f: %s", record.price(0), strings.name(index));
        for (TrendCommand kind = 0; kind < kTrendCommandCount; ++kind) {
            if (!hasTrendCommand(commands, kind)) continue;
            (text += ' ') += trendCommandName(kind);
            const double distance = record.param(kind, TL_TR_PARAM_DISTANCE);
            const double second = record.param(kind, TL_TR_PARAM_SECOND);
            // Pieces far shorter than the formatter's cut: one piece or two
            // give the same text.
            if (distance != 0.0) {
                if (second != 0.0) {
                    appendFormatted(text, "(%d, %d", truncateToInt32(distance), truncateToInt32(second));
                    if (!isProfitSL(kind)) text += '%';
                } else {
                    appendFormatted(text, "(%d", truncateToInt32(distance));
                }
                text += ')';
            }
            // A profit stop-loss must lie beyond the broker's stop level.
            if (isProfitSL(kind) && stopLevel + distance >= second) text += " - invalid distance value(s)!";
        }
        text += '\n';
    }
}

bool updateTrendLineInfoSnapshot(const TrendLineSet& lines, OrderCmd orderCmd, void* rows, int32_t* rowCount) {
    const CallerBytes count(rowCount);
    const int32_t oldRows = count.intElement(0);
    const int32_t digits = MarketInfoRow(lines.markets, lines.symbolIndex).digits();
    const auto sameAtDigits = [digits](double a, double b) { return compareAtDigits(a, b, digits) == 0; };
    bool changed = false;
    int32_t stored = 0;
    const auto store = [&](const InfoRow& row) {
        const CallerBytes cells = CallerBytes(rows).from(recordOffset(stored, TL_TR_INFO_ROW * kCellBytes));
        const bool unchanged = stored < oldRows && cells.intCell(TL_TR_INFO_KIND) == row.kind &&
                               cells.intCell(TL_TR_INFO_INDEX) == row.index &&
                               sameAtDigits(cells.doubleCell(TL_TR_INFO_LEVEL), row.level) &&
                               sameAtDigits(cells.doubleCell(TL_TR_INFO_SECOND), row.second) &&
                               sameAtDigits(cells.doubleCell(TL_TR_INFO_SL), row.sl) &&
                               sameAtDigits(cells.doubleCell(TL_TR_INFO_TP), row.tp);
        if (!unchanged) {
            cells.setIntCell(TL_TR_INFO_KIND, row.kind);
            cells.setIntCell(TL_TR_INFO_INDEX, row.index);
            cells.setDoubleCell(TL_TR_INFO_LEVEL, row.level);
            cells.setDoubleCell(TL_TR_INFO_SECOND, row.second);
            cells.setDoubleCell(TL_TR_INFO_SL, row.sl);
            cells.setDoubleCell(TL_TR_INFO_TP, row.tp);
            changed = true;
        }
        ++stored;
    };
    store({0, 0, 0.0, 0.0, groupLevel(lines, TrendGroup::SL, orderCmd), groupLevel(lines, TrendGroup::TP, orderCmd)});
    forEachListedLine(lines, orderCmd, [&](const InfoGroup&, TrendCommand kind, int32_t index) {
        const LineLevels levels = listedLevels(lines, kind, index);
        store({kind, index, levels.level(0), levels.second(), 0.0, 0.0});
    });
    if (oldRows != stored) {
        count.setIntElement(0, stored);
        changed = true;
    }
    return changed;
}

}  // namespace tradelib
