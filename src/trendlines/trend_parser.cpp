#include "trendlines/trend_parser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "frame/formatter.h"
#include "frame/letter_case.h"
#include "frame/text_buffer.h"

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

// The text a buffer holds after `text` was written into it from its start.
std::string textAsStored(const std::string& text, TextBufferRef buffer) {
    if (buffer.buffer == nullptr || buffer.count <= 0) return {};
    const uint64_t capacity = uint64_t{4} * static_cast<uint32_t>(buffer.count) - 1;
    return text.substr(0, text.size() < capacity ? text.size() : static_cast<std::size_t>(capacity));
}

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
          callerCase_(strings.description(request.index)),
          working_(lowerCaseCopy(callerCase_)) {}

    // The first occurrence of the kind fills its bit and parameters.
    bool add(TrendCommand kind) {
        const std::size_t pos = working_.find(trendCommandLowerName(kind));
        if (pos == std::string::npos) return false;
        const CommandSpan span = scanSpan(working_, pos + static_cast<std::size_t>(lengths_.length(kind)));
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
        return true;
    }

    // Every occurrence of the kind is cut out, one debug line each.
    bool remove(TrendCommand kind) {
        bool found = false;
        for (;;) {
            std::size_t pos = working_.find(trendCommandLowerName(kind));
            if (pos == std::string::npos) break;
            if (!found) record_.removeCommand(kind);
            found = true;
            const std::size_t end = scanSpan(working_, pos + static_cast<std::size_t>(lengths_.length(kind))).end;
            // Without the name lengths the span is empty: cut once, do not loop.
            const bool consumedNothing = end == pos;
            // A command at the end of the text takes its leading blanks with it.
            if (pos > 0 && end >= working_.size()) {
                while (pos > 0 && isBlank(working_[pos - 1])) --pos;
            }
            callerCase_.erase(pos, end - pos);
            std::string shortened = callerCase_;
            const std::string stored = textAsStored(shortened, textOut_);
            TextBufferWriter::replacing(textOut_.buffer, textOut_.count).flush(shortened);

            const std::string removed = working_.substr(pos, end - pos);
            appendFormatted(debugText_,
                            " --- debug: _TR_parseParams/remove: %s / %s  |  '%s'  |  pos/end=%d/%d  |  '%s'  =>  '%s'\n",
                            objectName_, trendCommandName(kind), working_.c_str(), static_cast<int>(pos),
                            static_cast<int>(end), removed.c_str(), stored.c_str());
            debug_.flush(debugText_);
            working_.erase(pos, end - pos);
            if (consumedNothing) break;
        }
        return found;
    }

private:
    TrendLineRecord record_;
    const char* objectName_;
    double factor_;
    TextBufferWriter debug_;
    TextBufferRef textOut_;
    const TrendCommandLengths& lengths_;
    // The description in the caller's letter case and in lower case; both
    // lose exactly the same spans.
    std::string callerCase_;
    std::string working_;
    std::string debugText_;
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
    bool found = false;
    for (TrendCommand kind = first; kind <= last; ++kind) {
        const bool kindFound = request.remove ? parser.remove(kind) : parser.add(kind);
        found = found || kindFound;
    }
    return found;
}

}  // namespace tradelib
