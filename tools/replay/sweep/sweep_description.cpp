#include "replay/sweep/sweep_description.h"

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/session/options.h"

namespace replay {

SweepDescription describeSweep(const SweepPlan& plan) {
    SweepDescription description;
    description.passes = plan.passes.size();
    description.shard = plan.shard;
    description.shards = plan.shards;
    description.order = plan.order;
    if (plan.sample && *plan.sample < *plan.grid.size()) {
        description.sample = std::to_string(*plan.sample) + ", seed " + std::to_string(plan.seed);
    }
    if (plan.genetic) {
        description.search = "genetic, budget " + std::to_string(plan.budget) + ", seed " + std::to_string(plan.seed);
    }
    for (const SweepMarket& market : plan.grid.markets) description.histories.push_back(market.label);
    for (const SweepAxis& axis : plan.grid.axes) description.axes.push_back({axis.key, axis.values});
    return description;
}

std::string descriptionText(const SweepDescription& description) {
    std::string text = "# tradelib-replay sweep: tradelib-replay --merge joins the results of its shards\n";
    text += "passes = " + std::to_string(description.passes) + "\n";
    text += "shard = " + std::to_string(description.shard) + "/" + std::to_string(description.shards) + "\n";
    text += "sort = " + orderText(description.order) + "\n";
    if (!description.sample.empty()) text += "sample = " + description.sample + "\n";
    if (!description.search.empty()) text += "search = " + description.search + "\n";
    for (const std::string& history : description.histories) text += "history = " + history + "\n";
    for (const SweepDescription::Axis& axis : description.axes) {
        text += "vary " + axis.key + " = ";
        for (std::size_t i = 0; i < axis.values.size(); ++i) text += (i > 0 ? "," : "") + axis.values[i];
        text += "\n";
    }
    return text;
}

SweepDescription readDescription(std::string_view text, const std::string& file) {
    SweepDescription description;
    bool passes = false, shard = false, sort = false;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const std::size_t equals = content.find('=');
        const std::string key(trimBlanks(content.substr(0, equals)));
        const std::string value(equals == std::string_view::npos ? "" : trimBlanks(content.substr(equals + 1)));
        const auto fail = [&](const std::string& why) { throw InputError(file, line.number, key, why); };
        if (equals == std::string_view::npos) {
            throw InputError(file, line.number, "", "expected key = value, found " + quoted(std::string(content)));
        } else if (key == "passes") {
            const std::optional<int32_t> count = parseWhole(value);
            if (!count || *count < 0 || static_cast<uint64_t>(*count) > kMostPasses) {
                fail("not a count of passes: " + quoted(value));
            }
            description.passes = static_cast<uint64_t>(*count);
            passes = true;
        } else if (key == "shard") {
            const std::size_t slash = value.find('/');
            const std::optional<int32_t> part = parseWhole(value.substr(0, slash));
            const std::optional<int32_t> parts = slash == std::string::npos ? std::nullopt : parseWhole(value.substr(slash + 1));
            if (!part || !parts || *part < 1 || *part > *parts) fail("expected K/N, not " + quoted(value));
            description.shard = *part;
            description.shards = *parts;
            shard = true;
        } else if (key == "sort") {
            try {
                description.order = sweepOrder(value);
            } catch (const UsageError& error) {
                fail(error.what());
            }
            sort = true;
        } else if (key == "sample") {
            description.sample = value;
        } else if (key == "search") {
            description.search = value;
        } else if (key == "history") {
            description.histories.push_back(value);
        } else if (key.starts_with("vary ")) {
            // Values never hold a comma (a comma makes a list), so the list
            // reads back whatever each value looks like.
            SweepDescription::Axis axis{std::string(trimBlanks(std::string_view(key).substr(5))), {}};
            std::size_t start = 0;
            for (std::size_t comma = value.find(','); ; comma = value.find(',', start)) {
                axis.values.push_back(value.substr(start, comma == std::string::npos ? comma : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            description.axes.push_back(std::move(axis));
        } else {
            fail("not a line of a sweep's description");
        }
    }
    if (!passes || !shard || !sort) throw InputError(file, 0, "", "expected the lines passes, shard and sort");
    return description;
}

}  // namespace replay
