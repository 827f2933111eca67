#include "replay/outputs/report_html.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <queue>
#include <string_view>
#include <utility>

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/line_prices.h"
#include "replay/inputs/timeframes.h"
#include "replay/outputs/bar_pyramid.h"
#include "replay/outputs/report_assets.h"
#include "replay/outputs/report_encoding.h"
#include "replay/outputs/svg_chart.h"
#include "replay/results/equity_figures.h"
#include "replay/results/level_segments.h"
#include "replay/results/money.h"
#include "replay/results/order_fold.h"

namespace replay {

namespace {

// Whole numbers the page multiplies back: prices in points, times in units
// (minutes when every bar starts on a minute, as the terminal's history
// does), money in cents, lots in steps of the finest lot the settings allow.
struct Scale {
    double point;
    int64_t unit;
    double lotScale;

    int64_t points(double price) const { return std::llround(price / point); }
    int64_t units(int64_t time) const { return time / unit; }
    int64_t lots(double value) const { return std::llround(value * lotScale); }
};

Scale scaleOf(const ReportInput& input) {
    int64_t unit = 60;
    for (const Bar& bar : input.bars) {
        if (bar.time % 60 != 0) unit = 1;
    }
    // The decimals of the lot step, 2 for 0.01.
    const double step = input.settings.lotStep;
    double lotScale = 1.0;
    while (lotScale < 1e8 && std::fabs(step * lotScale - std::round(step * lotScale)) > 1e-9) lotScale *= 10.0;
    return Scale{input.settings.point, unit, lotScale};
}

// An order as the page lists it: what its first close tells of its opening.
struct Opening {
    int32_t ticket;
    int32_t cmd;
    int64_t openTime;
    double openPrice;
    double lotsStart;
    Label entry;
};

// Texts the packed lists name by index.
class StringTable {
public:
    int64_t index(const std::string& text) {
        const auto [at, added] = indexes_.emplace(text, static_cast<int64_t>(texts_.size()));
        if (added) texts_.push_back(text);
        return at->second;
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::map<std::string, int64_t> indexes_;
    std::vector<std::string> texts_;
};

void appendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// One run of a level's bars; the account at each bar is the history's at the
// last bar it gathers, its drawdown the deepest of the bars it gathers.
void appendChunk(std::string& out, const BarPyramid& pyramid, std::size_t level, const BarRange& range,
                 const ReplayResult& result, const Scale& scale, const std::vector<double>& falls) {
    const bool account = !falls.empty();
    const BarLevel& info = pyramid.level(level);
    const int64_t step = info.seconds / scale.unit;
    const std::size_t history = pyramid.size(0);
    const std::size_t lastBar = pyramid.lastBar(level, range.last);
    // Where the run's last bar ends: the next history bar, or the end of its bucket.
    int64_t to = bucketEnd(pyramid.bar(level, range.last).time, info.seconds);
    if (level == 0) {
        to = lastBar + 1 < history ? pyramid.bar(0, lastBar + 1).time : pyramid.bar(0, lastBar).time + info.seconds;
    }
    const Bar& first = pyramid.bar(level, range.first);
    std::string bars, money, starts;
    int64_t time = scale.units(first.time) - step;
    // Each bar's first history bar, where the chart prices the lines.
    std::size_t start = pyramid.firstBar(level, range.first);
    int64_t lastStep = 0;
    int64_t close = scale.points(first.open);
    int64_t balance = 0, fall = 0;
    for (std::size_t i = range.first; i <= range.last; ++i) {
        const Bar& bar = pyramid.bar(level, i);
        const int64_t t = scale.units(bar.time), o = scale.points(bar.open), c = scale.points(bar.close);
        appendPacked(bars, t - time - step);
        appendPacked(bars, o - close);
        appendPacked(bars, scale.points(bar.high) - std::max(o, c));
        appendPacked(bars, std::min(o, c) - scale.points(bar.low));
        appendPacked(bars, c - o);
        time = t;
        close = c;
        // The history's own bars start one after the other: only a coarser
        // level says where, as the change of its step, which is mostly none.
        if (level > 0) {
            const std::size_t barStart = pyramid.firstBar(level, i);
            const int64_t barStep = static_cast<int64_t>(barStart - start);
            appendPacked(starts, barStep - lastStep);
            lastStep = barStep;
            start = barStart;
        }
        if (account) {
            const std::size_t at = pyramid.lastBar(level, i);
            const int64_t b = wholeCents(result.account.balance(at));
            appendPacked(money, b - balance);
            appendPacked(money, wholeCents(result.account.equity(at)) - b);
            double deepest = 0.0;
            for (std::size_t bar = pyramid.firstBar(level, i); bar <= at; ++bar) deepest = std::max(deepest, falls[bar]);
            // As its change from the bar before: the equity moves little from bar to bar.
            appendPacked(money, wholeCents(deepest) - fall);
            fall = wholeCents(deepest);
            balance = b;
        }
    }
    appendFormat(out,
                 "{\"time\":%lld,\"price\":%lld,\"step\":%lld,\"count\":%zu,\"to\":%lld,\"first\":%zu,\"bars\":\"",
                 static_cast<long long>(scale.units(first.time)), static_cast<long long>(scale.points(first.open)),
                 static_cast<long long>(step), range.last - range.first + 1, static_cast<long long>(scale.units(to)),
                 pyramid.firstBar(level, range.first));
    out += bars;
    out += "\",\"starts\":\"";
    out += starts;
    out += "\",\"account\":\"";
    out += money;
    out += "\"}";
}

// Every order's span, weighted by the money it made (or, in a replay without
// money, its points times lots), ties in ticket order.
SpillList<OrderSpan> orderSpans(const TradeRows& rows) {
    bool money = false;
    for (const TradeRow& row : rows) money = money || row.profit != 0.0;
    SpillList<OrderSpan> spans;
    foldOrders<OrderSpan>(
        rows,
        [money](OrderSpan& span, const TradeRow& row, bool first) {
            if (first) span = OrderSpan{row.openBar, row.closeBar, 0.0, row.ticket};
            span.closeBar = std::max(span.closeBar, row.closeBar);
            span.weight += money ? row.profit : row.points * row.lots;
        },
        [&spans](int32_t, OrderSpan span) {
            span.weight = std::fabs(span.weight);
            spans.push_back(span);
        });
    return spans;
}

void appendLevels(std::string& out, const ReportInput& input, const DetailBudget& budget, const Scale& scale,
                  const TextSink& sink) {
    const std::optional<BarPyramid> built = input.pyramid ? std::nullopt : std::optional<BarPyramid>(std::in_place, input.bars);
    const BarPyramid& pyramid = input.pyramid ? *input.pyramid : *built;
    const std::vector<std::vector<BarRange>> ranges = detailRanges(pyramid, orderSpans(input.result.rows), budget);
    const bool account = input.result.account.size() == input.bars.size();
    appendKey(out, "account");
    out += account ? "true" : "false";
    // The drawdown at each bar's close, and the deepest of them for the page to mark.
    const std::vector<double> falls = account ? barDrawdowns(input.result.account, input.settings.deposit)
                                              : std::vector<double>{};
    if (account) {
        const std::size_t deepest = static_cast<std::size_t>(std::max_element(falls.begin(), falls.end()) - falls.begin());
        const double fall = falls[deepest], peak = input.result.account.equity(deepest) + fall;
        appendFormat(out, ",\"deepestDrawdown\":{\"time\":%lld,\"money\":%s,\"percent\":%s}",
                     static_cast<long long>(input.bars[deepest].time), twoDecimals(fall).c_str(),
                     twoDecimals(peak > 0.0 ? fall / peak * 100.0 : 0.0).c_str());
    }
    out += ",\"levels\":[";
    for (std::size_t level = 0; level < pyramid.levels(); ++level) {
        const BarLevel& info = pyramid.level(level);
        if (level > 0) out += ',';
        appendFormat(out, "{\"name\":\"%s\",\"seconds\":%lld,\"whole\":%s,\"chunks\":[", info.name.c_str(),
                     static_cast<long long>(info.seconds),
                     ranges[level].size() == 1 && ranges[level][0].last + 1 == pyramid.size(level) ? "true" : "false");
        for (std::size_t i = 0; i < ranges[level].size(); ++i) {
            if (i > 0) out += ',';
            appendChunk(out, pyramid, level, ranges[level][i], input.result, scale, falls);
            passOn(out, sink);
        }
        out += "]}";
    }
    out += ']';
}

// A trend line's anchors are given as the chart places them too: bar
// positions of the history, or times when the lines are priced in time.
void appendLines(std::string& out, const ReportInput& input) {
    const LinePrices prices(input.bars, timeframeSeconds(input.settings.timeframe), input.settings.linePrices);
    appendFormat(out, "\"linesInTime\":%s,", input.settings.linePrices == LinePricing::time ? "true" : "false");
    out += "\"lines\":[";
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const ChartLine& line = input.lines[i];
        const LineAnchors anchors = prices.anchors(line);
        if (i > 0) out += ',';
        out += "{\"name\":";
        appendJsonString(out, line.name);
        out += ",\"description\":";
        appendJsonString(out, line.description);
        appendFormat(out, ",\"trend\":%s,\"time1\":%lld,\"time2\":%lld,\"price1\":",
                     line.type == TL_TR_TYPE_TREND ? "true" : "false", static_cast<long long>(line.time1),
                     static_cast<long long>(line.time2));
        appendJsonNumber(out, line.price1);
        out += ",\"price2\":";
        appendJsonNumber(out, line.price2);
        out += ",\"position1\":";
        appendJsonNumber(out, anchors.position1);
        out += ",\"position2\":";
        appendJsonNumber(out, anchors.position2);
        out += '}';
    }
    out += ']';
}

// Levels within half a point, in tenths of a point.
void appendTracks(std::string& out, const ReportInput& input, const Scale& scale, const TextSink& sink) {
    out += "\"tracks\":[";
    bool firstTrack = true;
    for (const LevelTrack& track : input.result.levels) {
        const SpillList<LevelSegment>& segments = track.segments;
        if (segments.empty()) continue;
        const std::string& kind = input.kindNames[static_cast<std::size_t>(track.kind)];
        if (!firstTrack) out += ',';
        firstTrack = false;
        appendFormat(out, "{\"line\":%d,\"kind\":", track.line);
        appendJsonString(out, kind);
        appendFormat(out, ",\"buy\":%s,\"segments\":\"", kind.rfind("buy", 0) == 0 ? "true" : "false");
        int64_t time = 0, value = 0;
        for (const LevelSegment& segment : segments) {
            const int64_t first = scale.units(input.bars[segment.first].time);
            const int64_t last = scale.units(input.bars[segment.last].time);
            const int64_t from = std::llround(segment.from / scale.point * 10.0);
            const int64_t to = std::llround(segment.to / scale.point * 10.0);
            appendPacked(out, first - time);
            appendPacked(out, last - first);
            appendPacked(out, from - value);
            appendPacked(out, to - from);
            time = last;
            value = to;
            passOn(out, sink);
        }
        out += "\"}";
    }
    out += ']';
}

// A stop loss or take profit relative to the open price, 0 for none.
int64_t stopCode(const Scale& scale, double level, int64_t openPoints) {
    if (level == 0.0) return 0;
    const int64_t relative = scale.points(level) - openPoints;
    return relative >= 0 ? relative + 1 : relative;
}

int64_t eventKind(const std::string& kind) {
    static const std::map<std::string, int64_t> kKinds = {{"open", 0}, {"modify", 1}, {"partial", 2}, {"close", 3}};
    const auto found = kKinds.find(kind);
    return found == kKinds.end() ? 1 : found->second;
}

// The page's list of orders: each order once, as its first close has it, by
// opening time and ticket; a close or an event names its order by its place
// in the list.
class OrderList {
public:
    OrderList(const TradeRows& rows, const Scale& scale) : scale_(scale) {
        // A replay's tickets count up from 1 as the orders open, and its
        // orders close in about that order: an order is listed as soon as
        // every ticket before it is, so that only those waiting are held.
        std::priority_queue<Opening, std::vector<Opening>, decltype(&later)> waiting(&later);
        int64_t next = 1;
        foldOrders<char>(
            rows,
            [&](char&, const TradeRow& row, bool first) {
                if (!first) return;
                waiting.push(Opening{row.ticket, row.cmd, row.openTime, row.openPrice, row.lotsStart, row.entry});
                for (; !waiting.empty() && waiting.top().ticket == next; ++next) {
                    append(waiting.top());
                    waiting.pop();
                }
            },
            [](int32_t, char) {});
        for (; !waiting.empty(); waiting.pop()) append(waiting.top());
        if (!sorted_) sortInMemory();
        if (!openings_.empty()) firstTicket_ = openings_[0].ticket;
        if (!consecutive_) {
            std::size_t index = 0;
            for (const Opening& opening : openings_) indexOf_.emplace(opening.ticket, index++);
        }
    }

    const SpillList<Opening>& openings() const { return openings_; }

    // The place of `ticket`'s order in the list; none for an order without a close.
    std::optional<std::size_t> find(int32_t ticket) const {
        if (consecutive_) {
            if (openings_.empty() || ticket < firstTicket_) return std::nullopt;
            const auto index = static_cast<std::size_t>(int64_t{ticket} - firstTicket_);
            return index < openings_.size() ? std::optional<std::size_t>(index) : std::nullopt;
        }
        const auto found = indexOf_.find(ticket);
        return found == indexOf_.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }

    // The open price of the order at `index`, in points; the orders named
    // lately are kept at hand.
    int64_t openPoints(std::size_t index) {
        Cached& cached = cache_[index % cache_.size()];
        if (cached.index != index) cached = Cached{index, scale_.points(openings_[index].openPrice)};
        return cached.points;
    }

private:
    // Of two orders, whether `a` comes after `b` in the list.
    static bool later(const Opening& a, const Opening& b) {
        return a.openTime != b.openTime ? a.openTime > b.openTime : a.ticket > b.ticket;
    }

    void append(const Opening& opening) {
        if (!openings_.empty()) {
            sorted_ = sorted_ && !later(openings_.back(), opening);
            consecutive_ = consecutive_ && opening.ticket == int64_t{openings_.back().ticket} + 1;
        }
        openings_.push_back(opening);
    }

    // Orders that opened out of ticket order: sorted whole.
    void sortInMemory() {
        std::vector<Opening> all = openings_.vector();
        std::sort(all.begin(), all.end(), [](const Opening& a, const Opening& b) { return later(b, a); });
        openings_ = SpillList<Opening>();
        consecutive_ = true;
        for (const Opening& opening : all) append(opening);
    }

    struct Cached {
        std::size_t index = static_cast<std::size_t>(-1);
        int64_t points = 0;
    };

    const Scale& scale_;
    SpillList<Opening> openings_;
    bool sorted_ = true;  // by opening time and ticket, as listed
    bool consecutive_ = true;
    int32_t firstTicket_ = 0;                 // of the first order listed
    std::map<int32_t, std::size_t> indexOf_;  // when the tickets are not consecutive
    std::array<Cached, 4096> cache_{};
};

// The orders (from the closes, which every order has), their closes and their events.
void appendOrders(std::string& out, const ReportInput& input, const Scale& scale, StringTable& strings,
                  const TextSink& sink) {
    OrderList list(input.result.rows, scale);
    out += "\"orders\":\"";
    int64_t ticket = 0, time = 0, price = 0;
    for (const Opening& order : list.openings()) {
        const int64_t points = scale.points(order.openPrice);
        appendPacked(out, order.ticket - ticket);
        appendPacked(out, order.cmd);
        appendPacked(out, scale.units(order.openTime) - time);
        appendPacked(out, points - price);
        appendPacked(out, scale.lots(order.lotsStart));
        appendPacked(out, strings.index(order.entry));
        ticket = order.ticket;
        time = scale.units(order.openTime);
        price = points;
        passOn(out, sink);
    }

    // Order indexes as steps from the one before; a balance as its change beyond the close's profit.
    out += "\",\"closes\":\"";
    int64_t balance = 0, previous = 0;
    time = 0;
    for (const TradeRow& row : input.result.rows) {
        const std::size_t order = *list.find(row.ticket);
        appendPacked(out, static_cast<int64_t>(order) - previous);
        previous = static_cast<int64_t>(order);
        appendPacked(out, scale.units(row.closeTime) - time);
        appendPacked(out, scale.points(row.closePrice) - list.openPoints(order));
        appendPacked(out, scale.lots(row.lots));
        appendPacked(out, strings.index(row.reason));
        appendPacked(out, std::llround(row.points * 10.0));
        appendPacked(out, wholeCents(row.profit));
        appendPacked(out, wholeCents(row.balance) - balance - wholeCents(row.profit));
        time = scale.units(row.closeTime);
        balance = wholeCents(row.balance);
        passOn(out, sink);
    }

    out += "\",\"events\":\"";
    time = 0;
    previous = 0;
    for (const OrderEvent& event : input.result.events) {
        const std::optional<std::size_t> found = list.find(event.ticket);
        if (!found) continue;  // an order without a close cannot be drawn
        const std::size_t order = *found;
        const int64_t openPoints = list.openPoints(order);
        const int64_t kind = eventKind(event.kind);
        appendPacked(out, static_cast<int64_t>(order) - previous);
        previous = static_cast<int64_t>(order);
        appendPacked(out, scale.units(event.time) - time);
        appendPacked(out, kind);
        appendPacked(out, kind == 1 ? 0 : scale.points(event.price) - openPoints);
        appendPacked(out, scale.lots(event.lots));
        appendPacked(out, stopCode(scale, event.stopLoss, openPoints));
        appendPacked(out, stopCode(scale, event.takeProfit, openPoints));
        appendPacked(out, event.reason.empty() ? 0 : strings.index(event.reason) + 1);
        time = scale.units(event.time);
        passOn(out, sink);
    }
    out += '"';
}

// The data object appended to `out`, handed to `sink` as it grows.
void writeReportData(std::string& out, const ReportInput& input, const DetailBudget& budget, const TextSink& sink) {
    const Scale scale = scaleOf(input);
    StringTable strings;
    out += "{\"title\":";
    appendJsonString(out, input.headline);
    out += ",\"symbol\":";
    appendJsonString(out, input.settings.symbol);
    appendFormat(out, ",\"digits\":%d,\"point\":", input.settings.digits);
    appendJsonNumber(out, scale.point);
    out += ",\"lotScale\":";
    appendJsonNumber(out, scale.lotScale);
    appendFormat(out, ",\"unit\":%lld,\"bars\":%zu,\"first\":%lld,\"last\":%lld,", static_cast<long long>(scale.unit),
                 input.bars.size(), static_cast<long long>(input.bars.empty() ? 0 : input.bars.front().time),
                 static_cast<long long>(input.bars.empty() ? 0 : input.bars.back().time));
    if (input.bars.empty()) {
        out += "\"account\":false,\"levels\":[]";
    } else {
        appendLevels(out, input, budget, scale, sink);
    }
    out += ',';
    appendLines(out, input);
    out += ',';
    passOn(out, sink);
    appendTracks(out, input, scale, sink);
    out += ',';
    appendOrders(out, input, scale, strings, sink);
    out += ",\"strings\":[";
    for (std::size_t i = 0; i < strings.texts().size(); ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, strings.texts()[i]);
    }
    out += "],\"summary\":";
    appendJsonString(out, input.summaryJson);
    out += '}';
}

}  // namespace

std::string reportData(const ReportInput& input, const DetailBudget& budget) {
    std::string out;
    writeReportData(out, input, budget, nullptr);
    return out;
}

std::string renderReport(const ReportInput& input, const DetailBudget& budget, const TextSink& sink) {
    const std::string& page = reportPageTemplate();
    // The assets are the program's own texts, not copied.
    const std::string title = xmlEscaped(input.headline), version = xmlEscaped(chartLibraryVersion()),
                      notice = xmlEscaped(chartLibraryNotice()), licences = xmlEscaped(chartLibraryLicences());
    const std::map<std::string, std::string_view> parts = {
        {"TITLE", title},     {"STYLE", reportPageStyle()}, {"WATCH", reportPageWatch()}, {"LIBRARY", chartLibraryScript()},
        {"DATA", ""},         {"SCRIPT", reportPageScript()}, {"LIBRARY_VERSION", version}, {"NOTICE", notice},
        {"LICENCES", licences}};
    // Each {{NAME}} of the template takes its part; the parts themselves are not searched.
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = page.find("{{"); open != std::string::npos; open = page.find("{{", at)) {
        const std::size_t close = page.find("}}", open);
        const auto part = close == std::string::npos ? parts.end() : parts.find(page.substr(open + 2, close - open - 2));
        if (part == parts.end()) {
            out.append(page, at, open + 2 - at);
            at = open + 2;
            continue;
        }
        out.append(page, at, open - at);
        if (part->first == "DATA") {
            writeReportData(out, input, budget, sink);
        } else {
            out += part->second;
        }
        passOn(out, sink);
        at = close + 2;
    }
    out.append(page, at, std::string::npos);
    return out;
}

}  // namespace replay
