#include "replay/sweep_figures.h"

#include <stdexcept>

#include "replay/trade_summary.h"

namespace replay {

namespace {

struct JsonFigure {
    std::string key;
    std::string value;
    bool text = false;
};

// summary.json holds one "key": value pair a line; a string escapes only
// its quotes and backslashes.
std::vector<JsonFigure> jsonFigures(const std::string& json) {
    std::vector<JsonFigure> figures;
    std::size_t at = 0;
    while ((at = json.find("\n  \"", at)) != std::string::npos) {
        const std::size_t keyStart = at + 4;
        const std::size_t keyEnd = json.find('"', keyStart);
        std::size_t valueStart = keyEnd + 3;  // past `": `
        JsonFigure figure{json.substr(keyStart, keyEnd - keyStart), "", false};
        if (json[valueStart] == '"') {
            figure.text = true;
            for (std::size_t i = valueStart + 1; i < json.size() && json[i] != '"'; ++i) {
                if (json[i] == '\\') ++i;
                figure.value += json[i];
            }
        } else {
            const std::size_t valueEnd = json.find_first_of(",\n", valueStart);
            figure.value = json.substr(valueStart, valueEnd - valueStart);
        }
        figures.push_back(std::move(figure));
        at = valueStart;
    }
    return figures;
}

// The figures of an empty replay of one bar, for their keys and kinds.
const std::vector<JsonFigure>& emptyFigures() {
    static const std::vector<JsonFigure> figures = [] {
        const std::vector<Bar> bars(1);
        return jsonFigures(summaryJson(Summary{}, Statistics{}, Settings{}, bars, 0));
    }();
    return figures;
}

}  // namespace

const std::vector<std::string>& summaryKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const JsonFigure& figure : emptyFigures()) names.push_back(figure.key);
        return names;
    }();
    return keys;
}

bool isNumericFigure(const std::string& key) {
    for (const JsonFigure& figure : emptyFigures()) {
        if (figure.key == key) return !figure.text;
    }
    return false;
}

std::vector<std::string> summaryFigures(const std::string& json) {
    const std::vector<JsonFigure> figures = jsonFigures(json);
    const std::vector<std::string>& keys = summaryKeys();
    if (figures.size() != keys.size()) throw std::logic_error("summary.json holds other figures than its keys");
    std::vector<std::string> values;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].key != keys[i]) throw std::logic_error("summary.json holds its figures in another order");
        values.push_back(figures[i].value);
    }
    return values;
}

}  // namespace replay
