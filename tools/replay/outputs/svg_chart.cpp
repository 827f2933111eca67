#include "replay/outputs/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <queue>
#include <set>

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/line_prices.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/timeframes.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/results/order_fold.h"
#include "tradelib.h"

namespace replay {

namespace {

constexpr double kLeft = 76.0;
constexpr double kRight = 76.0;
constexpr double kTop = 64.0;
constexpr double kPlotHeight = 760.0;
constexpr double kBottom = 40.0;
// Labels repeat along the chart so that a part scrolled into view is named.
constexpr double kLabelEvery = 1200.0;
// A longer history is drawn in coarser bars, and with more orders only those
// that moved most, so that the file stays a few megabytes.
constexpr double kMostPlotWidth = 16000.0;
constexpr std::size_t kMostOrders = 1000;

const char* reasonColour(const std::string& reason) {
    static const std::map<std::string, const char*> kColours = {
        {"stopLoss", "#d32f2f"},  {"takeProfit", "#2e7d32"},  {"closeSL", "#ef6c00"},
        {"partialTP", "#00838f"}, {"profitCover", "#6a1b9a"}, {"endOfData", "#616161"}};
    const auto found = kColours.find(reason);
    return found == kColours.end() ? "#000000" : found->second;
}

class Canvas {
public:
    explicit Canvas(const ChartInput& input) {
        const std::vector<Bar>& bars = input.bars;
        low_ = bars.front().low;
        high_ = bars.front().high;
        for (const Bar& bar : bars) {
            low_ = std::min(low_, bar.low);
            high_ = std::max(high_, bar.high);
        }
        const double pad = std::max((high_ - low_) * 0.04, input.settings.point * 10.0);
        low_ -= pad;
        high_ += pad;
        barWidth_ = static_cast<double>(input.barWidth);
        plotWidth_ = barWidth_ * static_cast<double>(bars.size());
    }

    double width() const { return kLeft + plotWidth_ + kRight; }
    double height() const { return kTop + kPlotHeight + kBottom; }
    double plotWidth() const { return plotWidth_; }
    double barWidth() const { return barWidth_; }
    double x(std::size_t bar) const { return kLeft + (static_cast<double>(bar) + 0.5) * barWidth_; }
    double edge(std::size_t bar) const { return kLeft + static_cast<double>(bar) * barWidth_; }
    double y(double price) const { return kTop + (high_ - price) / (high_ - low_) * kPlotHeight; }
    double low() const { return low_; }
    double high() const { return high_; }
    // Bars between two repeated labels.
    std::size_t labelStride() const {
        return std::max<std::size_t>(1, static_cast<std::size_t>(kLabelEvery / barWidth_));
    }

private:
    double low_, high_, barWidth_, plotWidth_;
};

std::string price(const ChartInput& input, double value) {
    std::string text;
    appendFormat(text, "%.*f", input.settings.digits, value);
    return text;
}

void drawGrid(std::string& out, const ChartInput& input, const Canvas& canvas) {
    const double raw = (canvas.high() - canvas.low()) / 10.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10.0;
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (magnitude * factor >= raw) {
            step = magnitude * factor;
            break;
        }
    }
    out += "<g class=\"grid\">\n";
    // Ten or so levels; counted, so that no rounding can make the walk endless.
    const double first = std::ceil(canvas.low() / step);
    for (int i = 0; i < 40 && (first + i) * step <= canvas.high(); ++i) {
        const double level = first + i;
        const double y = canvas.y(level * step);
        appendFormat(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", kLeft, y, kLeft + canvas.plotWidth(), y);
        const std::string label = price(input, level * step);
        appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s</text>\n", kLeft - 6.0, y + 4.0,
               label.c_str());
        appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">%s</text>\n", kLeft + canvas.plotWidth() + 6.0, y + 4.0,
               label.c_str());
        for (double x = kLeft + kLabelEvery; x < kLeft + canvas.plotWidth() - 100.0; x += kLabelEvery) {
            appendFormat(out, "<text class=\"axis faint\" x=\"%.1f\" y=\"%.1f\">%s</text>\n", x + 4.0, y - 3.0, label.c_str());
        }
    }
    // A week starts at a bar whose weekday comes before the previous bar's,
    // or after a gap of three days or more.
    // Dates stand apart by 80 pixels at least.
    const std::vector<Bar>& bars = input.bars;
    double lastLabel = -1.0e9;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const bool weekStart = i == 0 || weekday(bars[i].time) < weekday(bars[i - 1].time) ||
                               bars[i].time - bars[i - 1].time >= 3 * 86400;
        if (!weekStart) continue;
        const double x = canvas.edge(i);
        appendFormat(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x, kTop, x, kTop + kPlotHeight);
        if (x - lastLabel < 80.0) continue;
        lastLabel = x;
        appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">%s</text>\n", x + 3.0, kTop + kPlotHeight + 16.0,
               formatDate(bars[i].time).c_str());
    }
    out += "</g>\n";
}

void drawCandles(std::string& out, const ChartInput& input, const Canvas& canvas, const TextSink& sink) {
    std::string upWicks, downWicks, upBodies, downBodies;
    const double body = std::max(1.0, canvas.barWidth() - 1.0);
    for (std::size_t i = 0; i < input.bars.size(); ++i) {
        const Bar& bar = input.bars[i];
        const bool up = bar.close >= bar.open;
        const double x = canvas.x(i);
        // The most numbers of the chart: written without a format to read.
        std::string& wicks = up ? upWicks : downWicks;
        wicks += 'M';
        appendDecimal(wicks, x, 1);
        wicks += ' ';
        appendDecimal(wicks, canvas.y(bar.high), 1);
        wicks += 'V';
        appendDecimal(wicks, canvas.y(bar.low), 1);
        const double top = canvas.y(std::max(bar.open, bar.close));
        const double height = std::max(1.0, canvas.y(std::min(bar.open, bar.close)) - top);
        std::string& bodies = up ? upBodies : downBodies;
        bodies += 'M';
        appendDecimal(bodies, x - body / 2.0, 1);
        bodies += ' ';
        appendDecimal(bodies, top, 1);
        bodies += 'h';
        appendDecimal(bodies, body, 1);
        bodies += 'v';
        appendDecimal(bodies, height, 1);
        bodies += 'h';
        appendDecimal(bodies, -body, 1);
        bodies += 'z';
    }
    out += "<path class=\"wick up\" d=\"" + upWicks + "\"/>\n";
    out += "<path class=\"wick down\" d=\"" + downWicks + "\"/>\n";
    out += "<path class=\"body up\" d=\"" + upBodies + "\"/>\n";
    out += "<path class=\"body down\" d=\"" + downBodies + "\"/>\n";
    passOn(out, sink);
}

// Points of a series, leaving out the inner points of runs of equal values.
std::string seriesPoints(const Canvas& canvas, const std::vector<double>& values, std::size_t first, std::size_t last) {
    std::string points;
    for (std::size_t i = first; i <= last; ++i) {
        const bool inner = i > first && i < last && values[i] == values[i - 1] && values[i] == values[i + 1];
        if (!inner) {
            appendDecimal(points, canvas.x(i), 1);
            points += ',';
            appendDecimal(points, canvas.y(values[i]), 1);
            points += ' ';
        }
    }
    if (!points.empty()) points.pop_back();
    return points;
}

// A series that carries labels: a command level or a chart line.
struct LabelSeries {
    const std::string* text;  // escaped
    const char* cssClass;
    const LevelSamples* samples;        // a level's values at the chart's bars, or
    const std::vector<double>* prices;  // a line's price at each bar
};

struct Label {
    double y;
    const LabelSeries* series;
};

// The labels of every series, a column every labelStride() bars, written a
// column at a time: each label sits just below its level; labels of one
// column that would overlap move down under the one above them.
void drawLabels(std::string& out, const ChartInput& input, const Canvas& canvas, const std::vector<LabelSeries>& series,
                const TextSink& sink) {
    constexpr double kLineHeight = 11.0;
    std::vector<Label> column;
    for (std::size_t bar = 0; bar < input.bars.size(); bar += canvas.labelStride()) {
        column.clear();
        for (const LabelSeries& one : series) {
            const double value = one.samples ? one.samples->at(bar) : (*one.prices)[bar];
            if (value != 0.0) column.push_back(Label{canvas.y(value), &one});
        }
        std::stable_sort(column.begin(), column.end(), [](const Label& a, const Label& b) { return a.y < b.y; });
        double lowest = 0.0;
        for (std::size_t i = 0; i < column.size(); ++i) {
            double y = column[i].y + kLineHeight;
            if (i > 0) y = std::max(y, lowest + kLineHeight);
            lowest = y;
            appendFormat(out, "<text class=\"%s\" x=\"%.1f\" y=\"%.1f\">%s</text>\n", column[i].series->cssClass,
                         canvas.x(bar) + 2.0, y, column[i].series->text->c_str());
        }
        passOn(out, sink);
    }
}

void drawLines(std::string& out, const ChartInput& input, const Canvas& canvas, const TextSink& sink) {
    std::vector<LabelSeries> series;
    std::deque<std::string> texts;  // the labels' texts, which stay in place as more come
    for (const LevelTrack& track : input.result.levels) {
        const std::string& kind = input.kindNames[static_cast<std::size_t>(track.kind)];
        const bool buy = kind.rfind("buy", 0) == 0;
        const std::string& label =
            texts.emplace_back(xmlEscaped(input.lines[static_cast<std::size_t>(track.line)].name + " " + kind));
        std::vector<double> values = track.samples.values();
        values.resize(input.bars.size(), 0.0);
        appendFormat(out, "<g class=\"level %s\"><title>%s</title>\n", buy ? "buy" : "sell", label.c_str());
        for (std::size_t i = 0; i < values.size();) {
            if (values[i] == 0.0) {
                ++i;
                continue;
            }
            std::size_t last = i;
            while (last + 1 < values.size() && values[last + 1] != 0.0) ++last;
            out += "<polyline points=\"" + seriesPoints(canvas, values, i, last) + "\"/>\n";
            i = last + 1;
        }
        out += "</g>\n";
        passOn(out, sink);
        series.push_back(LabelSeries{&label, buy ? "label buy" : "label sell", &track.samples, nullptr});
    }
    const LinePrices prices(input.bars, timeframeSeconds(input.settings.timeframe), input.settings.linePrices);
    std::deque<std::vector<double>> lineValues;  // each line's prices, in place for its labels
    for (const ChartLine& line : input.lines) {
        std::vector<double>& values = lineValues.emplace_back(input.bars.size());
        const LineAnchors anchors = prices.anchors(line);
        for (std::size_t i = 0; i < input.bars.size(); ++i) values[i] = prices.at(line, anchors, i);
        const std::string& name = texts.emplace_back(xmlEscaped(line.name));
        appendFormat(out, "<g class=\"line\"><title>%s: %s</title>\n", name.c_str(), xmlEscaped(line.description).c_str());
        out += "<polyline points=\"" + seriesPoints(canvas, values, 0, values.size() - 1) + "\"/>\n";
        out += "</g>\n";
        passOn(out, sink);
        series.push_back(LabelSeries{&name, "label name", nullptr, &values});
    }
    drawLabels(out, input, canvas, series, sink);
}

void drawTrades(std::string& out, const ChartInput& input, const TradeRows& rows, const Canvas& canvas,
                const TextSink& sink) {
    const int digits = input.settings.digits;
    std::map<int32_t, bool> entered;
    for (const TradeRow& row : rows) {
        const bool buy = row.cmd == TL_OP_BUY;
        const double x0 = canvas.x(row.openBar), y0 = canvas.y(row.openPrice);
        const double x1 = canvas.x(row.closeBar), y1 = canvas.y(row.closePrice);
        appendFormat(out, "<line class=\"trip\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", x0, y0, x1, y1);
        if (!entered[row.ticket]) {
            entered[row.ticket] = true;
            // A buy is marked by a triangle pointing up at its price from
            // below, a sell by one pointing down from above.
            const double tip = buy ? 1.0 : -1.0;
            appendFormat(out,
                   "<path class=\"entry %s\" d=\"M%.1f %.1fl5 %.1fh-10z\"><title>#%d %s %.2f lots at %.*f, %s (%s)"
                   "</title></path>\n",
                   buy ? "buy" : "sell", x0, y0 + tip, 9.0 * tip, row.ticket, buy ? "buy" : "sell", row.lotsStart, digits,
                   row.openPrice, formatTime(row.openTime).c_str(), xmlEscaped(row.entry.str()).c_str());
        }
        appendFormat(out,
               "<circle class=\"exit\" cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"><title>#%d %s %.2f lots closed at "
               "%.*f, %s: %s, %.1f points</title></circle>\n",
               x1, y1, reasonColour(row.reason), row.ticket, buy ? "buy" : "sell", row.lots, digits, row.closePrice,
               formatTime(row.closeTime).c_str(), row.reason.c_str(), row.points);
        passOn(out, sink);
    }
}

void drawLegend(std::string& out, const ChartInput& input) {
    appendFormat(out, "<text class=\"headline\" x=\"%.1f\" y=\"22\">%s</text>\n", kLeft, xmlEscaped(input.headline).c_str());
    double x = kLeft;
    const double y = 44.0;
    appendFormat(out, "<path class=\"entry buy\" d=\"M%.1f %.1fl5 9h-10z\"/>", x + 5.0, y - 8.0);
    appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">buy</text>\n", x + 14.0, y);
    x += 48.0;
    appendFormat(out, "<path class=\"entry sell\" d=\"M%.1f %.1fl5 -9h-10z\"/>", x + 5.0, y + 1.0);
    appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">sell</text>\n", x + 14.0, y);
    x += 52.0;
    for (const char* reason : {"stopLoss", "takeProfit", "closeSL", "partialTP", "profitCover", "endOfData"}) {
        appendFormat(out, "<circle class=\"exit\" cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"/>", x + 4.0, y - 4.0,
               reasonColour(reason));
        appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">%s</text>\n", x + 12.0, y, reason);
        x += 20.0 + 7.0 * static_cast<double>(std::char_traits<char>::length(reason));
    }
    appendFormat(out, "<line class=\"legend line\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>", x, y - 4.0, x + 24.0,
           y - 4.0);
    appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">line</text>\n", x + 30.0, y);
    x += 64.0;
    appendFormat(out, "<line class=\"legend level buy\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>", x, y - 4.0,
           x + 24.0, y - 4.0);
    appendFormat(out, "<line class=\"legend level sell\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>", x + 28.0, y - 4.0,
           x + 52.0, y - 4.0);
    appendFormat(out, "<text class=\"axis\" x=\"%.1f\" y=\"%.1f\">buy / sell command levels</text>\n", x + 58.0, y);
}

// The chart of `input` with the closes of `rows`.
std::string drawChart(const ChartInput& input, const TradeRows& rows, const TextSink& sink) {
    const Canvas canvas(input);
    std::string out;
    appendFormat(out,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n",
           canvas.width(), canvas.height(), canvas.width(), canvas.height());
    out +=
        "<style>\n"
        "text{font-family:sans-serif;font-size:11px}\n"
        ".headline{font-size:15px;font-weight:bold}\n"
        ".axis{fill:#555}.faint{fill:#aaa}\n"
        ".grid line{stroke:#e6e6e6;stroke-width:1}\n"
        ".wick{fill:none;stroke-width:1}.wick.up{stroke:#26a69a}.wick.down{stroke:#ef5350}\n"
        ".body.up{fill:#26a69a}.body.down{fill:#ef5350}\n"
        ".line polyline,.legend.line{fill:none;stroke:#1e3a8a;stroke-width:1.6}\n"
        ".level polyline,.legend.level{fill:none;stroke-width:1.2;stroke-dasharray:5 3}\n"
        ".level.buy polyline,.legend.level.buy{stroke:#2e7d32}.level.sell polyline,.legend.level.sell{stroke:#c62828}\n"
        ".label{font-size:10px}.label.name{fill:#1e3a8a;font-weight:bold}.label.buy{fill:#2e7d32}"
        ".label.sell{fill:#c62828}\n"
        ".trip{stroke:#444;stroke-width:1;stroke-dasharray:2 2}\n"
        ".entry{stroke:#000;stroke-width:0.6}.entry.buy{fill:#00c853}.entry.sell{fill:#ff1744}\n"
        ".exit{stroke:#000;stroke-width:0.8}\n"
        "</style>\n";
    appendFormat(out, "<rect width=\"%.0f\" height=\"%.0f\" fill=\"#ffffff\"/>\n", canvas.width(), canvas.height());
    appendFormat(out, "<clipPath id=\"plot\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"/></clipPath>\n", kLeft,
           kTop, canvas.plotWidth(), kPlotHeight);
    drawLegend(out, input);
    drawGrid(out, input, canvas);
    out += "<g clip-path=\"url(#plot)\">\n";
    drawCandles(out, input, canvas, sink);
    drawLines(out, input, canvas, sink);
    drawTrades(out, input, rows, canvas, sink);
    out += "</g>\n</svg>\n";
    return out;
}

// The bars the plot has room for.
std::size_t plotColumns(int barWidth) {
    return static_cast<std::size_t>(std::max(1.0, kMostPlotWidth / static_cast<double>(barWidth)));
}

// The finest level of the bar pyramid that fits `columns` (level 0, the
// history itself, when it fits).
std::size_t overviewLevel(const BarPyramid& pyramid, std::size_t columns) {
    std::size_t level = 0;
    while (level + 1 < pyramid.levels() && pyramid.size(level) > columns) ++level;
    return level;
}

// The chart of a long history: the finest level of the bar pyramid that fits
// the width, the levels at each bar's last history bar, and the orders with
// the largest moves.
std::string drawOverview(const ChartInput& input, std::size_t columns, const TextSink& sink) {
    const std::optional<BarPyramid> built = input.pyramid ? std::nullopt : std::optional<BarPyramid>(std::in_place, input.bars);
    const BarPyramid& pyramid = input.pyramid ? *input.pyramid : *built;
    const std::size_t level = overviewLevel(pyramid, columns);
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < pyramid.size(level); ++i) bars.push_back(pyramid.bar(level, i));

    // The orders that moved most, as each order's last close passes: the
    // heap's top is the least of those kept (of equal moves, the later
    // ticket goes first).
    using Move = std::pair<double, int32_t>;
    const auto less = [](const Move& a, const Move& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; };
    std::priority_queue<Move, std::vector<Move>, decltype(less)> most(less);
    std::size_t orders = 0;
    foldOrders<double>(
        input.result.rows, [](double& move, const TradeRow& row, bool) { move += std::fabs(row.points * row.lots); },
        [&](int32_t ticket, double move) {
            ++orders;
            most.push(Move{move, ticket});
            if (most.size() > kMostOrders) most.pop();
        });
    std::set<int32_t> kept;
    for (; !most.empty(); most.pop()) kept.insert(most.top().second);
    // The levels' tracks hold their values at these bars already (chartLevelBars).
    TradeRows shown;
    for (TradeRow row : input.result.rows) {
        if (!kept.count(row.ticket)) continue;
        row.openBar = pyramid.indexOf(level, row.openBar);
        row.closeBar = pyramid.indexOf(level, row.closeBar);
        shown.push_back(row);
    }

    std::string headline = input.headline + "  |  " + pyramid.level(level).name + " bars";
    if (kept.size() < orders) appendFormat(headline, ", the %zu of %zu orders that moved most", kept.size(), orders);
    return drawChart(
        ChartInput{{bars, input.lines, input.result, input.kindNames, input.settings, headline}, input.barWidth}, shown,
        sink);
}

}  // namespace

std::vector<std::size_t> chartLevelBars(const std::vector<Bar>& bars, int barWidth) {
    if (bars.empty()) return {};
    return chartLevelBars(BarPyramid(bars), barWidth);
}

std::vector<std::size_t> chartLevelBars(const BarPyramid& pyramid, int barWidth) {
    std::vector<std::size_t> shown;
    const std::size_t level = overviewLevel(pyramid, plotColumns(barWidth));
    shown.reserve(pyramid.size(level));
    for (std::size_t i = 0; i < pyramid.size(level); ++i) shown.push_back(pyramid.lastBar(level, i));
    return shown;
}

std::string renderChart(const ChartInput& input, const TextSink& sink) {
    const std::size_t columns = plotColumns(input.barWidth);
    std::size_t orders = 0;
    foldOrders<char>(input.result.rows, [](char&, const TradeRow&, bool) {}, [&orders](int32_t, char) { ++orders; });
    if (input.bars.size() <= columns && orders <= kMostOrders) return drawChart(input, input.result.rows, sink);
    return drawOverview(input, columns, sink);
}

}  // namespace replay
