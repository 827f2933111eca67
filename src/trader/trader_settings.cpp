#include "trader/trader_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "frame/formatter.h"

namespace tradelib {

namespace {

struct WholeRule {
    int32_t cell;
    const char* name;
    double lowest;
    double highest;
};

// The setting's name is its header constant, spelled once there.
#define TL_SETTING(cell, lowest, highest) WholeRule{cell, #cell, lowest, highest}

// Line prices reach back TL_TR_PRICE_SHIFTS - 1 bars, so no window may look further.
constexpr double kLastShift = TL_TR_PRICE_SHIFTS - 1;

constexpr WholeRule kWholeRules[] = {
    TL_SETTING(TL_TS_FACTOR, 1, 1000),
    TL_SETTING(TL_TS_BREAK_BARS, 0, TL_TR_PRICE_SHIFTS),
    TL_SETTING(TL_TS_PULLBACK_BARS, 0, TL_TR_PRICE_SHIFTS),
    TL_SETTING(TL_TS_REVERSAL_BARS, 0, kLastShift),
    TL_SETTING(TL_TS_SEARCH_END, -1, 1000000),
    TL_SETTING(TL_TS_DEFAULT_SL, 0, 1000000),
    TL_SETTING(TL_TS_DEFAULT_TP, 0, 1000000),
    TL_SETTING(TL_TS_PARTIAL_BASE, 0, 1),
    TL_SETTING(TL_TS_PROFIT_SL_FROM, 0, 1),
    TL_SETTING(TL_TS_MAX_ORDERS, 1, TL_ORDER_MAX),
    TL_SETTING(TL_TS_TRADE_REVERSAL, 0, 1),
    TL_SETTING(TL_TS_TRADE_ADD, 0, 1),
    TL_SETTING(TL_TS_CLOSE_SL, 0, 1),
    TL_SETTING(TL_TS_MAGIC, INT32_MIN, INT32_MAX),
    TL_SETTING(TL_TS_COVER_LEVELS, 0, TL_COVER_LEVELS),
};

#undef TL_SETTING

const char* const kCoverFieldNames[TL_COVER_LEVEL] = {"distance", "stop-loss size", "take-profit size", "close percent"};

double cellAt(const double* settings, int32_t cell) {
    double value;
    std::memcpy(&value, settings + cell, sizeof value);
    return value;
}

// Every bound is a whole number of at most 32 bits, so a value within them
// truncates exactly through a 64-bit integer; NaN fails the comparisons.
bool whole(double value, double lowest, double highest) {
    return value >= lowest && value <= highest && static_cast<double>(static_cast<int64_t>(value)) == value;
}

bool refuse(std::string& refusal, const char* name, double value, const char* need) {
    appendFormatted(refusal, "trader setting %s is %.10g: %s\n", name, value, need);
    return false;
}

// The whole-number settings are the cells from TL_TS_FACTOR on, one rule
// each, in order: the common case, every one of them valid, is checked in
// one pass over a copy of them, without a branch a cell.
constexpr bool rulesFollowCells() {
    for (std::size_t i = 0; i < std::size(kWholeRules); ++i) {
        if (kWholeRules[i].cell != TL_TS_FACTOR + static_cast<int32_t>(i)) return false;
    }
    return true;
}
static_assert(rulesFollowCells(), "the whole-number rules follow their cells");
constexpr int32_t kWholeCells = static_cast<int32_t>(std::size(kWholeRules));

// Every bound lies within 32 bits, so a value within its bounds truncates
// exactly through a 32-bit integer.
bool allWhole(const double* cells) {
    bool valid = true;
    for (std::size_t i = 0; i < std::size(kWholeRules); ++i) {
        const double value = cells[i];
        const bool within = value >= kWholeRules[i].lowest && value <= kWholeRules[i].highest;
        const double inside = within ? value : 0.0;
        valid &= within & (static_cast<double>(static_cast<int32_t>(inside)) == inside);
    }
    return valid;
}

bool readWholes(const double* settings, std::string& refusal) {
    for (const WholeRule& rule : kWholeRules) {
        const double value = cellAt(settings, rule.cell);
        if (!whole(value, rule.lowest, rule.highest)) {
            std::string need;
            appendFormatted(need, "a whole number from %.0f to %.0f is needed", rule.lowest, rule.highest);
            return refuse(refusal, rule.name, value, need.c_str());
        }
    }
    return true;
}

bool readCover(const double* settings, TraderSettings& out, std::string& refusal) {
    out.cover.fill(0);
    double lastDistance = -1;
    for (int32_t level = 0; level < out.coverLevels; ++level) {
        for (int32_t field = 0; field < TL_COVER_LEVEL; ++field) {
            const int32_t cell = TL_TS_COVER + TL_COVER_LEVEL * level + field;
            const double value = cellAt(settings, cell);
            const double highest = field == TL_COVER_CLOSE_PERCENT ? 100 : 1000000;
            if (!whole(value, 0, highest)) {
                std::string name;
                appendFormatted(name, "TL_TS_COVER level %d %s", level, kCoverFieldNames[field]);
                std::string need;
                appendFormatted(need, "a whole number from 0 to %.0f is needed", highest);
                return refuse(refusal, name.c_str(), value, need.c_str());
            }
            out.cover[static_cast<std::size_t>(TL_COVER_LEVEL * level + field)] = static_cast<int32_t>(value);
        }
        // The level search stops at the first level not reached, so the plan must climb.
        const double distance = cellAt(settings, TL_TS_COVER + TL_COVER_LEVEL * level + TL_COVER_DISTANCE);
        if (distance <= lastDistance) {
            std::string name;
            appendFormatted(name, "TL_TS_COVER level %d distance", level);
            return refuse(refusal, name.c_str(), distance, "each level's distance must exceed the one before");
        }
        lastDistance = distance;
    }
    return true;
}

int32_t wholeAt(const double* settings, int32_t cell) { return static_cast<int32_t>(cellAt(settings, cell)); }

}  // namespace

void writeDefaultSettings(double* settings) {
    double cells[TL_TS_DOUBLES] = {};
    cells[TL_TS_LOTS] = 0.1;
    cells[TL_TS_MAX_LOTS] = 0;
    cells[TL_TS_FACTOR] = 10;
    cells[TL_TS_BREAK_BARS] = 6;
    cells[TL_TS_PULLBACK_BARS] = 6;
    cells[TL_TS_REVERSAL_BARS] = 12;
    cells[TL_TS_SEARCH_END] = -1;
    cells[TL_TS_DEFAULT_SL] = 300;
    cells[TL_TS_DEFAULT_TP] = 0;
    cells[TL_TS_PARTIAL_BASE] = 0;
    cells[TL_TS_PROFIT_SL_FROM] = 0;
    cells[TL_TS_MAX_ORDERS] = 3;
    cells[TL_TS_TRADE_REVERSAL] = 1;
    cells[TL_TS_TRADE_ADD] = 1;
    cells[TL_TS_CLOSE_SL] = 1;
    cells[TL_TS_MAGIC] = 0;
    cells[TL_TS_COVER_LEVELS] = 3;
    const double plan[3][TL_COVER_LEVEL] = {{200, 10, 0, 0}, {400, 200, 0, 50}, {700, 450, 0, 25}};
    std::memcpy(cells + TL_TS_COVER, plan, sizeof plan);
    std::memcpy(settings, cells, sizeof cells);
}

namespace {

bool readAndCheck(const double* settings, TraderSettings& out, std::string& refusal) {
    out.lots = cellAt(settings, TL_TS_LOTS);
    if (!(std::isfinite(out.lots) && out.lots > 0 && out.lots <= 1000000)) {
        refuse(refusal, "TL_TS_LOTS", out.lots, "a number above 0 and at most 1000000 is needed");
        return false;
    }
    out.maxLots = cellAt(settings, TL_TS_MAX_LOTS);
    if (!(std::isfinite(out.maxLots) && out.maxLots >= 0 && out.maxLots <= 1000000)) {
        refuse(refusal, "TL_TS_MAX_LOTS", out.maxLots, "a number from 0 to 1000000 is needed");
        return false;
    }
    double wholes[kWholeCells];
    std::memcpy(wholes, settings + TL_TS_FACTOR, sizeof wholes);
    if (!allWhole(wholes)) {
        readWholes(settings, refusal);  // names the first one refused
        return false;
    }
    out.factor = wholeAt(settings, TL_TS_FACTOR);
    out.breakBars = wholeAt(settings, TL_TS_BREAK_BARS);
    out.pullbackBars = wholeAt(settings, TL_TS_PULLBACK_BARS);
    out.reversalBars = wholeAt(settings, TL_TS_REVERSAL_BARS);
    // A break and its pullback follow the signal bar inside the line prices.
    if (1 + out.breakBars + out.pullbackBars > TL_TR_PRICE_SHIFTS) {
        refuse(refusal, "TL_TS_BREAK_BARS + TL_TS_PULLBACK_BARS", out.breakBars + out.pullbackBars,
               "together they must not exceed 71 bars, the line prices' reach");
        return false;
    }
    out.searchEnd = wholeAt(settings, TL_TS_SEARCH_END);
    out.defaultStopLoss = wholeAt(settings, TL_TS_DEFAULT_SL);
    out.defaultTakeProfit = wholeAt(settings, TL_TS_DEFAULT_TP);
    out.partialOfOpenLots = wholeAt(settings, TL_TS_PARTIAL_BASE) == 1;
    out.profitStopFromPrice = wholeAt(settings, TL_TS_PROFIT_SL_FROM) == 1;
    out.maxOrders = wholeAt(settings, TL_TS_MAX_ORDERS);
    out.tradeReversal = wholeAt(settings, TL_TS_TRADE_REVERSAL) == 1;
    out.tradeAdd = wholeAt(settings, TL_TS_TRADE_ADD) == 1;
    out.closeStopLoss = wholeAt(settings, TL_TS_CLOSE_SL) == 1;
    out.magic = wholeAt(settings, TL_TS_MAGIC);
    out.coverLevels = wholeAt(settings, TL_TS_COVER_LEVELS);
    if (!readCover(settings, out, refusal)) return false;
    out.filterSettings.fill(0);
    out.filterSettings[TL_FILTER_BREAK_BARS] = out.breakBars;
    out.filterSettings[TL_FILTER_PULLBACK_BARS] = out.pullbackBars;
    out.filterSettings[TL_FILTER_REVERSAL_BARS] = out.reversalBars;
    return true;
}

}  // namespace

bool readTraderSettings(const double* settings, TraderSettings& out, std::string& refusal) {
    if (settings == nullptr) {
        refuse(refusal, "array", 0, "no settings array was given");
        return false;
    }
    // An Expert Advisor hands the same settings to every call, tick after
    // tick: the last usable ones read on this thread are kept with what they
    // read as, so that a call compares the cells instead of checking each
    // again. A refusal is always worked out anew, for its text.
    struct Kept {
        unsigned char cells[TL_TS_DOUBLES * sizeof(double)];
        TraderSettings read;
        bool valid;
    };
    static thread_local Kept kept{};
    if (kept.valid && std::memcmp(kept.cells, settings, sizeof kept.cells) == 0) {
        out = kept.read;
        return true;
    }
    kept.valid = false;
    if (!readAndCheck(settings, out, refusal)) return false;
    std::memcpy(kept.cells, settings, sizeof kept.cells);
    kept.read = out;
    kept.valid = true;
    return true;
}

}  // namespace tradelib
