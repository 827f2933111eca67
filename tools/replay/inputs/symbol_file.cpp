#include "replay/inputs/symbol_file.h"

#include <cctype>
#include <utility>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"

namespace replay {

namespace {

// The settings a symbol file may fill, under their keys and the terminal's labels.
constexpr std::pair<const char*, const char*> kKeys[] = {
    {"digits", "digits"},
    {"point", "point"},
    {"spread", "spread"},
    {"stop_level", "stop_level"},
    {"stops_level", "stop_level"},
    {"min_lot", "min_lot"},
    {"minimal_volume", "min_lot"},
    {"max_lot", "max_lot"},
    {"maximal_volume", "max_lot"},
    {"lot_step", "lot_step"},
    {"volume_step", "lot_step"},
    {"contract_size", "contract_size"},
    {"tick_size", "tick_size"},
    {"tick_value", "tick_value"},
    {"profit_currency", "profit_currency"},
    {"margin_currency", "margin_currency"},
    {"margin_per_lot", "margin_per_lot"},
    {"swap_long", "swap_long"},
    {"swap_short", "swap_short"},
    {"swap_mode", "swap_mode"},
    {"swap_type", "swap_mode"},
    {"swap_triple_day", "swap_triple_day"},
    {"3_days_swap", "swap_triple_day"},
};

std::string normalKey(std::string_view label) {
    std::string key;
    for (const char c : label) {
        const bool gap = c == ' ' || c == '-' || c == '_' || c == '\t';
        if (gap) {
            if (!key.empty() && key.back() != '_') key += '_';
        } else {
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!key.empty() && key.back() == '_') key.pop_back();
    return key;
}

}  // namespace

std::vector<SymbolRow> parseSymbolFile(std::string_view text, const std::string& fileName) {
    std::vector<SymbolRow> rows;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            throw InputError(fileName, line.number, "", "expected key = value, found " + quoted(std::string(content)));
        }
        const std::string_view label = trimBlanks(content.substr(0, equals));
        const std::string key = normalKey(label);
        SymbolRow row{"", std::string(label), line.number};
        for (const auto& [name, setting] : kKeys) {
            if (key == name) row = SymbolRow{setting, std::string(trimBlanks(content.substr(equals + 1))), line.number};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<SymbolRow> readSymbolFile(const std::string& path) { return parseSymbolFile(readWholeFile(path), path); }

}  // namespace replay
