#include "replay/inputs/settings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/symbol_file.h"
#include "replay/inputs/timeframes.h"

namespace replay {

namespace {

constexpr int32_t kRefusalInts = 256;

struct Where {
    const std::string& file;
    int line;
    std::string key;

    [[noreturn]] void fail(const std::string& message) const { throw InputError(file, line, key, message); }
};

double positiveDecimal(std::string_view value, const Where& where) {
    const std::optional<double> number = parseDecimal(value);
    if (!number) where.fail("not a number: " + quoted(std::string(value)));
    if (*number <= 0.0) where.fail("must be above 0, not " + quoted(std::string(value)));
    return *number;
}

double nonNegativeDecimal(std::string_view value, const Where& where) {
    const std::optional<double> number = parseDecimal(value);
    if (!number) where.fail("not a number: " + quoted(std::string(value)));
    if (*number < 0.0) where.fail("must not be below 0, not " + quoted(std::string(value)));
    return *number;
}

// A symbol's or a currency's name.
std::string nameValue(std::string_view value, const Where& where) {
    if (value.empty() || findUnprintable(value) != std::string_view::npos || value.find(' ') != std::string_view::npos) {
        where.fail("expected a name of printable characters without blanks");
    }
    return std::string(value);
}

double anyDecimal(std::string_view value, const Where& where) {
    const std::optional<double> number = parseDecimal(value);
    if (!number) where.fail("not a number: " + quoted(std::string(value)));
    return *number;
}

int32_t wholeInRange(std::string_view value, int32_t low, int32_t high, const Where& where) {
    const std::optional<int32_t> number = parseWhole(value);
    if (!number) where.fail("not a whole number: " + quoted(std::string(value)));
    if (*number < low || *number > high) {
        where.fail(std::string("must lie from ") + std::to_string(low) + " to " + std::to_string(high) + ", not " +
                   quoted(std::string(value)));
    }
    return *number;
}

// A value as a settings file holds it: plain decimals, never an exponent
// (which the reader refuses), the fewest that read back as the same value,
// so that what --show-settings prints reads again.
std::string decimalText(double value) {
    std::string text;
    for (int precision = 0; precision <= 400; ++precision) {
        text.clear();
        appendFormat(text, "%.*f", precision, value);
        const std::optional<double> back = parseDecimal(text);
        if (back && *back == value) break;
    }
    return text;
}

// A value as a message shows it: at most ten significant digits.
std::string shownValue(double value) {
    std::string text;
    appendFormat(text, "%.10g", value);
    return text;
}


// A currency's name, three letters or more (EUR, USD, XAU); empty: from the
// symbol's name.
std::string currencyValue(std::string_view value, const Where& where) {
    std::string name;
    for (const char c : value) {
        if (!std::isalpha(static_cast<unsigned char>(c))) where.fail("expected a currency's letters, such as USD, not " + quoted(std::string(value)));
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// "50%" a margin level in percent, "500" an equity in money.
MarginLevel marginLevelValue(std::string_view value, const Where& where) {
    const bool percent = !value.empty() && value.back() == '%';
    const std::string_view number = percent ? trimBlanks(value.substr(0, value.size() - 1)) : value;
    const std::optional<double> read = parseDecimal(number);
    if (!read || *read < 0.0) {
        where.fail("expected a margin level in percent (50%) or an equity in money (500), not " + quoted(std::string(value)));
    }
    return MarginLevel{*read, !percent};
}

std::string marginLevelText(const MarginLevel& level) { return decimalText(level.value) + (level.money ? "" : "%"); }

std::string lowerCase(std::string_view value) {
    std::string text(value);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

constexpr const char* kWeekdays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

int32_t weekdayValue(std::string_view value, const Where& where) {
    const std::string name = lowerCase(value);
    for (int32_t day = 0; day < 7; ++day) {
        const std::string_view full = kWeekdays[day];
        if (name == full || (name.size() == 3 && full.substr(0, 3) == name)) return day;
    }
    where.fail("expected a day of the week, such as wednesday, not " + quoted(std::string(value)));
}

// One of two words: false for the first, true for the second. A leading
// "in " is skipped, as a terminal writes a swap's type ("in points").
bool eitherWord(std::string_view value, const char* first, const char* second, const Where& where) {
    std::string word = lowerCase(value);
    if (word.rfind("in ", 0) == 0) word = std::string(trimBlanks(std::string_view(word).substr(3)));
    if (word == first) return false;
    if (word == second) return true;
    where.fail(std::string("expected ") + first + " or " + second + ", not " + quoted(std::string(value)));
}

// A file's name, empty for none.
std::string pathValue(std::string_view value, const Where& where) {
    if (findUnprintable(value) != std::string_view::npos) where.fail("expected a file's name of printable characters");
    return std::string(value);
}

// The profit-cover plan, "DISTANCE:STOPLOSS:TAKEPROFIT:PERCENT" a level, into
// the level count and the plan's cells. The trader judges the numbers; the
// replay only makes sure the plan fits the array.
void applyCoverPlan(Settings& settings, std::string_view value, const Where& where) {
    const std::vector<std::string_view> levels = splitBlanks(value);
    if (levels.size() > TL_COVER_LEVELS) where.fail("more than " + std::to_string(TL_COVER_LEVELS) + " levels");
    std::array<double, TL_COVER_LEVELS * TL_COVER_LEVEL> cells{};
    for (std::size_t level = 0; level < levels.size(); ++level) {
        // Levels are counted from 0, as the trader's refusals count them.
        const Where levelWhere{where.file, where.line, where.key + " level " + std::to_string(level)};
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = levels[level].find(':', start);
            parts.push_back(levels[level].substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        if (parts.size() != TL_COVER_LEVEL) {
            levelWhere.fail("expected DISTANCE:STOPLOSS:TAKEPROFIT:PERCENT, found " + quoted(std::string(levels[level])));
        }
        for (std::size_t field = 0; field < parts.size(); ++field) {
            cells[level * TL_COVER_LEVEL + field] = anyDecimal(parts[field], levelWhere);
        }
    }
    settings.trader[TL_TS_COVER_LEVELS] = static_cast<double>(levels.size());
    std::copy(cells.begin(), cells.end(), settings.trader.begin() + TL_TS_COVER);
}

std::string coverPlanText(const Settings& settings) {
    std::string text;
    const int32_t levels = settings.wholeCell(TL_TS_COVER_LEVELS);
    for (int32_t level = 0; level < levels && level < TL_COVER_LEVELS; ++level) {
        if (!text.empty()) text += ' ';
        for (int32_t field = 0; field < TL_COVER_LEVEL; ++field) {
            if (field > 0) text += ':';
            text += decimalText(settings.cell(TL_TS_COVER + TL_COVER_LEVEL * level + field));
        }
    }
    return text;
}

struct Key {
    const char* name;
    std::function<void(Settings&, std::string_view, const Where&)> apply;
    std::function<std::string(const Settings&)> show;
    // The trader cells the key sets, by their names in the header, which the
    // trader's refusals use.
    std::vector<std::string> cells;
};

// A trader key: one cell, any number.
#define TL_REPLAY_TRADER_KEY(name, ts)                                                                            \
    Key {                                                                                                         \
        name, [](Settings& s, std::string_view v, const Where& w) { s.trader[ts] = anyDecimal(v, w); },           \
            [](const Settings& s) { return decimalText(s.cell(ts)); }, { #ts }                                    \
    }

const std::vector<Key>& keys() {
    static const std::vector<Key> kKeys = {
        {"symbol", [](Settings& s, std::string_view v, const Where& w) { s.symbol = nameValue(v, w); },
         [](const Settings& s) { return s.symbol; },
         {}},
        {"timeframe",
         [](Settings& s, std::string_view v, const Where& w) {
             std::string names;
             for (const Timeframe& timeframe : timeframes()) {
                 if (v == timeframe.name) {
                     s.timeframe = timeframe.name;
                     return;
                 }
                 names += (names.empty() ? "" : ", ") + std::string(timeframe.name);
             }
             w.fail("expected one of " + names + ", not " + quoted(std::string(v)));
         },
         [](const Settings& s) { return s.timeframe; },
         {}},
        {"line_prices",
         [](Settings& s, std::string_view v, const Where& w) {
             if (v == "bars") s.linePrices = LinePricing::bars;
             else if (v == "time") s.linePrices = LinePricing::time;
             else w.fail("expected bars or time, not " + quoted(std::string(v)));
         },
         [](const Settings& s) { return std::string(s.linePrices == LinePricing::time ? "time" : "bars"); },
         {}},
        {"point", [](Settings& s, std::string_view v, const Where& w) { s.point = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.point); },
         {}},
        {"digits", [](Settings& s, std::string_view v, const Where& w) { s.digits = wholeInRange(v, 0, kMostDigits, w); },
         [](const Settings& s) { return std::to_string(s.digits); },
         {}},
        {"spread", [](Settings& s, std::string_view v, const Where& w) { s.spread = wholeInRange(v, 0, 100000, w); },
         [](const Settings& s) { return std::to_string(s.spread); },
         {}},
        {"min_spread",
         [](Settings& s, std::string_view v, const Where& w) { s.minSpread = wholeInRange(v, 0, 100000, w); },
         [](const Settings& s) { return std::to_string(s.minSpread); },
         {}},
        {"stop_level",
         [](Settings& s, std::string_view v, const Where& w) { s.stopLevel = wholeInRange(v, 0, 100000, w); },
         [](const Settings& s) { return std::to_string(s.stopLevel); },
         {}},
        {"min_lot", [](Settings& s, std::string_view v, const Where& w) { s.minLot = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.minLot); },
         {}},
        {"max_lot", [](Settings& s, std::string_view v, const Where& w) { s.maxLot = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.maxLot); },
         {}},
        {"lot_step", [](Settings& s, std::string_view v, const Where& w) { s.lotStep = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.lotStep); },
         {}},
        {"deposit", [](Settings& s, std::string_view v, const Where& w) { s.deposit = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.deposit); },
         {}},
        {"currency", [](Settings& s, std::string_view v, const Where& w) { s.currency = nameValue(v, w); },
         [](const Settings& s) { return s.currency; },
         {}},
        {"contract_size",
         [](Settings& s, std::string_view v, const Where& w) { s.contractSize = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.contractSize); },
         {}},
        {"tick_value", [](Settings& s, std::string_view v, const Where& w) { s.tickValue = nonNegativeDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.tickValue); },
         {}},
        {"tick_size", [](Settings& s, std::string_view v, const Where& w) { s.tickSize = nonNegativeDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.tickSize); },
         {}},
        {"profit_currency",
         [](Settings& s, std::string_view v, const Where& w) { s.profitCurrency = currencyValue(v, w); },
         [](const Settings& s) { return s.profitCurrency; },
         {}},
        {"margin_currency",
         [](Settings& s, std::string_view v, const Where& w) { s.marginCurrency = currencyValue(v, w); },
         [](const Settings& s) { return s.marginCurrency; },
         {}},
        {"symbol_file",
         [](Settings& s, std::string_view v, const Where& w) {
             s.symbolFile = pathValue(v, w);
             try {
                 s.symbolRows = s.symbolFile.empty() ? std::vector<SymbolRow>{} : readSymbolFile(s.symbolFile);
             } catch (const InputError& error) {
                 // A file that cannot be read is named where it was set; a row
                 // that does not read names its own line.
                 if (error.line() > 0) throw;
                 w.fail(error.what());
             }
         },
         [](const Settings& s) { return s.symbolFile; },
         {}},
        {"conversion", [](Settings& s, std::string_view v, const Where& w) { s.conversionFile = pathValue(v, w); },
         [](const Settings& s) { return s.conversionFile; },
         {}},
        {"conversion_rate",
         [](Settings& s, std::string_view v, const Where& w) { s.conversionRate = nonNegativeDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.conversionRate); },
         {}},
        {"commission", [](Settings& s, std::string_view v, const Where& w) { s.commission = nonNegativeDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.commission); },
         {}},
        {"commission_mode",
         [](Settings& s, std::string_view v, const Where& w) { s.commissionPerSide = eitherWord(v, "round_turn", "per_side", w); },
         [](const Settings& s) { return std::string(s.commissionPerSide ? "per_side" : "round_turn"); },
         {}},
        {"leverage", [](Settings& s, std::string_view v, const Where& w) { s.leverage = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.leverage); },
         {}},
        {"margin_per_lot",
         [](Settings& s, std::string_view v, const Where& w) { s.marginPerLot = nonNegativeDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.marginPerLot); },
         {}},
        {"margin_call", [](Settings& s, std::string_view v, const Where& w) { s.marginCall = marginLevelValue(v, w); },
         [](const Settings& s) { return marginLevelText(s.marginCall); },
         {}},
        {"stop_out", [](Settings& s, std::string_view v, const Where& w) { s.stopOut = marginLevelValue(v, w); },
         [](const Settings& s) { return marginLevelText(s.stopOut); },
         {}},
        {"swap_long", [](Settings& s, std::string_view v, const Where& w) { s.swapLong = anyDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.swapLong); },
         {}},
        {"swap_short", [](Settings& s, std::string_view v, const Where& w) { s.swapShort = anyDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.swapShort); },
         {}},
        {"swap_mode",
         [](Settings& s, std::string_view v, const Where& w) { s.swapInMoney = eitherWord(v, "points", "money", w); },
         [](const Settings& s) { return std::string(s.swapInMoney ? "money" : "points"); },
         {}},
        {"swap_triple_day",
         [](Settings& s, std::string_view v, const Where& w) { s.swapTripleDay = weekdayValue(v, w); },
         [](const Settings& s) { return std::string(kWeekdays[s.swapTripleDay]); },
         {}},
        TL_REPLAY_TRADER_KEY("lots", TL_TS_LOTS),
        TL_REPLAY_TRADER_KEY("max_lots", TL_TS_MAX_LOTS),
        TL_REPLAY_TRADER_KEY("factor", TL_TS_FACTOR),
        TL_REPLAY_TRADER_KEY("break_window", TL_TS_BREAK_BARS),
        TL_REPLAY_TRADER_KEY("pullback_window", TL_TS_PULLBACK_BARS),
        TL_REPLAY_TRADER_KEY("reversal_window", TL_TS_REVERSAL_BARS),
        TL_REPLAY_TRADER_KEY("search_end", TL_TS_SEARCH_END),
        TL_REPLAY_TRADER_KEY("stop_loss", TL_TS_DEFAULT_SL),
        TL_REPLAY_TRADER_KEY("take_profit", TL_TS_DEFAULT_TP),
        TL_REPLAY_TRADER_KEY("partial_base", TL_TS_PARTIAL_BASE),
        TL_REPLAY_TRADER_KEY("profit_sl_from", TL_TS_PROFIT_SL_FROM),
        TL_REPLAY_TRADER_KEY("max_orders", TL_TS_MAX_ORDERS),
        TL_REPLAY_TRADER_KEY("trade_reversal", TL_TS_TRADE_REVERSAL),
        TL_REPLAY_TRADER_KEY("trade_add", TL_TS_TRADE_ADD),
        TL_REPLAY_TRADER_KEY("close_sl", TL_TS_CLOSE_SL),
        TL_REPLAY_TRADER_KEY("magic", TL_TS_MAGIC),
        {"cover", applyCoverPlan, coverPlanText, {"TL_TS_COVER_LEVELS", "TL_TS_COVER"}},
    };
    return kKeys;
}

#undef TL_REPLAY_TRADER_KEY

// The keys whose cells a trader refusal names, in the order it names them.
std::vector<const Key*> keysNamedIn(const std::string& refusal) {
    std::vector<const Key*> named;
    for (std::size_t at = refusal.find("TL_TS_"); at != std::string::npos; at = refusal.find("TL_TS_", at + 1)) {
        std::size_t end = at;
        while (end < refusal.size() && (std::isupper(static_cast<unsigned char>(refusal[end])) || refusal[end] == '_')) {
            ++end;
        }
        const std::string cell = refusal.substr(at, end - at);
        for (const Key& key : keys()) {
            for (const std::string& name : key.cells) {
                if (name == cell) named.push_back(&key);
            }
        }
        at = end - 1;
    }
    return named;
}

}  // namespace

Settings defaultSettings(const LibraryApi& api) {
    Settings settings;
    if (api.trSettingsDefaults(settings.trader.data(), TL_TS_DOUBLES) != TL_TS_DOUBLES) {
        throw std::runtime_error("the library wrote no trader settings");
    }
    return settings;
}

std::vector<std::string> settingKeys() {
    std::vector<std::string> names;
    for (const Key& key : keys()) names.emplace_back(key.name);
    return names;
}

void applySetting(Settings& settings, std::string_view key, std::string_view value, const std::string& file, int line) {
    for (const Key& known : keys()) {
        if (key == known.name) {
            known.apply(settings, value, Where{file, line, std::string(key)});
            settings.sources[known.name] = SettingSource{file, line};
            return;
        }
    }
    std::string list;
    for (const Key& known : keys()) list += (list.empty() ? "" : ", ") + std::string(known.name);
    throw InputError(file, line, "", "unknown setting " + quoted(std::string(key)) + " (settings: " + list + ")");
}

void applySettingsText(Settings& settings, std::string_view text, const std::string& fileName) {
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            throw InputError(fileName, line.number, "", "expected key = value, found " + quoted(std::string(content)));
        }
        applySetting(settings, trimBlanks(content.substr(0, equals)), trimBlanks(content.substr(equals + 1)), fileName,
                     line.number);
    }
}

void checkSettings(const Settings& settings, const std::string& source) {
    if (settings.minLot > settings.maxLot) {
        throw InputError(source, 0, "min_lot", "the minimum lot " + shownValue(settings.minLot) +
                                                   " lies above the maximum lot " + shownValue(settings.maxLot));
    }
    // The trader would leave every entry unopened, saying so on every bar.
    if (settings.cell(TL_TS_LOTS) < settings.minLot) {
        throw InputError(source, 0, "lots", "the lots " + shownValue(settings.cell(TL_TS_LOTS)) +
                                                " of an order lie below the minimum lot " + shownValue(settings.minLot));
    }
}

void checkTraderSettings(const LibraryApi& api, const Settings& settings, const std::string& source) {
    std::vector<int32_t> text(kRefusalInts, 0);
    if (api.trCheckSettings(settings.trader.data(), text.data(), kRefusalInts) == 1) return;
    std::string refusal = api.intBufferToString(text.data());
    while (!refusal.empty() && refusal.back() == '\n') refusal.pop_back();
    // The refusal is named after the key that was set, where a set key and a
    // default one are refused together.
    const std::vector<const Key*> named = keysNamedIn(refusal);
    const Key* key = named.empty() ? nullptr : named.front();
    for (const Key* candidate : named) {
        if (settings.sources.count(candidate->name) > 0) {
            key = candidate;
            break;
        }
    }
    SettingSource where{source, 0};
    if (key != nullptr && settings.sources.count(key->name) > 0) where = settings.sources.at(key->name);
    throw InputError(where.file, where.line, key == nullptr ? "" : key->name, refusal);
}

std::vector<std::pair<std::string, std::string>> settingValues(const Settings& settings) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const Key& key : keys()) values.emplace_back(key.name, key.show(settings));
    return values;
}

std::string describeSettings(const Settings& settings) {
    std::string text;
    for (const auto& [key, value] : settingValues(settings)) text += key + " = " + value + "\n";
    return text;
}

}  // namespace replay
