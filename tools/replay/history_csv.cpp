#include "replay/history_csv.h"

#include <algorithm>

#include "replay/input_error.h"
#include "replay/mt4_time.h"
#include "replay/plain_text.h"

namespace replay {

namespace {

constexpr const char* kHeader = "Date,Time,Open,High,Low,Close,Volume";
constexpr const char* kFieldNames[7] = {"Date", "Time", "Open", "High", "Low", "Close", "Volume"};

std::vector<std::string_view> splitCommas(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string priceText(double value) {
    std::string text;
    appendFormat(text, "%.5f", value);
    return text;
}

// The decimals a price is written with: the digits after the point, less a
// decimal exponent ("1e-5" has 5); at most kMostDigits + 1.
int decimalsOf(std::string_view text) {
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponentAt);
    const std::size_t point = mantissa.find('.');
    long decimals = point == std::string_view::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    if (exponentAt != std::string_view::npos) {
        // The exponent read; only its size matters here, and past a few
        // digits every value lands at a bound.
        const std::string_view exponent = text.substr(exponentAt + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        long value = 0;
        for (const char c : exponent.substr(negative ? 1 : 0)) value = std::min(value * 10 + (c - '0'), 1000L);
        decimals += negative ? value : -value;
    }
    return static_cast<int>(std::clamp(decimals, 0L, static_cast<long>(kMostDigits + 1)));
}

class RowReader {
public:
    RowReader(const std::string& fileName, int line) : fileName_(fileName), line_(line) {}

    [[noreturn]] void fail(int field, const std::string& message) const {
        throw InputError(fileName_, line_, field < 0 ? "" : kFieldNames[field], message);
    }

    double price(int field, std::string_view text) const {
        const std::optional<double> value = parseDecimal(text);
        if (!value) fail(field, "not a number: " + quoted(std::string(text)));
        if (*value <= 0.0) fail(field, "a price must be above 0, not " + quoted(std::string(text)));
        return *value;
    }

private:
    const std::string& fileName_;
    int line_;
};

}  // namespace

int HistoryFile::mostDecimals() const {
    int most = 0;
    for (int decimals = 0; decimals < static_cast<int>(firstWithDecimals.size()); ++decimals) {
        if (firstWithDecimals[static_cast<std::size_t>(decimals)].line > 0) most = decimals;
    }
    return most;
}

const PriceAt* HistoryFile::firstBeyond(int digits) const {
    const PriceAt* first = nullptr;
    for (std::size_t decimals = static_cast<std::size_t>(std::max(digits + 1, 0)); decimals < firstWithDecimals.size();
         ++decimals) {
        const PriceAt& at = firstWithDecimals[decimals];
        if (at.line > 0 && (first == nullptr || at.line < first->line)) first = &at;
    }
    return first;
}

HistoryFile parseHistoryFile(std::string_view text, const std::string& fileName) {
    HistoryFile history;
    std::vector<Bar>& bars = history.bars;
    int previousLine = 0;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view row = line.text;
        if (trimBlanks(row).empty()) continue;
        if (line.number == 1 && !row.empty() && (row[0] < '0' || row[0] > '9')) {
            if (row != kHeader) {
                throw InputError(fileName, line.number, "header",
                                 "expected " + std::string(kHeader) + " or a first bar, found " + quoted(std::string(row)));
            }
            continue;
        }
        const RowReader reader(fileName, line.number);
        const std::vector<std::string_view> fields = splitCommas(row);
        if (fields.size() != 7) {
            reader.fail(-1, "expected 7 fields (" + std::string(kHeader) + "), found " + std::to_string(fields.size()));
        }
        const std::optional<int64_t> date = parseDate(fields[0]);
        if (!date) reader.fail(0, "expected a date YYYY.MM.DD from 1970 to 2037, found " + quoted(std::string(fields[0])));
        const std::optional<int64_t> clock = parseClock(fields[1]);
        if (!clock) reader.fail(1, "expected a time HH:MM, found " + quoted(std::string(fields[1])));

        Bar bar{};
        bar.time = *date + *clock;
        bar.open = reader.price(2, fields[2]);
        bar.high = reader.price(3, fields[3]);
        bar.low = reader.price(4, fields[4]);
        bar.close = reader.price(5, fields[5]);
        for (int field = 2; field <= 5; ++field) {
            PriceAt& first = history.firstWithDecimals[static_cast<std::size_t>(decimalsOf(fields[field]))];
            if (first.line == 0) first = PriceAt{line.number, kFieldNames[field], std::string(fields[field])};
        }
        const std::optional<double> volume = parseDecimal(fields[6]);
        if (!volume || *volume < 0.0) reader.fail(6, "expected a volume of 0 or more, found " + quoted(std::string(fields[6])));
        bar.volume = *volume;

        if (bar.high < bar.open || bar.high < bar.close || bar.high < bar.low) {
            reader.fail(3, "the high " + priceText(bar.high) + " lies below the bar's open, low or close");
        }
        if (bar.low > bar.open || bar.low > bar.close) {
            reader.fail(4, "the low " + priceText(bar.low) + " lies above the bar's open or close");
        }
        if (!bars.empty() && bar.time <= bars.back().time) {
            reader.fail(1, "the time goes backwards: " + formatTime(bar.time) + " is not after " +
                               formatTime(bars.back().time) + " on line " + std::to_string(previousLine));
        }
        if (bars.size() == kMaxBars) reader.fail(-1, "more than " + std::to_string(kMaxBars) + " bars");
        bars.push_back(bar);
        previousLine = line.number;
    }
    if (bars.empty()) throw InputError(fileName, 0, "", "the history holds no bars");
    return history;
}

HistoryFile readHistoryFile(const std::string& path) { return parseHistoryFile(readWholeFile(path), path); }

std::vector<Bar> parseHistory(std::string_view text, const std::string& fileName) {
    return parseHistoryFile(text, fileName).bars;
}

std::vector<Bar> readHistory(const std::string& path) { return readHistoryFile(path).bars; }

std::vector<Bar> barsBetween(const std::vector<Bar>& bars, int64_t first, int64_t last) {
    const auto begin = std::lower_bound(bars.begin(), bars.end(), first, [](const Bar& bar, int64_t time) { return bar.time < time; });
    const auto end = std::upper_bound(begin, bars.end(), last, [](int64_t time, const Bar& bar) { return time < bar.time; });
    return std::vector<Bar>(begin, end);
}

}  // namespace replay
