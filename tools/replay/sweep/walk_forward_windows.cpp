#include "replay/sweep/walk_forward_windows.h"

#include <algorithm>

#include "market/civil_date.h"
#include "replay/base/plain_text.h"
#include "replay/session/options.h"

namespace replay {

namespace {

WalkLength lengthOf(std::string_view text, const std::string& whole) {
    WalkLength length;
    if (!text.empty() && text.back() == 'm') {
        length.months = true;
        text.remove_suffix(1);
    }
    const std::optional<int32_t> count = parseWhole(text);
    if (!count || *count < 1) {
        throw UsageError("option --walk-forward needs IS:OOS[:STEP], each a number of bars (500) or of months (6m) "
                         "above 0, not \"" + whole + "\"");
    }
    length.count = *count;
    return length;
}

// The start of the month `months` after the one `time` falls in.
int64_t monthsOn(int64_t time, int64_t months) {
    const tradelib::CivilDate date = tradelib::civilDate(tradelib::floorDiv(time, tradelib::kSecondsPerDay));
    const int64_t month = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
    const auto year = static_cast<int32_t>(tradelib::floorDiv(month, 12));
    const auto monthOfYear = static_cast<int32_t>(month - static_cast<int64_t>(year) * 12 + 1);
    return *tradelib::daysFromCivil(year, monthOfYear, 1) * tradelib::kSecondsPerDay;
}

// The first bar at or after `time`.
std::size_t firstFrom(const std::vector<Bar>& bars, int64_t time) {
    return static_cast<std::size_t>(
        std::partition_point(bars.begin(), bars.end(), [time](const Bar& bar) { return bar.time < time; }) - bars.begin());
}

// Where a stretch of `length` that starts at bar `first` ends: the index
// after its last bar. In months it ends before the first bar of the month
// `length` months after the one it starts in.
std::size_t endOf(const std::vector<Bar>& bars, std::size_t first, const WalkLength& length) {
    if (!length.months) return std::min(bars.size(), first + static_cast<std::size_t>(length.count));
    return firstFrom(bars, monthsOn(bars[first].time, length.count));
}

// Where window `window` of a rolling walk-forward starts.
std::size_t windowStart(const std::vector<Bar>& bars, const WalkLength& step, int64_t window) {
    if (step.months) return firstFrom(bars, monthsOn(bars.front().time, window * step.count));
    return static_cast<std::size_t>(std::min<int64_t>(window * step.count, static_cast<int64_t>(bars.size())));
}

}  // namespace

WalkForwardPlan parseWalkForward(const std::string& text, bool anchored) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t colon = text.find(':');; colon = text.find(':', start)) {
        parts.push_back(std::string_view(text).substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        throw UsageError("option --walk-forward needs IS:OOS[:STEP], not \"" + text + "\"");
    }
    WalkForwardPlan plan;
    plan.inSample = lengthOf(parts[0], text);
    plan.outOfSample = lengthOf(parts[1], text);
    plan.step = parts.size() == 3 ? lengthOf(parts[2], text) : plan.outOfSample;
    plan.anchored = anchored;
    return plan;
}

std::vector<WalkWindow> walkForwardWindows(const std::vector<Bar>& bars, const WalkForwardPlan& plan) {
    std::vector<WalkWindow> windows;
    if (bars.empty()) return windows;
    for (int64_t window = 0;; ++window) {
        const std::size_t rollingFirst = windowStart(bars, plan.step, window);
        if (rollingFirst >= bars.size()) break;
        // An anchored window's in-sample stretch ends where the rolling one's does, begun at the first bar.
        const std::size_t inFirst = plan.anchored ? 0 : rollingFirst;
        const std::size_t inEnd = endOf(bars, rollingFirst, plan.inSample);
        if (inEnd >= bars.size()) break;
        const std::size_t outEnd = endOf(bars, inEnd, plan.outOfSample);
        windows.push_back(WalkWindow{inFirst, inEnd - 1, inEnd, outEnd - 1});
    }
    return windows;
}

}  // namespace replay
