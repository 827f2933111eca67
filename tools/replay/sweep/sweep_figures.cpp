#include "replay/sweep/sweep_figures.h"

namespace replay {

namespace {

// The figures of an empty replay of one bar, for their keys and kinds.
const std::vector<SummaryFigure>& emptyFigures() {
    static const std::vector<SummaryFigure> figures = [] {
        const std::vector<Bar> bars(1);
        return summaryFigures(Summary{}, Statistics{}, Settings{}, bars, 0);
    }();
    return figures;
}

}  // namespace

const std::vector<std::string>& summaryKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (const SummaryFigure& figure : emptyFigures()) names.push_back(figure.key);
        return names;
    }();
    return keys;
}

bool isNumericFigure(const std::string& key) {
    for (const SummaryFigure& figure : emptyFigures()) {
        if (figure.key == key) return figure.numeric;
    }
    return false;
}

std::vector<std::string> figureValues(const std::vector<SummaryFigure>& figures) {
    std::vector<std::string> values;
    values.reserve(figures.size());
    for (const SummaryFigure& figure : figures) values.push_back(figure.value);
    return values;
}

}  // namespace replay
