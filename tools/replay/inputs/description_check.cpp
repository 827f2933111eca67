#include "replay/inputs/description_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "frame/letter_case.h"
#include "replay/base/plain_text.h"

namespace replay {

namespace {

using tradelib::isLetter;
using tradelib::lowerCaseCopy;

// The value the library reads for a number written as not given.
constexpr double kNotGiven = 9999999.0;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberCharacter(char c) { return isDigit(c) || c == '.' || c == '-' || c == '+'; }

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string nameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// How the library reads a run of number characters: the value of its longest
// prefix of the form sign, digits, point, digits; 0 when that prefix holds
// no digit.
struct NumberReading {
    double value = 0.0;
    bool hasDigit = false;
    bool whole = false;  // the prefix is the whole run: the number reads as written
};

NumberReading readNumber(std::string_view run) {
    std::size_t p = 0;
    if (p < run.size() && (run[p] == '+' || run[p] == '-')) ++p;
    const std::size_t start = p;
    while (p < run.size() && isDigit(run[p])) ++p;
    if (p < run.size() && run[p] == '.') {
        ++p;
        while (p < run.size() && isDigit(run[p])) ++p;
    }
    NumberReading reading;
    reading.hasDigit = std::any_of(run.begin() + static_cast<std::ptrdiff_t>(start),
                                   run.begin() + static_cast<std::ptrdiff_t>(p), isDigit);
    reading.whole = reading.hasDigit && p == run.size();
    if (reading.hasDigit) {
        const auto result = std::from_chars(run.data() + start, run.data() + p, reading.value, std::chars_format::fixed);
        if (result.ec == std::errc::result_out_of_range) reading.value = HUGE_VAL;
        if (run[0] == '-') reading.value = -reading.value;
    }
    return reading;
}

std::string numberText(double value) {
    std::string text;
    appendFormat(text, "%.10g", value);
    return text;
}

// A number written as a word, where a distance is meant.
std::optional<int> spelledNumber(const std::string& lowerWord) {
    static const std::vector<std::pair<const char*, int>> kWords = {
        {"zero", 0},      {"one", 1},        {"two", 2},         {"three", 3},      {"four", 4},      {"five", 5},
        {"six", 6},       {"seven", 7},      {"eight", 8},       {"nine", 9},       {"ten", 10},      {"eleven", 11},
        {"twelve", 12},   {"thirteen", 13},  {"fourteen", 14},   {"fifteen", 15},   {"sixteen", 16},  {"seventeen", 17},
        {"eighteen", 18}, {"nineteen", 19},  {"twenty", 20},     {"thirty", 30},    {"forty", 40},    {"fifty", 50},
        {"sixty", 60},    {"seventy", 70},   {"eighty", 80},     {"ninety", 90},    {"hundred", 100},
    };
    for (const auto& [word, value] : kWords) {
        if (lowerWord == word) return value;
    }
    return std::nullopt;
}

// What a command's second number is to the trader, by the command's group
// (its name without the side).
enum class SecondNumber {
    Limit,     // start, reversal: a limit beyond the distance; 0 for none
    Percent,   // take profit: the percent to close there; 0 for a target
    Distance,  // profit stop loss: the distance of the stop it moves to
    Unused,    // add, close stop loss: the library keeps it, no filter reads it
    Dropped,   // stop loss: the library stores 0 whatever is written
    Listed,    // stop and limit orders: kept and drawn, not traded
};

SecondNumber secondNumberOf(const std::string& lowerName) {
    const std::size_t side = lowerName.rfind("buy", 0) == 0 ? 3 : lowerName.rfind("sell", 0) == 0 ? 4 : 0;
    const std::string group = lowerName.substr(side);
    if (group == "start" || group == "reversal") return SecondNumber::Limit;
    if (group == "tp") return SecondNumber::Percent;
    if (group == "profitsl") return SecondNumber::Distance;
    if (group == "add" || group == "closesl") return SecondNumber::Unused;
    if (group == "sl") return SecondNumber::Dropped;
    return SecondNumber::Listed;
}

class Checker {
public:
    Checker(std::string_view description, const DescriptionPlace& place, const std::vector<std::string>& names)
        : text_(description), lower_(lowerCaseCopy(description)), place_(place), names_(names) {
        for (const std::string& name : names_) lowerNames_.push_back(lowerCaseCopy(name));
    }

    Warnings run() {
        checkWords();
        // The library reads the first occurrence of each command word; they
        // are checked in the order they stand in.
        std::vector<std::pair<std::size_t, std::size_t>> found;  // position, kind
        for (std::size_t kind = 0; kind < lowerNames_.size(); ++kind) {
            const std::size_t at = lowerNames_[kind].empty() ? std::string::npos : lower_.find(lowerNames_[kind]);
            if (at != std::string::npos) found.emplace_back(at, kind);
        }
        std::sort(found.begin(), found.end());
        for (const auto& [at, kind] : found) checkCommand(at, kind);
        return warnings_;
    }

private:
    struct Token {
        std::size_t at;
        std::string_view text;
    };

    std::string column(std::size_t at) const { return "at column " + std::to_string(place_.offset + at + 1); }

    [[noreturn]] void fail(const std::string& message) const {
        throw InputError(place_.file, place_.line, "description", message);
    }

    void warn(const std::string& message) {
        warnings_.push_back(inputWarning(place_.file, place_.line, "description", message));
    }

    // "TOKEN" at column C after NAME: PROBLEM
    std::string about(const Token& token, const std::string& name, const std::string& problem) const {
        return quoted(std::string(token.text)) + " " + column(token.at) + " after " + name + ": " + problem;
    }

    bool startsCommandWord(std::size_t at) const {
        return std::any_of(lowerNames_.begin(), lowerNames_.end(), [&](const std::string& name) {
            return !name.empty() && lower_.compare(at, name.size(), name) == 0;
        });
    }

    // Every word that begins like a command word must be one, and one at
    // least must be there: a typo would otherwise leave the line silent.
    void checkWords() const {
        bool found = false;
        std::size_t i = 0;
        while (i < text_.size()) {
            if (!isLetter(text_[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text_.size() && isLetter(text_[i])) ++i;
            const std::string word(text_.substr(start, i - start));
            const std::string lower = lowerCaseCopy(word);
            if (lower.rfind("buy", 0) != 0 && lower.rfind("sell", 0) != 0) continue;
            if (std::find(lowerNames_.begin(), lowerNames_.end(), lower) != lowerNames_.end()) {
                found = true;
                continue;
            }
            fail(unknownWord(word, lower, start));
        }
        if (!found) {
            fail(text_.empty() ? "missing (expected command words such as buyStart)"
                               : "no command word in " + quoted(std::string(text_)) + " (command words: " +
                                     nameList(names_) + ")");
        }
    }

    // The message for a word that begins like a command word and is none,
    // with the nearest command word when one is close.
    std::string unknownWord(const std::string& word, const std::string& lower, std::size_t start) const {
        std::string message = "unknown command word " + quoted(word) + " " + column(start);
        const std::string* nearest = nullptr;
        std::size_t nearestDistance = 3;
        for (std::size_t kind = 0; kind < names_.size(); ++kind) {
            const std::size_t distance = editDistance(lower, lowerNames_[kind]);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &names_[kind];
            }
        }
        if (nearest != nullptr) return message + " (did you mean " + *nearest + "?)";
        return message + " (command words: " + nameList(names_) + ")";
    }

    // A command's numbers as the library scans them after its word: blanks,
    // an optional '(', a run of number characters, blanks and commas, a
    // second run.
    struct CommandNumbers {
        Token first;
        Token next;
        std::size_t end;  // where the text after the numbers begins
    };

    CommandNumbers scanNumbers(std::size_t from) const {
        std::size_t p = from;
        const auto skip = [&](auto belongs) {
            while (p < lower_.size() && belongs(lower_[p])) ++p;
        };
        const auto run = [&] {
            const std::size_t start = p;
            skip(isNumberCharacter);
            return Token{start, std::string_view(text_).substr(start, p - start)};
        };
        skip(isBlank);
        if (p < lower_.size() && lower_[p] == '(') {
            ++p;
            skip(isBlank);
        }
        const Token first = run();
        skip([](char c) { return isBlank(c) || c == ','; });
        const Token next = run();
        return CommandNumbers{first, next, p};
    }

    void checkCommand(std::size_t at, std::size_t kind) {
        const std::string& name = names_[kind];
        const std::string& lowerName = lowerNames_[kind];
        const SecondNumber second = secondNumberOf(lowerName);
        const auto [first, next, afterNumbers] = scanNumbers(at + lowerName.size());

        std::optional<double> distance;
        if (first.text.empty()) {
            checkWordForDistance(first.at, name);
        } else {
            distance = checkDistance(first, name);
        }
        const NumberReading secondReading = readNumber(next.text);
        // A second run without a digit reads as 0, which is what a missing
        // second number gives the trader too.
        const bool hasSecond = secondReading.hasDigit;
        if (hasSecond && first.text.empty()) {
            fail(about(next, name, "the comma before it makes it the second number, and the distance is missing"));
        }
        if (hasSecond) checkSecond(next, secondReading, distance, name, second);
        if (!hasSecond && second == SecondNumber::Percent && distance && next.at < lower_.size() && lower_[next.at] == '%') {
            warn(about(first, name, "a \"%\" after the only number leaves it the distance, and the percent 0 (a "
                                    "percent comes second: " + name + " DISTANCE, " + numberText(*distance) + "%)"));
        }
        checkNumberTooMany(afterNumbers, name, hasSecond, second);

        const std::size_t again = lower_.find(lowerName, at + lowerName.size());
        if (again != std::string::npos) {
            warn(name + " " + column(again) + " is not read: the library reads the first " + name + " of a line only");
        }
    }

    // Where a distance would be, a word other than a command word leaves the
    // command its default distance.
    void checkWordForDistance(std::size_t at, const std::string& name) {
        if (at >= lower_.size() || !isLetter(lower_[at]) || startsCommandWord(at)) return;
        std::size_t end = at;
        while (end < lower_.size() && isLetter(lower_[end])) ++end;
        const Token word{at, std::string_view(text_).substr(at, end - at)};
        if (const std::optional<int> value = spelledNumber(lower_.substr(at, end - at))) {
            fail(about(word, name, "not a number (did you mean " + std::to_string(*value) + "?)"));
        }
        warn(about(word, name, "not a number, so " + name + " takes its default distance"));
    }

    double checkDistance(const Token& token, const std::string& name) const {
        const NumberReading reading = readNumber(token.text);
        checkReadsAsWritten(token, reading, name);
        if (reading.value < 0.0) {
            fail(about(token, name, "a distance must not be negative (did you mean " + numberText(-reading.value) + "?)"));
        }
        return reading.value;
    }

    void checkReadsAsWritten(const Token& token, const NumberReading& reading, const std::string& name) const {
        if (!reading.whole) fail(about(token, name, "not a number (the library reads " + numberText(reading.value) + ")"));
        if (reading.value == kNotGiven) {
            fail(about(token, name, "the library takes this number for one not given, so the default applies"));
        }
    }

    void checkSecond(const Token& token, const NumberReading& reading, std::optional<double> distance,
                     const std::string& name, SecondNumber second) {
        checkReadsAsWritten(token, reading, name);
        if (second == SecondNumber::Dropped) fail(about(token, name, name + " takes one number, its distance"));
        if (second == SecondNumber::Percent) {
            if (reading.value < 0.0 || reading.value > 100.0) fail(about(token, name, "a percent must lie from 0 to 100"));
            return;
        }
        if (reading.value < 0.0) {
            fail(about(token, name, second == SecondNumber::Limit ? "a limit must not be negative"
                                                                  : "a second number must not be negative"));
        }
        if (second == SecondNumber::Unused) warn(about(token, name, "the trader does not use a second number of " + name));
        if (second == SecondNumber::Limit && reading.value > 0.0 && distance && *distance > reading.value) {
            warn(about(token, name, "a limit within the distance " + numberText(*distance) +
                                        " is no limit: the library drops it"));
        }
    }

    // A number after the ones the library reads is left as text.
    void checkNumberTooMany(std::size_t from, const std::string& name, bool hasSecond, SecondNumber second) {
        std::size_t p = from;
        bool percent = false;
        while (p < lower_.size() && (isBlank(lower_[p]) || lower_[p] == ',' || lower_[p] == '%')) {
            percent = percent || lower_[p] == '%';
            ++p;
        }
        const std::size_t start = p;
        while (p < lower_.size() && isNumberCharacter(lower_[p])) ++p;
        const Token extra{start, std::string_view(text_).substr(start, p - start)};
        if (!readNumber(extra.text).hasDigit) return;
        if (hasSecond) {
            fail(about(extra, name, second == SecondNumber::Dropped ? name + " takes one number, its distance"
                                                                    : name + " takes two numbers at most"));
        }
        fail(about(extra, name, percent ? "the library does not read a number after the \"%\""
                                        : "the library does not read it"));
    }

    std::string_view text_;
    std::string lower_;
    const DescriptionPlace& place_;
    const std::vector<std::string>& names_;
    std::vector<std::string> lowerNames_;
    Warnings warnings_;
};

}  // namespace

Warnings checkDescription(std::string_view description, const DescriptionPlace& place,
                          const std::vector<std::string>& commandNames) {
    return Checker(description, place, commandNames).run();
}

}  // namespace replay
