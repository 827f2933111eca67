#include "trendlines/trend_parser.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>
#include <system_error>

#include "frame/formatter.h"
#include "frame/letter_case.h"
#include "frame/text_buffer.h"
#include "frame/text_builder.h"

namespace tradelib {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNumberCharacter(char c) { return isDigit(c) || c == '.' || c == '-' || c == '+'; }

// The value of the longest prefix of a run of number characters of the form
// optional sign, digits, at most one decimal point, digits; 0 when that prefix
// holds no digit ("-", "+-5"). Read without the locale: the decimal point is
// always '.'.
double numberValue(std::string_view run) {
    std::size_t p = 0;
    bool negative = false;
    if (p < run.size() && (run[p] == '+' || run[p] == '-')) negative = run[p++] == '-';
    const std::size_t start = p;
    while (p < run.size() && isDigit(run[p])) ++p;
    const std::size_t integerEnd = p;
    std::size_t digits = integerEnd - start;
    if (p < run.size() && run[p] == '.') {
        ++p;
        const std::size_t fractionStart = p;
        while (p < run.size() && isDigit(run[p])) ++p;
        digits += p - fractionStart;
    }
    if (digits == 0) return 0.0;
    double magnitude = 0.0;
    const auto result = std::from_chars(run.data() + start, run.data() + p, magnitude, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when the whole part has a digit other than 0, else too small.
        bool large = false;
        for (std::size_t i = start; i < integerEnd; ++i) large = large || run[i] != '0';
        magnitude = large ? HUGE_VAL : 0.0;
    }
    return negative ? -magnitude : magnitude;
}

// The command's span after its name: optional bracket, up to two numbers
// separated by blanks or commas, trailing '%' signs, the rest of a bracket and
// the blanks after it.
struct CommandSpan {
    std::size_t end;
    std::string_view first;   // the runs of number characters, empty when absent
    std::string_view second;
};

CommandSpan scanSpan(std::string_view text, std::size_t start) {
    std::size_t p = start < text.size() ? start : text.size();
    const auto skipWhile = [&](auto belongs) {
        while (p < text.size() && belongs(text[p])) ++p;
    };
    const auto numberRun = [&] {
        const std::size_t from = p;
        skipWhile(isNumberCharacter);
        return text.substr(from, p - from);
    };
    CommandSpan span{};
    skipWhile(isBlank);
    const bool bracket = p < text.size() && text[p] == '(';
    if (bracket) {
        ++p;
        skipWhile(isBlank);
    }
    span.first = numberRun();
    skipWhile([](char c) { return isBlank(c) || c == ','; });
    span.second = numberRun();
    skipWhile([](char c) { return isBlank(c) || c == '%'; });
    if (bracket) {
        skipWhile([](char c) { return c != ')'; });
        if (p < text.size()) ++p;
    }
    skipWhile(isBlank);
    span.end = p;
    return span;
}

double givenValue(std::string_view run) { return run.empty() ? kNotGiven : numberValue(run); }

// Whether the lower-case `name` stands at `at` in `text`, whatever the
// letter case there.
bool nameAt(std::string_view text, std::size_t at, std::string_view name) {
    if (text.size() - at < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (toLowerLetter(text[at + i]) != name[i]) return false;
    }
    return true;
}

// The first position of each name of the kinds `first` to `last` in `text`,
// whatever the letter case (npos for a name it does not hold), found in one
// pass over the text.
void findCommandNames(std::string_view text, TrendCommand first, TrendCommand last, std::size_t* positions) {
    uint32_t missing = 0;
    for (TrendCommand kind = first; kind <= last; ++kind) {
        positions[kind] = std::string_view::npos;
        missing |= trendCommandBit(kind);
    }
    const TrendCommandsByFirstByte& startingWith = trendCommandsByFirstByte();
    for (std::size_t at = 0; at < text.size() && missing != 0; ++at) {
        uint32_t candidates = startingWith[static_cast<unsigned char>(toLowerLetter(text[at]))] & missing;
        while (candidates != 0) {
            const auto kind = static_cast<TrendCommand>(std::countr_zero(candidates));
            candidates &= candidates - 1;
            if (!nameAt(text, at, trendCommandLowerName(kind))) continue;
            positions[kind] = at;
            missing &= ~trendCommandBit(kind);
        }
    }
}

// How many characters of a text of `length` a buffer holds after the text
// was written into it from its start.
std::size_t storedLength(std::size_t length, TextBufferRef buffer) {
    if (buffer.buffer == nullptr || buffer.count <= 0) return 0;
    const uint64_t capacity = uint64_t{4} * static_cast<uint32_t>(buffer.count) - 1;
    return length < capacity ? length : static_cast<std::size_t>(capacity);
}

// A precision for "%.*s".
int shownLength(std::size_t length) { return length < INT_MAX ? static_cast<int>(length) : INT_MAX; }

class DescriptionParser {
public:
    DescriptionParser(ConstTrendLineStrings strings, TrendLineTable table, const TrendParseRequest& request,
                      TextBufferRef debug, TextBufferRef textOut, const TrendCommandLengths& lengths)
        : record_(table.record(request.index)),
          objectName_(strings.name(request.index)),
          factor_(request.factor),
          debug_(TextBufferWriter::replacing(debug.buffer, debug.count)),
          textOut_(textOut),
          lengths_(lengths),
          description_(strings.description(request.index)) {}

    // Records the kinds from `first` to `last` found in the description, in
    // kind order.
    bool addAll(TrendCommand first, TrendCommand last) {
        std::size_t positions[kTrendCommandCount];
        findCommandNames(description_, first, last, positions);
        bool found = false;
        for (TrendCommand kind = first; kind <= last; ++kind) {
            if (positions[kind] == std::string_view::npos) continue;
            add(kind, positions[kind]);
            found = true;
        }
        return found;
    }

    // Cuts the kinds from `first` to `last` out of the description, in kind
    // order.
    bool removeAll(TrendCommand first, TrendCommand last) {
        callerCase_ += description_;
        char* lower = working_.tail(description_.size());
        for (char c : description_) *lower++ = toLowerLetter(c);
        working_.commit(description_.size());
        bool found = false;
        for (TrendCommand kind = first; kind <= last; ++kind) {
            const bool kindFound = remove(kind);
            found = found || kindFound;
        }
        return found;
    }

private:
    // The first occurrence of the kind, at `pos`, fills its bit and
    // parameters. Around the name the description is read as it is: the
    // numbers and the characters between them are no letters, which the
    // letter case could change.
    void add(TrendCommand kind, std::size_t pos) {
        const CommandSpan span = scanSpan(description_, pos + static_cast<std::size_t>(lengths_.length(kind)));
        const TrendCommandInfo& info = trendCommandInfo(kind);
        record_.addCommand(kind);
        double distance = givenValue(span.first);
        double second = givenValue(span.second);
        if (distance == kNotGiven) distance = info.defaultDistance;
        if (second == kNotGiven) second = info.defaultSecond;
        switch (info.second) {
            case SecondValue::LimitDistance:
                // Compared before either value is multiplied; equal keeps the limit.
                second = distance > second ? 0.0 : second * factor_;
                break;
            case SecondValue::AsGiven:
                break;
            case SecondValue::Zero:
                second = 0.0;
                break;
            case SecondValue::Scaled:
                second *= factor_;
                break;
        }
        record_.setParam(kind, 0, distance * factor_);
        record_.setParam(kind, 1, second);
    }

    // Every occurrence of the kind is cut out, one debug line each.
    bool remove(TrendCommand kind) {
        bool found = false;
        for (;;) {
            std::size_t pos = working_.view().find(trendCommandLowerName(kind));
            if (pos == std::string_view::npos) break;
            if (!found) record_.removeCommand(kind);
            found = true;
            const std::size_t end = scanSpan(working_.view(), pos + static_cast<std::size_t>(lengths_.length(kind))).end;
            // Without the name lengths the span is empty: cut once, do not loop.
            const bool consumedNothing = end == pos;
            // A command at the end of the text takes its leading blanks with it.
            if (pos > 0 && end >= working_.size()) {
                while (pos > 0 && isBlank(working_.view()[pos - 1])) --pos;
            }
            callerCase_.erase(pos, end - pos);
            TextBufferWriter::replacing(textOut_.buffer, textOut_.count).print(callerCase_.view());

            FormattedLine line;
            const int length = formatLine(
                line, " --- debug: _TR_parseParams/remove: %s / %s  |  '%s'  |  pos/end=%d/%d  |  '%.*s'  =>  '%.*s'\n",
                objectName_, trendCommandName(kind), working_.c_str(), static_cast<int>(pos), static_cast<int>(end),
                shownLength(end - pos), working_.c_str() + pos, shownLength(storedLength(callerCase_.size(), textOut_)),
                callerCase_.c_str());
            debug_.print(std::string_view(line, static_cast<std::size_t>(length)));
            working_.erase(pos, end - pos);
            if (consumedNothing) break;
        }
        return found;
    }

    TrendLineRecord record_;
    const char* objectName_;
    double factor_;
    TextBufferWriter debug_;
    TextBufferRef textOut_;
    const TrendCommandLengths& lengths_;
    std::string_view description_;
    // For the cuts: the description in the caller's letter case and in lower
    // case; both lose exactly the same spans.
    TextBuilder callerCase_;
    TextBuilder working_;
};

}  // namespace

bool parseTrendLineParams(ConstTrendLineStrings strings, TrendLineTable table, const TrendParseRequest& request,
                          TextBufferRef debug, TextBufferRef textOut, const TrendCommandLengths& lengths) {
    DescriptionParser parser(strings, table, request, debug, textOut, lengths);
    const bool allKinds = request.kind < 0;
    if (allKinds) table.record(request.index).setCommands(0);
    if (!allKinds && !isTrendCommand(request.kind)) return false;
    const TrendCommand first = allKinds ? 0 : request.kind;
    const TrendCommand last = allKinds ? kTrendCommandCount - 1 : request.kind;
    return request.remove ? parser.removeAll(first, last) : parser.addAll(first, last);
}

}  // namespace tradelib
