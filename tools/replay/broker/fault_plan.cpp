#include "replay/broker/fault_plan.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace replay {

namespace {

struct FaultInfo {
    const char* name;
    int32_t error;
};

constexpr std::array<FaultInfo, kFaultKinds> kFaults{{
    {"requote", 138},
    {"offquotes", 136},
    {"busy", 146},
    {"timeout", 128},
    {"timeout-applied", 128},
    {"noconnection", 6},
    {"invalidstops", 130},
    {"unchanged", 1},
    {"comment", 0},
    {"handsl", 0},
    {"handclose", 0},
    {"reinit", 0},
    {"restart", 0},
}};

std::string kindList() {
    std::string list;
    for (const FaultInfo& info : kFaults) list += (list.empty() ? "" : ", ") + std::string(info.name);
    return list;
}

std::optional<Fault> faultByName(const std::string& name) {
    for (int kind = 0; kind < kFaultKinds; ++kind) {
        if (name == kFaults[static_cast<std::size_t>(kind)].name) return static_cast<Fault>(kind);
    }
    return std::nullopt;
}

// A whole number of 0 or more, all of `text`.
std::optional<uint64_t> wholeNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) {
        return std::nullopt;
    }
    return std::strtoull(text.c_str(), nullptr, 10);
}

// A chance from 0 to 1, or a percent from 0% to 100%.
std::optional<double> chance(const std::string& text) {
    const bool percent = !text.empty() && text.back() == '%';
    const std::string number = percent ? text.substr(0, text.size() - 1) : text;
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    if (errno != 0 || end != number.c_str() + number.size()) return std::nullopt;
    const double rate = percent ? value / 100.0 : value;
    if (!std::isfinite(rate) || rate < 0.0 || rate > 1.0) return std::nullopt;
    return rate;
}

[[noreturn]] void refuse(const std::string& item, const std::string& why) {
    throw std::invalid_argument("\"" + item + "\": " + why);
}

}  // namespace

const char* faultName(Fault fault) { return kFaults[static_cast<std::size_t>(fault)].name; }

int32_t faultError(Fault fault) { return kFaults[static_cast<std::size_t>(fault)].error; }

FaultPlan parseFaultPlan(const std::string& written) {
    FaultPlan plan;
    std::size_t start = 0;
    while (start <= written.size()) {
        const std::size_t comma = std::min(written.find(',', start), written.size());
        const std::string item = written.substr(start, comma - start);
        start = comma + 1;
        if (item.empty()) {
            if (comma == written.size() && !written.empty()) break;
            refuse(item, "an empty item (items are separated by single commas)");
        }
        if (item == "ecn") {
            plan.ecn = true;
            continue;
        }
        const std::size_t mark = item.find_first_of("=@");
        if (mark == std::string::npos) refuse(item, "expected KIND=RATE, KIND@BAR, ecn, slippage=N or seed=N");
        const std::string key = item.substr(0, mark);
        const std::string value = item.substr(mark + 1);
        if (item[mark] == '=' && key == "seed") {
            const std::optional<uint64_t> seed = wholeNumber(value);
            if (!seed) refuse(item, "the seed must be a whole number of 0 or more");
            plan.seed = *seed;
            continue;
        }
        if (item[mark] == '=' && key == "slippage") {
            const std::optional<uint64_t> points = wholeNumber(value);
            if (!points || *points > 1000) refuse(item, "the slippage must be a whole number of points from 0 to 1000");
            plan.slippage = static_cast<int32_t>(*points);
            continue;
        }
        if (item[mark] == '=' && key == "all") {
            const std::optional<double> rate = chance(value);
            if (!rate) refuse(item, "a rate from 0 to 1 (or 0% to 100%) is needed");
            for (int kind = 0; kind < kRequestFaults; ++kind) plan.rates[static_cast<std::size_t>(kind)] = *rate;
            continue;
        }
        const std::optional<Fault> fault = faultByName(key);
        if (!fault) refuse(item, "unknown fault \"" + key + "\" (faults: " + kindList() + "; also all, ecn, slippage, seed)");
        const std::size_t index = static_cast<std::size_t>(*fault);
        if (item[mark] == '@') {
            const std::optional<uint64_t> bar = wholeNumber(value);
            if (!bar) refuse(item, "a bar of the replay, a whole number from 0, is needed after @");
            plan.bars[index].insert(static_cast<int64_t>(*bar));
        } else {
            const std::optional<double> rate = chance(value);
            if (!rate) refuse(item, "a rate from 0 to 1 (or 0% to 100%) is needed");
            plan.rates[index] = *rate;
        }
    }
    return plan;
}

}  // namespace replay
