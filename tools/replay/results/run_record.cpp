#include "replay/results/run_record.h"

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"

namespace replay {

namespace {

std::string rowsText(const RunRows& rows) {
    std::string text;
    for (const auto& [key, value] : rows) text += (text.empty() ? "" : ", ") + key + " = " + value;
    return text;
}

void member(std::string& json, const std::string& indent, const std::string& key, bool& first) {
    json += (first ? "\n" : ",\n") + indent;
    appendJsonString(json, key, JsonPlace::kFile);
    json += ": ";
    first = false;
}

void stringMember(std::string& json, const std::string& indent, const std::string& key, const std::string& value,
                  bool& first) {
    member(json, indent, key, first);
    appendJsonString(json, value, JsonPlace::kFile);
}

std::string rowsJson(const RunRows& rows, const std::string& indent) {
    std::string json = "{";
    bool first = true;
    for (const auto& [key, value] : rows) stringMember(json, indent + "  ", key, value, first);
    return json + (first ? "}" : "\n" + indent + "}");
}

std::string warmUpText(const RunRecord& record) {
    const WarmUp& warm = record.warmUp;
    std::string text;
    appendFormat(text, "%zu %s of look-back before the period; the trader needs %zu, so it ", warm.lookBack,
                 warm.lookBack == 1 ? "bar" : "bars", warm.needed);
    if (!warm.firstTradable) return text + "could trade on no bar of the period";
    appendFormat(text, "could trade from %s (bar %zu of the period)", record.tradableFrom.c_str(),
                 *warm.firstTradable - warm.lookBack + 1);
    return text;
}

}  // namespace

std::string runRecordText(const RunRecord& record) {
    std::string text = "run: timeframe " + record.timeframe;
    if (!record.historyTimeframe.empty() && record.historyTimeframe != record.timeframe) {
        text += " (made from the history's " + record.historyTimeframe + " bars)";
    }
    text += ", tick model " + record.tickModel + ", tradelib " + record.libraryVersion + "\n";
    for (const RunInput& input : record.inputs) {
        text += input.role + " file: " + input.name + (input.path.empty() ? " (bundled)" : "") + ", SHA-256 " +
                input.sha256 + "\n";
    }
    text += "warm-up: " + warmUpText(record) + "\n";
    if (!record.options.empty()) text += "options: " + rowsText(record.options) + "\n";
    text += "settings: " + rowsText(record.settings) + "\n";
    return text;
}

std::string runRecordJson(const RunRecord& record) {
    const std::string in = "    ";
    std::string json = "{";
    bool first = true;
    stringMember(json, in, "timeframe", record.timeframe, first);
    stringMember(json, in, "history_timeframe", record.historyTimeframe, first);
    stringMember(json, in, "tick_model", record.tickModel, first);
    stringMember(json, in, "library_version", record.libraryVersion, first);
    member(json, in, "inputs", first);
    json += "{";
    bool firstInput = true;
    for (const RunInput& input : record.inputs) {
        member(json, in + "  ", input.role, firstInput);
        json += "{";
        bool firstField = true;
        stringMember(json, in + "    ", "file", input.name, firstField);
        stringMember(json, in + "    ", "path", input.path, firstField);
        stringMember(json, in + "    ", "sha256", input.sha256, firstField);
        json += "\n" + in + "  }";
    }
    json += "\n" + in + "}";
    member(json, in, "warm_up", first);
    json += "{";
    bool firstWarm = true;
    member(json, in + "  ", "look_back_bars", firstWarm);
    json += std::to_string(record.warmUp.lookBack);
    member(json, in + "  ", "bars_needed", firstWarm);
    json += std::to_string(record.warmUp.needed);
    stringMember(json, in + "  ", "tradable_from", record.tradableFrom, firstWarm);
    json += "\n" + in + "}";
    member(json, in, "options", first);
    json += rowsJson(record.options, in);
    member(json, in, "settings", first);
    json += rowsJson(record.settings, in);
    return json + "\n  }";
}

std::string withRunRecord(const std::string& summaryJson, const RunRecord& record) {
    // The summary ends "\n}\n": the record goes in as its last member.
    const std::size_t end = summaryJson.rfind("\n}");
    if (end == std::string::npos) return summaryJson;
    return summaryJson.substr(0, end) + ",\n  \"run\": " + runRecordJson(record) + summaryJson.substr(end);
}

}  // namespace replay
