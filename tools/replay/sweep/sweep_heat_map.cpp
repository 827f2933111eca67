#include "replay/sweep/sweep_heat_map.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"

namespace replay {

namespace {

constexpr int kCellWidth = 64;
constexpr int kCellHeight = 26;
constexpr int kLeft = 110;  // the second setting's values
constexpr int kTop = 48;    // the first setting's name and values

struct Cell {
    const std::vector<std::string>* best = nullptr;  // the best row that ran
    int passes = 0;
    int failed = 0;
};

double mix(double from, double to, double share) { return from + (to - from) * share; }

}  // namespace

std::string heatColour(double share) {
    // Red, yellow and green, the two halves mixed evenly.
    static constexpr double kStops[3][3] = {{215, 48, 39}, {254, 224, 139}, {26, 152, 80}};
    share = std::fmin(1.0, std::fmax(0.0, share));
    const int half = share < 0.5 ? 0 : 1;
    const double within = share < 0.5 ? share * 2.0 : share * 2.0 - 1.0;
    std::string colour = "#";
    for (int channel = 0; channel < 3; ++channel) {
        appendFormat(colour, "%02x",
                     static_cast<int>(std::lround(mix(kStops[half][channel], kStops[half + 1][channel], within))));
    }
    return colour;
}

std::string heatMapSvg(const SweepDescription& description, const SweepTable& table) {
    if (description.axes.size() < 2) return "";
    const SweepDescription::Axis& across = description.axes[0];
    const SweepDescription::Axis& down = description.axes[1];
    const std::size_t acrossColumn = table.column(across.key), downColumn = table.column(down.key);
    const std::size_t figureColumn = table.column(description.order.key);
    std::map<std::string, std::size_t> acrossIndex, downIndex;
    for (std::size_t i = 0; i < across.values.size(); ++i) acrossIndex.emplace(across.values[i], i);
    for (std::size_t i = 0; i < down.values.size(); ++i) downIndex.emplace(down.values[i], i);

    // The rows are ranked, so the first that ran in a cell is its best.
    std::vector<Cell> cells(across.values.size() * down.values.size());
    std::optional<double> worst, best;
    for (const auto& row : table.rows) {
        const auto x = acrossIndex.find(row[acrossColumn]), y = downIndex.find(row[downColumn]);
        if (x == acrossIndex.end() || y == downIndex.end()) continue;
        Cell& cell = cells[y->second * across.values.size() + x->second];
        ++cell.passes;
        if (failedRow(table, row)) {
            ++cell.failed;
            continue;
        }
        if (cell.best == nullptr) cell.best = &row;
        const double value = std::strtod(row[figureColumn].c_str(), nullptr);
        // The colours span the finite figures; an infinite one (a profit factor
        // without a loss) takes the colour of its end.
        if (!std::isfinite(value)) continue;
        const bool better = description.order.descending;
        if (!best || (better ? value > *best : value < *best)) best = value;
        if (!worst || (better ? value < *worst : value > *worst)) worst = value;
    }

    const int width = kLeft + kCellWidth * static_cast<int>(across.values.size()) + 10;
    const int height = kTop + kCellHeight * static_cast<int>(down.values.size()) + 10;
    std::string svg;
    appendFormat(svg,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"heat-map\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"11\">\n",
                 width, height, width, height);
    appendFormat(svg, "<text x=\"%d\" y=\"14\" text-anchor=\"middle\" font-weight=\"bold\">%s</text>\n",
                 kLeft + kCellWidth * static_cast<int>(across.values.size()) / 2, xmlEscaped(across.key).c_str());
    appendFormat(svg, "<text x=\"4\" y=\"%d\" font-weight=\"bold\">%s</text>\n", kTop - 6, xmlEscaped(down.key).c_str());
    for (std::size_t x = 0; x < across.values.size(); ++x) {
        appendFormat(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s</text>\n",
                     kLeft + kCellWidth * static_cast<int>(x) + kCellWidth / 2, kTop - 8,
                     xmlEscaped(across.values[x]).c_str());
    }
    for (std::size_t y = 0; y < down.values.size(); ++y) {
        appendFormat(svg, "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%s</text>\n", kLeft - 8,
                     kTop + kCellHeight * static_cast<int>(y) + kCellHeight / 2 + 4, xmlEscaped(down.values[y]).c_str());
    }
    const std::size_t passColumn = table.column("pass");
    for (std::size_t y = 0; y < down.values.size(); ++y) {
        for (std::size_t x = 0; x < across.values.size(); ++x) {
            const Cell& cell = cells[y * across.values.size() + x];
            if (cell.passes == 0) continue;
            const int left = kLeft + kCellWidth * static_cast<int>(x), top = kTop + kCellHeight * static_cast<int>(y);
            std::string title = across.key + " = " + across.values[x] + ", " + down.key + " = " + down.values[y] + "\n";
            std::string fill = "#bdbdbd", label = "failed";
            if (cell.best != nullptr) {
                const std::string& figure = (*cell.best)[figureColumn];
                const double value = std::strtod(figure.c_str(), nullptr);
                if (std::isfinite(value)) {
                    const double span = *best - *worst;
                    fill = heatColour(span == 0.0 ? 1.0 : (value - *worst) / span);
                } else {
                    fill = heatColour((value > 0) == description.order.descending ? 1.0 : 0.0);
                }
                label = figure;
                title += description.order.key + ": " + figure + " (pass " + (*cell.best)[passColumn] + ")";
                if (cell.passes > 1) appendFormat(title, ", the best of %d passes", cell.passes);
            }
            if (cell.failed > 0) appendFormat(title, "\n%d of %d failed", cell.failed, cell.passes);
            appendFormat(svg,
                         "<g class=\"cell\"><title>%s</title><rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" "
                         "fill=\"%s\" stroke=\"#fff\"/><text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s</text></g>\n",
                         xmlEscaped(title).c_str(), left, top, kCellWidth, kCellHeight, fill.c_str(),
                         left + kCellWidth / 2, top + kCellHeight / 2 + 4, xmlEscaped(label).c_str());
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace replay
