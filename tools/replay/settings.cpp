#include "replay/settings.h"

#include <functional>

#include "replay/input_error.h"
#include "replay/number_text.h"
#include "replay/text_format.h"
#include "replay/text_lines.h"

namespace replay {

namespace {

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

int32_t wholeInRange(std::string_view value, int32_t low, int32_t high, const Where& where) {
    const std::optional<int32_t> number = parseWhole(value);
    if (!number) where.fail("not a whole number: " + quoted(std::string(value)));
    if (*number < low || *number > high) {
        where.fail(std::string("must lie from ") + std::to_string(low) + " to " + std::to_string(high) + ", not " + quoted(std::string(value)));
    }
    return *number;
}

std::vector<CoverLevel> coverPlan(std::string_view value, const Where& where) {
    std::vector<CoverLevel> plan;
    const std::vector<std::string_view> levels = splitBlanks(value);
    if (levels.size() > kMaxCoverLevels) where.fail("more than " + std::to_string(kMaxCoverLevels) + " levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Where levelWhere{where.file, where.line, where.key + " level " + std::to_string(i + 1)};
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = levels[i].find(':', start);
            parts.push_back(levels[i].substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        if (parts.size() != 4) {
            levelWhere.fail("expected DISTANCE:STOPLOSS:TAKEPROFIT:PERCENT, found " + quoted(std::string(levels[i])));
        }
        CoverLevel level{};
        level.distance = wholeInRange(parts[0], 1, 1000000, levelWhere);
        level.stopLoss = wholeInRange(parts[1], 0, 1000000, levelWhere);
        level.takeProfit = wholeInRange(parts[2], 0, 1000000, levelWhere);
        level.closePercent = wholeInRange(parts[3], 0, 100, levelWhere);
        if (!plan.empty() && level.distance <= plan.back().distance) {
            levelWhere.fail("distances must rise from level to level");
        }
        plan.push_back(level);
    }
    return plan;
}

struct Key {
    const char* name;
    std::function<void(Settings&, std::string_view, const Where&)> apply;
    std::function<std::string(const Settings&)> show;
};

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

const std::vector<Key>& keys() {
    static const std::vector<Key> kKeys = {
        {"symbol",
         [](Settings& s, std::string_view v, const Where& w) {
             if (v.empty() || findUnprintable(v) != std::string_view::npos || v.find(' ') != std::string_view::npos) {
                 w.fail("expected a name of printable characters without blanks");
             }
             s.symbol = std::string(v);
         },
         [](const Settings& s) { return s.symbol; }},
        {"point", [](Settings& s, std::string_view v, const Where& w) { s.point = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.point); }},
        {"digits", [](Settings& s, std::string_view v, const Where& w) { s.digits = wholeInRange(v, 0, 8, w); },
         [](const Settings& s) { return std::to_string(s.digits); }},
        {"spread", [](Settings& s, std::string_view v, const Where& w) { s.spread = wholeInRange(v, 0, 100000, w); },
         [](const Settings& s) { return std::to_string(s.spread); }},
        {"stop_level", [](Settings& s, std::string_view v, const Where& w) { s.stopLevel = wholeInRange(v, 0, 100000, w); },
         [](const Settings& s) { return std::to_string(s.stopLevel); }},
        {"min_lot", [](Settings& s, std::string_view v, const Where& w) { s.minLot = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.minLot); }},
        {"max_lot", [](Settings& s, std::string_view v, const Where& w) { s.maxLot = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.maxLot); }},
        {"lot_step", [](Settings& s, std::string_view v, const Where& w) { s.lotStep = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.lotStep); }},
        {"lots", [](Settings& s, std::string_view v, const Where& w) { s.lots = positiveDecimal(v, w); },
         [](const Settings& s) { return decimalText(s.lots); }},
        {"factor", [](Settings& s, std::string_view v, const Where& w) { s.factor = wholeInRange(v, 1, 1000, w); },
         [](const Settings& s) { return std::to_string(s.factor); }},
        {"break_window",
         [](Settings& s, std::string_view v, const Where& w) { s.breakWindow = wholeInRange(v, 0, kMaxWindowBars, w); },
         [](const Settings& s) { return std::to_string(s.breakWindow); }},
        {"pullback_window",
         [](Settings& s, std::string_view v, const Where& w) { s.pullbackWindow = wholeInRange(v, 0, kMaxWindowBars, w); },
         [](const Settings& s) { return std::to_string(s.pullbackWindow); }},
        {"reversal_window",
         [](Settings& s, std::string_view v, const Where& w) {
             s.reversalWindow = wholeInRange(v, 0, kMaxWindowBars - 1, w);
         },
         [](const Settings& s) { return std::to_string(s.reversalWindow); }},
        {"stop_loss", [](Settings& s, std::string_view v, const Where& w) { s.stopLoss = wholeInRange(v, 0, 1000000, w); },
         [](const Settings& s) { return std::to_string(s.stopLoss); }},
        {"take_profit",
         [](Settings& s, std::string_view v, const Where& w) { s.takeProfit = wholeInRange(v, 0, 1000000, w); },
         [](const Settings& s) { return std::to_string(s.takeProfit); }},
        {"max_orders", [](Settings& s, std::string_view v, const Where& w) { s.maxOrders = wholeInRange(v, 1, 100, w); },
         [](const Settings& s) { return std::to_string(s.maxOrders); }},
        {"cover", [](Settings& s, std::string_view v, const Where& w) { s.cover = coverPlan(v, w); },
         [](const Settings& s) {
             std::string text;
             for (const CoverLevel& level : s.cover) {
                 if (!text.empty()) text += ' ';
                 text += std::to_string(level.distance) + ':' + std::to_string(level.stopLoss) + ':' +
                         std::to_string(level.takeProfit) + ':' + std::to_string(level.closePercent);
             }
             return text;
         }},
    };
    return kKeys;
}

}  // namespace

std::vector<std::string> settingKeys() {
    std::vector<std::string> names;
    for (const Key& key : keys()) names.emplace_back(key.name);
    return names;
}

void applySetting(Settings& settings, std::string_view key, std::string_view value, const std::string& file, int line) {
    for (const Key& known : keys()) {
        if (key == known.name) {
            known.apply(settings, value, Where{file, line, std::string(key)});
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
    if (settings.lots < settings.minLot) {
        throw InputError(source, 0, "lots", "the lots " + shownValue(settings.lots) + " of an order lie below the minimum lot " +
                                                shownValue(settings.minLot));
    }
    if (1 + settings.breakWindow + settings.pullbackWindow > kMaxWindowBars) {
        throw InputError(source, 0, "break_window",
                         "break_window + pullback_window must not exceed " + std::to_string(kMaxWindowBars - 1) +
                             " (line prices reach back " + std::to_string(kMaxWindowBars - 1) + " bars)");
    }
}

std::string describeSettings(const Settings& settings) {
    std::string text;
    for (const Key& key : keys()) text += std::string(key.name) + " = " + key.show(settings) + "\n";
    return text;
}

}  // namespace replay
