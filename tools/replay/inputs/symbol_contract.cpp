#include "replay/inputs/symbol_contract.h"

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "replay/base/plain_text.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/symbol_inference.h"

namespace replay {

namespace {

// The currencies of FX pairs, the market's order of precedence first.
constexpr std::array<const char*, 8> kMajors = {"EUR", "GBP", "AUD", "NZD", "USD", "CAD", "CHF", "JPY"};
constexpr std::array<const char*, 16> kOthers = {"SEK", "NOK", "DKK", "PLN", "HUF", "CZK", "TRY", "ZAR",
                                                 "MXN", "SGD", "HKD", "CNH", "RUB", "ILS", "THB", "CNY"};

bool isCurrency(const std::string& code) {
    for (const char* major : kMajors) {
        if (code == major) return true;
    }
    for (const char* other : kOthers) {
        if (code == other) return true;
    }
    return false;
}

int precedence(const std::string& code) {
    for (std::size_t at = 0; at < kMajors.size(); ++at) {
        if (code == kMajors[at]) return static_cast<int>(at);
    }
    return static_cast<int>(kMajors.size());
}

struct NamedContract {
    const char* root;
    SymbolClass kind;
    double contractSize;
    const char* profitCurrency;
};

// Longer roots first where one begins another (US2000 before US30 is not
// needed: a root must be followed by a suffix that is not a capital or digit).
constexpr NamedContract kNamed[] = {
    {"US30", SymbolClass::kIndex, 1.0, "USD"},       {"DJ30", SymbolClass::kIndex, 1.0, "USD"},
    {"WS30", SymbolClass::kIndex, 1.0, "USD"},       {"US500", SymbolClass::kIndex, 1.0, "USD"},
    {"SPX500", SymbolClass::kIndex, 1.0, "USD"},     {"SP500", SymbolClass::kIndex, 1.0, "USD"},
    {"NAS100", SymbolClass::kIndex, 1.0, "USD"},     {"USTEC", SymbolClass::kIndex, 1.0, "USD"},
    {"US100", SymbolClass::kIndex, 1.0, "USD"},      {"US2000", SymbolClass::kIndex, 1.0, "USD"},
    {"GER40", SymbolClass::kIndex, 1.0, "EUR"},      {"DE40", SymbolClass::kIndex, 1.0, "EUR"},
    {"GER30", SymbolClass::kIndex, 1.0, "EUR"},      {"DE30", SymbolClass::kIndex, 1.0, "EUR"},
    {"DAX40", SymbolClass::kIndex, 1.0, "EUR"},      {"FRA40", SymbolClass::kIndex, 1.0, "EUR"},
    {"EU50", SymbolClass::kIndex, 1.0, "EUR"},       {"STOXX50", SymbolClass::kIndex, 1.0, "EUR"},
    {"ESP35", SymbolClass::kIndex, 1.0, "EUR"},      {"IT40", SymbolClass::kIndex, 1.0, "EUR"},
    {"UK100", SymbolClass::kIndex, 1.0, "GBP"},      {"FTSE100", SymbolClass::kIndex, 1.0, "GBP"},
    {"JP225", SymbolClass::kIndex, 1.0, "JPY"},      {"JPN225", SymbolClass::kIndex, 1.0, "JPY"},
    {"AUS200", SymbolClass::kIndex, 1.0, "AUD"},     {"HK50", SymbolClass::kIndex, 1.0, "HKD"},
    {"SWI20", SymbolClass::kIndex, 1.0, "CHF"},      {"GOLD", SymbolClass::kMetal, 100.0, "USD"},
    {"SILVER", SymbolClass::kMetal, 5000.0, "USD"},  {"XTIUSD", SymbolClass::kCommodity, 1000.0, "USD"},
    {"XBRUSD", SymbolClass::kCommodity, 1000.0, "USD"}, {"WTI", SymbolClass::kCommodity, 1000.0, "USD"},
    {"BRENT", SymbolClass::kCommodity, 1000.0, "USD"},  {"USOIL", SymbolClass::kCommodity, 1000.0, "USD"},
    {"UKOIL", SymbolClass::kCommodity, 1000.0, "USD"},  {"XNGUSD", SymbolClass::kCommodity, 10000.0, "USD"},
};

// What follows a name's root is a broker's suffix: nothing, or a text that
// begins with neither a capital nor a digit (EURUSDm, US30.cash, GER40_).
bool suffixAfter(const std::string& name, std::size_t root) {
    if (name.size() == root) return true;
    const unsigned char next = static_cast<unsigned char>(name[root]);
    return !std::isupper(next) && !std::isdigit(next);
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool wasSet(const Settings& settings, const char* key) { return settings.sources.count(key) > 0; }

// A conversion history read once a process: a sweep's passes complete
// their settings one by one, on several threads.
std::shared_ptr<const std::vector<Bar>> conversionHistory(const std::string& path) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const std::vector<Bar>>> read;
    const std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<const std::vector<Bar>>& bars = read[path];
    if (!bars) bars = std::make_shared<const std::vector<Bar>>(readHistory(path));
    return bars;
}

}  // namespace

std::optional<SymbolContract> symbolContract(const std::string& symbol) {
    const std::string name = !symbol.empty() && symbol.front() == '#' ? symbol.substr(1) : symbol;
    for (const NamedContract& named : kNamed) {
        const std::string root = named.root;
        if (name.compare(0, root.size(), root) == 0 && suffixAfter(name, root.size())) {
            // A commodity's margin is in its profit currency, a metal's in its ounces.
            const std::string margin = named.kind == SymbolClass::kMetal ? root : named.profitCurrency;
            return SymbolContract{named.kind, named.contractSize, named.profitCurrency, margin};
        }
    }
    if (name.size() < 6 || !suffixAfter(name, 6)) return std::nullopt;
    const std::string base = upperCase(name.substr(0, 3)), quote = upperCase(name.substr(3, 3));
    if (name.substr(0, 6) != base + quote || !isCurrency(quote)) return std::nullopt;
    if (base == "XAU" || base == "XPT" || base == "XPD") return SymbolContract{SymbolClass::kMetal, 100.0, quote, base};
    if (base == "XAG") return SymbolContract{SymbolClass::kMetal, 5000.0, quote, base};
    if (!isCurrency(base) || base == quote) return std::nullopt;
    return SymbolContract{SymbolClass::kForex, 100000.0, quote, base};
}

const char* symbolClassName(SymbolClass kind) {
    switch (kind) {
        case SymbolClass::kForex: return "an FX pair";
        case SymbolClass::kMetal: return "a metal";
        case SymbolClass::kIndex: return "an index";
        case SymbolClass::kCommodity: return "a commodity";
    }
    return "a symbol";
}

std::string marketPair(const std::string& one, const std::string& other) {
    return precedence(one) <= precedence(other) ? one + other : other + one;
}

Warnings applySymbolRows(Settings& settings) {
    Warnings warnings;
    std::string unused;
    for (const SymbolRow& row : settings.symbolRows) {
        if (row.key.empty()) {
            unused += (unused.empty() ? "" : ", ") + quoted(row.value) + " (line " + std::to_string(row.line) + ")";
        } else if (!wasSet(settings, row.key.c_str())) {
            applySetting(settings, row.key, row.value, settings.symbolFile, row.line);
        }
    }
    if (!unused.empty()) {
        warnings.push_back(inputWarning(settings.symbolFile, 0, "", "properties the replay does not use: " + unused));
    }
    return warnings;
}

Warnings applySymbolContract(Settings& settings, const std::vector<Bar>& history, const std::string& historyPath) {
    Warnings warnings;
    const std::optional<SymbolContract> byName = symbolContract(settings.symbol);
    if (byName) {
        std::string taken;
        if (!wasSet(settings, "contract_size")) {
            settings.contractSize = byName->contractSize;
            taken += "contract size ";
            appendFormat(taken, "%g", byName->contractSize);
        }
        // The currencies stay empty, "from the name", as the settings show them.
        if (!wasSet(settings, "profit_currency")) {
            taken += std::string(taken.empty() ? "" : ", ") + "profit in " + byName->profitCurrency;
        }
        // An FX pair's lot is 100,000 at every broker; a CFD's is the broker's own.
        if (byName->kind != SymbolClass::kForex && !taken.empty() && !wasSet(settings, "tick_value")) {
            warnings.push_back(inputWarning(historyPath, 0, "",
                                            settings.symbol + " is taken for " + symbolClassName(byName->kind) + ": " +
                                                taken + " (the usual contract; give --symbol-file or set "
                                                        "contract_size and profit_currency where the broker's differ)"));
        }
    }
    // A tick value is money in the account currency: nothing to convert.
    if (settings.tickValue > 0.0) return warnings;
    const std::string profit = !settings.profitCurrency.empty() ? settings.profitCurrency
                               : byName                           ? byName->profitCurrency
                                                                : "";
    const std::string& account = settings.currency;
    if (profit.empty() || (!byName && !wasSet(settings, "contract_size"))) {
        throw InputError(historyPath, 0, "",
                         "the replay cannot tell what a point of " + settings.symbol +
                             " is worth from its name: give --symbol-file with the symbol's properties, or set "
                             "contract_size and profit_currency (or tick_value, the money a tick of one lot is worth)");
    }
    if (profit == account) return warnings;
    // The pair's own price converts when the account's currency is its base (USDJPY on USD).
    const std::string name = !settings.symbol.empty() && settings.symbol.front() == '#' ? settings.symbol.substr(1)
                                                                                         : settings.symbol;
    if (upperCase(name.substr(0, std::min<std::size_t>(6, name.size()))) == account + profit) return warnings;
    const std::string pair = marketPair(profit, account);
    if (!settings.conversionFile.empty()) {
        const std::optional<HistoryName> named = historyName(settings.conversionFile);
        const std::string symbol = named ? upperCase(named->symbol.substr(0, std::min<std::size_t>(6, named->symbol.size()))) : "";
        if (symbol != profit + account && symbol != account + profit) {
            throw InputError(settings.conversionFile, 0, "conversion",
                             "the file's name does not name a pair of " + profit + " and " + account +
                                 ": the conversion history of " + settings.symbol + " on a " + account +
                                 " account is named as the terminal exports it, such as " + pair + "60.csv");
        }
        settings.conversionPair = symbol;
        try {
            settings.conversionBars = conversionHistory(settings.conversionFile);
        } catch (const InputError& error) {
            // A file that cannot be read is named where it was set.
            if (error.line() > 0 || settings.sources.count("conversion") == 0) throw;
            const SettingSource& source = settings.sources.at("conversion");
            throw InputError(source.file, source.line, "conversion", error.what());
        }
        const std::vector<Bar>& rates = *settings.conversionBars;
        if (!history.empty() && history.front().time < rates.front().time) {
            warnings.push_back(inputWarning(settings.conversionFile, 0, "conversion",
                                            "it begins at " + formatTime(rates.front().time) + ", after " +
                                                historyPath + " (" + formatTime(history.front().time) +
                                                "): closes before it convert at its first open"));
        }
        if (!history.empty() && history.back().time > rates.back().time) {
            warnings.push_back(inputWarning(settings.conversionFile, 0, "conversion",
                                            "it ends at " + formatTime(rates.back().time) + ", before " +
                                                historyPath + " (" + formatTime(history.back().time) +
                                                "): closes after it convert at its last close"));
        }
        return warnings;
    }
    if (settings.conversionRate > 0.0) {
        settings.conversionPair = pair;
        return warnings;
    }
    throw InputError(historyPath, 0, "",
                     "the profits of " + settings.symbol + " are in " + profit + ", not the account's " + account +
                         ": give --conversion with a " + pair + " history (such as " + pair +
                         "60.csv) or set conversion_rate to a " + pair + " price");
}

}  // namespace replay
