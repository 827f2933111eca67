#include "replay/inputs/symbol_inference.h"

#include <filesystem>

#include "frame/letter_case.h"
#include "replay/inputs/symbol_contract.h"

namespace replay {

namespace {

bool isSymbolStart(char c) { return tradelib::isLetter(c) || c == '#'; }

bool isSymbolCharacter(char c) {
    return tradelib::isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '#';
}

bool wasSet(const Settings& settings, const char* key) { return settings.sources.count(key) > 0; }

std::string whereSet(const SettingSource& source) {
    if (source.line == 0) return "set by " + source.file;
    return "set at " + source.file + ":" + std::to_string(source.line);
}

// "5 decimals", or "more than 8 decimals", for a price of the history.
std::string decimalsText(const HistoryFile& history, const PriceAt& price) {
    const auto decimals = &price - history.firstWithDecimals.data();
    if (decimals > kMostDigits) return "more than " + std::to_string(kMostDigits) + " decimals";
    return std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimals");
}

}  // namespace

std::optional<HistoryName> historyName(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    constexpr std::size_t kExtension = 4;
    if (file.size() <= kExtension || !tradelib::equalIgnoringCase(file.substr(file.size() - kExtension), ".csv")) {
        return std::nullopt;
    }
    const std::string stem = file.substr(0, file.size() - kExtension);
    std::optional<HistoryName> longest;
    std::size_t longestMinutes = 0;
    for (const Timeframe& timeframe : timeframes()) {
        const std::string minutes = std::to_string(timeframe.minutes);
        if (stem.size() <= minutes.size() || stem.compare(stem.size() - minutes.size(), minutes.size(), minutes) != 0 ||
            minutes.size() <= longestMinutes) {
            continue;
        }
        const std::string symbol = stem.substr(0, stem.size() - minutes.size());
        bool symbolReads = isSymbolStart(symbol.front());
        for (const char c : symbol) symbolReads = symbolReads && isSymbolCharacter(c);
        if (!symbolReads) continue;
        longest = HistoryName{symbol, timeframe.name};
        longestMinutes = minutes.size();
    }
    return longest;
}

Warnings applyHistory(Settings& settings, const HistoryFile& history, const std::string& path) {
    Warnings warnings = applySymbolRows(settings);
    const std::optional<HistoryName> name = historyName(path);
    if (history.header) {
        // The terminal's history file says what it holds.
        const HistoryHeader& header = *history.header;
        if (!wasSet(settings, "symbol")) settings.symbol = header.symbol;
        if (!wasSet(settings, "timeframe")) {
            for (const Timeframe& timeframe : timeframes()) {
                if (timeframe.minutes == header.periodMinutes) settings.timeframe = timeframe.name;
            }
        }
        if (!wasSet(settings, "digits")) settings.digits = header.digits;
    } else if (name) {
        if (!wasSet(settings, "symbol")) settings.symbol = name->symbol;
        if (!wasSet(settings, "timeframe")) settings.timeframe = name->timeframe;
    } else if (!wasSet(settings, "symbol")) {
        warnings.push_back(inputWarning(path, 0, "",
                                        "the name is not the terminal's SYMBOL and minutes, such as EURUSD60.csv: the "
                                        "replay takes the default symbol " +
                                            settings.symbol + " (set symbol and timeframe to name them)"));
    }

    // A terminal's history file holds numbers, not texts: its header's
    // digits are its prices'.
    if (!history.header && wasSet(settings, "digits")) {
        if (const PriceAt* beyond = history.firstBeyond(settings.digits)) {
            throw InputError(path, beyond->line, beyond->field,
                             "the price " + quoted(beyond->text) + " has " + decimalsText(history, *beyond) +
                                 ", more than the " + std::to_string(settings.digits) + " digits " +
                                 whereSet(settings.sources.at("digits")));
        }
    } else if (!history.header) {
        const int decimals = history.mostDecimals();
        if (decimals > kMostDigits) {
            const PriceAt& at = history.firstWithDecimals[kMostDigits + 1];
            throw InputError(path, at.line, at.field,
                             "the price " + quoted(at.text) + " has " + decimalsText(history, at) +
                                 ", and a symbol's digits go up to " + std::to_string(kMostDigits));
        }
        settings.digits = decimals;
    }
    if (!wasSet(settings, "point")) {
        // 10 to the power of the digits is a whole number a double holds
        // exactly, so the point is the nearest double to its inverse (the
        // same as the written 0.00001).
        double scale = 1.0;
        for (int32_t digit = 0; digit < settings.digits; ++digit) scale *= 10.0;
        settings.point = 1.0 / scale;
    }
    for (std::string& warning : applySymbolContract(settings, history.bars, path)) warnings.push_back(std::move(warning));
    return warnings;
}

}  // namespace replay
