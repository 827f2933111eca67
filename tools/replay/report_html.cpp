#include "replay/report_html.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "replay/bar_pyramid.h"
#include "replay/level_segments.h"
#include "replay/plain_text.h"
#include "replay/report_assets.h"
#include "replay/report_encoding.h"
#include "replay/svg_chart.h"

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
    static int64_t cents(double money) { return std::llround(money * 100.0); }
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

// One run of a level's bars; the account at each bar is the history's at the last bar it gathers.
void appendChunk(std::string& out, const BarPyramid& pyramid, std::size_t level, const BarRange& range,
                 const ReplayResult& result, const Scale& scale, bool account) {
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
    std::string bars, money;
    int64_t time = scale.units(first.time) - step;
    int64_t close = scale.points(first.open);
    int64_t balance = 0;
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
        if (account) {
            const std::size_t at = pyramid.lastBar(level, i);
            const int64_t b = Scale::cents(result.account.balance(at));
            appendPacked(money, b - balance);
            appendPacked(money, Scale::cents(result.account.equity(at)) - b);
            balance = b;
        }
    }
    appendFormat(out, "{\"time\":%lld,\"price\":%lld,\"step\":%lld,\"count\":%zu,\"to\":%lld,\"bars\":\"",
                 static_cast<long long>(scale.units(first.time)), static_cast<long long>(scale.points(first.open)),
                 static_cast<long long>(step), range.last - range.first + 1, static_cast<long long>(scale.units(to)));
    out += bars;
    out += "\",\"account\":\"";
    out += money;
    out += "\"}";
}

std::vector<OrderSpan> orderSpans(const std::vector<TradeRow>& rows) {
    bool money = false;
    for (const TradeRow& row : rows) money = money || row.profit != 0.0;
    std::map<int32_t, OrderSpan> byTicket;
    for (const TradeRow& row : rows) {
        auto [at, added] = byTicket.emplace(row.ticket, OrderSpan{row.openBar, row.closeBar, 0.0});
        at->second.closeBar = std::max(at->second.closeBar, row.closeBar);
        at->second.weight += money ? row.profit : row.points * row.lots;
    }
    std::vector<OrderSpan> spans;
    for (auto& [ticket, span] : byTicket) {
        span.weight = std::fabs(span.weight);
        spans.push_back(span);
    }
    return spans;
}

void appendLevels(std::string& out, const ReportInput& input, const DetailBudget& budget, const Scale& scale) {
    const std::optional<BarPyramid> built = input.pyramid ? std::nullopt : std::optional<BarPyramid>(std::in_place, input.bars);
    const BarPyramid& pyramid = input.pyramid ? *input.pyramid : *built;
    const std::vector<std::vector<BarRange>> ranges = detailRanges(pyramid, orderSpans(input.result.rows), budget);
    const bool account = input.result.account.size() == input.bars.size();
    appendKey(out, "account");
    out += account ? "true" : "false";
    out += ",\"levels\":[";
    for (std::size_t level = 0; level < pyramid.levels(); ++level) {
        const BarLevel& info = pyramid.level(level);
        if (level > 0) out += ',';
        appendFormat(out, "{\"name\":\"%s\",\"seconds\":%lld,\"whole\":%s,\"chunks\":[", info.name.c_str(),
                     static_cast<long long>(info.seconds),
                     ranges[level].size() == 1 && ranges[level][0].last + 1 == pyramid.size(level) ? "true" : "false");
        for (std::size_t i = 0; i < ranges[level].size(); ++i) {
            if (i > 0) out += ',';
            appendChunk(out, pyramid, level, ranges[level][i], input.result, scale, account);
        }
        out += "]}";
    }
    out += ']';
}

void appendLines(std::string& out, const ReportInput& input) {
    out += "\"lines\":[";
    for (std::size_t i = 0; i < input.lines.size(); ++i) {
        const ChartLine& line = input.lines[i];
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
        out += '}';
    }
    out += ']';
}

// Levels within half a point, in tenths of a point.
void appendTracks(std::string& out, const ReportInput& input, const Scale& scale) {
    out += "\"tracks\":[";
    bool firstTrack = true;
    for (const LevelTrack& track : input.result.levels) {
        const std::vector<LevelSegment>& segments = track.segments;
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

// The orders (from the closes, which every order has), their closes and their events.
void appendOrders(std::string& out, const ReportInput& input, const Scale& scale, StringTable& strings) {
    const std::vector<TradeRow>& rows = input.result.rows;
    std::vector<const TradeRow*> opening;
    std::map<int32_t, std::size_t> orderOf;
    for (const TradeRow& row : rows) {
        if (orderOf.emplace(row.ticket, 0).second) opening.push_back(&row);
    }
    std::stable_sort(opening.begin(), opening.end(), [](const TradeRow* a, const TradeRow* b) {
        return a->openTime != b->openTime ? a->openTime < b->openTime : a->ticket < b->ticket;
    });
    std::vector<int64_t> openPoints;
    std::string orders;
    int64_t ticket = 0, time = 0, price = 0;
    for (std::size_t i = 0; i < opening.size(); ++i) {
        const TradeRow& row = *opening[i];
        orderOf[row.ticket] = i;
        openPoints.push_back(scale.points(row.openPrice));
        appendPacked(orders, row.ticket - ticket);
        appendPacked(orders, row.cmd);
        appendPacked(orders, scale.units(row.openTime) - time);
        appendPacked(orders, openPoints.back() - price);
        appendPacked(orders, scale.lots(row.lotsStart));
        appendPacked(orders, strings.index(row.entry));
        ticket = row.ticket;
        time = scale.units(row.openTime);
        price = openPoints.back();
    }

    // Order indexes as steps from the one before; a balance as its change beyond the close's profit.
    std::string closes;
    int64_t balance = 0, previous = 0;
    time = 0;
    for (const TradeRow& row : rows) {
        const auto order = static_cast<int64_t>(orderOf[row.ticket]);
        appendPacked(closes, order - previous);
        previous = order;
        appendPacked(closes, scale.units(row.closeTime) - time);
        appendPacked(closes, scale.points(row.closePrice) - openPoints[static_cast<std::size_t>(order)]);
        appendPacked(closes, scale.lots(row.lots));
        appendPacked(closes, strings.index(row.reason));
        appendPacked(closes, std::llround(row.points * 10.0));
        appendPacked(closes, Scale::cents(row.profit));
        appendPacked(closes, Scale::cents(row.balance) - balance - Scale::cents(row.profit));
        time = scale.units(row.closeTime);
        balance = Scale::cents(row.balance);
    }

    std::string events;
    time = 0;
    previous = 0;
    for (const OrderEvent& event : input.result.events) {
        const auto found = orderOf.find(event.ticket);
        if (found == orderOf.end()) continue;  // an order without a close cannot be drawn
        const std::size_t order = found->second;
        const int64_t kind = eventKind(event.kind);
        appendPacked(events, static_cast<int64_t>(order) - previous);
        previous = static_cast<int64_t>(order);
        appendPacked(events, scale.units(event.time) - time);
        appendPacked(events, kind);
        appendPacked(events, kind == 1 ? 0 : scale.points(event.price) - openPoints[order]);
        appendPacked(events, scale.lots(event.lots));
        appendPacked(events, stopCode(scale, event.stopLoss, openPoints[order]));
        appendPacked(events, stopCode(scale, event.takeProfit, openPoints[order]));
        appendPacked(events, event.reason.empty() ? 0 : strings.index(event.reason) + 1);
        time = scale.units(event.time);
    }
    out += "\"orders\":\"" + orders + "\",\"closes\":\"" + closes + "\",\"events\":\"" + events + "\"";
}

}  // namespace

std::string reportData(const ReportInput& input, const DetailBudget& budget) {
    const Scale scale = scaleOf(input);
    StringTable strings;
    std::string out = "{\"title\":";
    appendJsonString(out, input.title);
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
        appendLevels(out, input, budget, scale);
    }
    out += ',';
    appendLines(out, input);
    out += ',';
    appendTracks(out, input, scale);
    out += ',';
    appendOrders(out, input, scale, strings);
    out += ",\"strings\":[";
    for (std::size_t i = 0; i < strings.texts().size(); ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, strings.texts()[i]);
    }
    out += "],\"summary\":";
    appendJsonString(out, input.summaryJson);
    out += '}';
    return out;
}

std::string renderReport(const ReportInput& input, const DetailBudget& budget) {
    const std::string& page = reportPageTemplate();
    const std::map<std::string, std::string> parts = {
        {"TITLE", xmlEscaped(input.title)},       {"STYLE", reportPageStyle()},
        {"WATCH", reportPageWatch()},              {"LIBRARY", chartLibraryScript()},
        {"DATA", reportData(input, budget)},       {"SCRIPT", reportPageScript()},
        {"LIBRARY_VERSION", xmlEscaped(chartLibraryVersion())}, {"NOTICE", xmlEscaped(chartLibraryNotice())},
        {"LICENCES", xmlEscaped(chartLibraryLicences())}};
    // Each {{NAME}} of the template takes its part; the parts themselves are not searched.
    std::string out;
    out.reserve(page.size() + parts.at("LIBRARY").size() + parts.at("DATA").size() + parts.at("SCRIPT").size());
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
        out += part->second;
        at = close + 2;
    }
    out.append(page, at, std::string::npos);
    return out;
}

}  // namespace replay
