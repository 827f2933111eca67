#include "replay/outputs/report_detail.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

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

// An order and its place in the list.
struct Ranked {
    OrderSpan span;
    std::size_t position;
};

// Whether `a` comes before `b`: the heavier first, then the lower order, then
// the earlier in the list. Weights that compare neither way count as equal.
bool before(const Ranked& a, const Ranked& b) {
    if (a.span.weight > b.span.weight) return true;
    if (b.span.weight > a.span.weight) return false;
    if (a.span.order != b.span.order) return a.span.order < b.span.order;
    return a.position < b.position;
}

// Hands `visit` the orders heaviest first until it returns false: each pass
// over the list picks the next batch after the last one handed over.
template <class Visit>
void forHeaviestFirst(const SpillList<OrderSpan>& orders, Visit&& visit) {
    constexpr std::size_t kBatch = 16384;
    std::vector<Ranked> batch;
    batch.reserve(2 * kBatch);
    std::optional<Ranked> last;
    for (;;) {
        batch.clear();
        std::size_t position = 0;
        for (const OrderSpan& span : orders) {
            const Ranked ranked{span, position++};
            if (last && !before(*last, ranked)) continue;
            batch.push_back(ranked);
            if (batch.size() == 2 * kBatch) {
                std::nth_element(batch.begin(), batch.begin() + kBatch, batch.end(), before);
                batch.resize(kBatch);
            }
        }
        std::sort(batch.begin(), batch.end(), before);
        const bool more = batch.size() > kBatch;
        if (more) batch.resize(kBatch);
        for (const Ranked& ranked : batch) {
            if (!visit(ranked.span)) return;
        }
        if (!more && batch.size() < kBatch) return;
        last = batch.back();
    }
}

}  // namespace

std::vector<std::vector<BarRange>> detailRanges(const BarPyramid& pyramid, const SpillList<OrderSpan>& orders,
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

    // Each finer level takes the orders heaviest first, as long as their
    // windows fit what is left of its budget.
    std::vector<RangeSet> held(whole);
    std::vector<std::size_t> left(whole, budget.windowBars);
    const auto take = [&](const OrderSpan& order) {
        for (std::size_t level = 0; level < whole; ++level) {
            const std::vector<BarRange> windows =
                orderWindows(pyramid.indexOf(level, order.openBar), pyramid.indexOf(level, order.closeBar),
                             pyramid.size(level), budget);
            std::size_t added = 0;
            for (const BarRange& window : windows) added += held[level].missing(window);
            if (added > left[level]) continue;
            for (const BarRange& window : windows) held[level].add(window);
            left[level] -= added;
        }
    };
    // Once no level has room left, an order can only add what is held already.
    const auto full = [&] { return std::all_of(left.begin(), left.end(), [](std::size_t room) { return room == 0; }); };
    if (whole > 0) forHeaviestFirst(orders, [&](const OrderSpan& order) {
        take(order);
        return !full();
    });
    for (std::size_t level = 0; level < whole; ++level) ranges[level] = held[level].ranges();
    return ranges;
}

}  // namespace replay
