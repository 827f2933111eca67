#include "replay/report_detail.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace replay {

namespace {

// Bar ranges apart from one another; ranges that meet or touch merge.
class RangeSet {
public:
    // The bars of first..last that the set does not hold yet.
    std::size_t missing(const BarRange& range) const {
        std::size_t held = 0;
        for (auto at = firstTouching(range.first); at != ranges_.end() && at->first <= range.last; ++at) {
            const std::size_t from = std::max(at->first, range.first), to = std::min(at->second, range.last);
            if (from <= to) held += to - from + 1;
        }
        return range.last - range.first + 1 - held;
    }

    void add(BarRange range) {
        auto at = firstTouching(range.first);
        while (at != ranges_.end() && at->first <= range.last + 1) {
            range.first = std::min(range.first, at->first);
            range.last = std::max(range.last, at->second);
            at = ranges_.erase(at);
        }
        ranges_.emplace(range.first, range.last);
    }

    std::vector<BarRange> ranges() const {
        std::vector<BarRange> list;
        for (const auto& [first, last] : ranges_) list.push_back(BarRange{first, last});
        return list;
    }

private:
    // The first range that ends at or after the bar before `bar`.
    std::map<std::size_t, std::size_t>::const_iterator firstTouching(std::size_t bar) const {
        auto at = ranges_.upper_bound(bar);
        if (at != ranges_.begin() && std::prev(at)->second + 1 >= bar) --at;
        return at;
    }

    std::map<std::size_t, std::size_t> ranges_;
};

// The windows of one order at a level of `size` bars whose bars o and c hold its opening and its close.
std::vector<BarRange> orderWindows(std::size_t o, std::size_t c, std::size_t size, const DetailBudget& budget) {
    const auto window = [&](std::size_t from, std::size_t to, std::size_t before, std::size_t after) {
        return BarRange{from - std::min(from, before), std::min(size - 1, to + after)};
    };
    if (c - o <= budget.longest) return {window(o, c, budget.margin, budget.margin)};
    return {window(o, o, budget.margin, budget.longest / 2), window(c, c, budget.longest / 2, budget.margin)};
}

}  // namespace

std::vector<std::vector<BarRange>> detailRanges(const BarPyramid& pyramid, const std::vector<OrderSpan>& orders,
                                                const DetailBudget& budget) {
    const std::size_t levels = pyramid.levels();
    std::vector<std::vector<BarRange>> ranges(levels);
    // Whole levels from the coarsest down, while they fit together.
    std::size_t whole = levels;
    std::size_t wholeBars = 0;
    while (whole > 0) {
        wholeBars += pyramid.size(whole - 1);
        if (whole < levels && wholeBars > budget.wholeBars) break;
        --whole;
        ranges[whole].push_back(BarRange{0, pyramid.size(whole) - 1});
    }

    std::vector<const OrderSpan*> byWeight;
    for (const OrderSpan& order : orders) byWeight.push_back(&order);
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [](const OrderSpan* a, const OrderSpan* b) { return a->weight > b->weight; });
    for (std::size_t level = 0; level < whole; ++level) {
        RangeSet held;
        std::size_t left = budget.windowBars;
        for (const OrderSpan* order : byWeight) {
            const std::vector<BarRange> windows =
                orderWindows(pyramid.indexOf(level, order->openBar), pyramid.indexOf(level, order->closeBar),
                             pyramid.size(level), budget);
            std::size_t added = 0;
            for (const BarRange& window : windows) added += held.missing(window);
            if (added > left) continue;
            for (const BarRange& window : windows) held.add(window);
            left -= added;
        }
        ranges[level] = held.ranges();
    }
    return ranges;
}

}  // namespace replay
