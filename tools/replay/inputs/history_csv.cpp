#include "replay/inputs/history_csv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/hst_file.h"
#include "replay/inputs/mt4_time.h"

namespace replay {

namespace {

constexpr const char* kHeader = "Date,Time,Open,High,Low,Close,Volume";
constexpr const char* kFieldNames[7] = {"Date", "Time", "Open", "High", "Low", "Close", "Volume"};

constexpr std::size_t kFields = 7;

// The fields of a row, when it has kFields; `count` is how many it has.
struct RowFields {
    std::array<std::string_view, kFields> field;
    std::size_t count = 0;
};

// One pass over the row's characters: a row is some 40 of them, too few
// for a search call per field to pay.
RowFields splitCommas(std::string_view text) {
    RowFields fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',') continue;
        if (fields.count < kFields) fields.field[fields.count] = text.substr(start, i - start);
        ++fields.count;
        start = i + 1;
    }
    return fields;
}

std::string priceText(double value) {
    std::string text;
    appendFormat(text, "%.5f", value);
    return text;
}

// The decimals a price is written with: the digits after the point, less a
// decimal exponent ("1e-5" has 5); at most kMostDigits + 1.
int decimalsOf(std::string_view text) {
    std::size_t exponentAt = text.size(), point = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'e' || text[i] == 'E') {
            exponentAt = i;
            break;
        }
        if (text[i] == '.' && point == text.size()) point = i;
    }
    long decimals = point == text.size() ? 0 : static_cast<long>(exponentAt - point - 1);
    if (exponentAt != text.size()) {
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

// Takes a history row by row, so that a file is read in one pass without
// being held whole.
class HistoryReader {
public:
    HistoryReader(const std::string& fileName, Duplicates duplicates) : fileName_(fileName), duplicates_(duplicates) {}

    // Room for every bar a text of `bytes` may hold, so that the bars are
    // never moved as they grow: the pages past the last bar are never
    // touched, and so never take memory.
    void expect(std::size_t bytes) { history_.bars.reserve(std::min(kMaxBars, bytes / kShortestRow + 1)); }

    // The next piece of the text: its whole lines are read, a line cut at
    // its end is carried into the next piece.
    // A line ends at "\n", "\r\n" or a lone "\r"; a byte-order mark at the
    // start is no part of the first line.
    void take(std::string_view text) {
        if (first_) {
            first_ = false;
            if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
        }
        std::size_t start = 0;
        // The "\n" of a "\r\n" that the last piece cut after its "\r".
        if (afterReturn_ && !text.empty() && text.front() == '\n') start = 1;
        afterReturn_ = false;
        for (std::size_t end = text.find_first_of("\r\n", start); end != std::string_view::npos;
             end = text.find_first_of("\r\n", start)) {
            if (carried_.empty()) {
                line(number_++, text.substr(start, end - start));
            } else {
                carried_.append(text.substr(start, end - start));
                line(number_++, carried_);
                carried_.clear();
            }
            start = end + 1;
            if (text[end] == '\r') {
                if (start == text.size()) afterReturn_ = true;
                else if (text[start] == '\n') ++start;
            }
        }
        carried_.append(text.substr(start));
    }

    // The bars, once the last piece is taken; its last line needs no line break.
    HistoryFile finish() {
        if (!carried_.empty()) line(number_, carried_);
        if (history_.bars.empty()) throw InputError(fileName_, 0, "", "the history holds no bars");
        return std::move(history_);
    }

private:
    // The shortest row: "2019.02.15,14:00,1,1,1,1,0" and its line break.
    static constexpr std::size_t kShortestRow = 27;

    // Line `number` (from 1), without its line break.
    void line(int number, std::string_view row);

    const std::string& fileName_;
    Duplicates duplicates_ = Duplicates::kRefuse;
    HistoryFile history_;
    int previousLine_ = 0;
    int number_ = 1;        // the next line's
    std::string carried_;  // the start of a line cut at the end of a piece
    bool first_ = true;       // no piece taken yet
    bool afterReturn_ = false;  // the last piece ended with "\r"
};

void HistoryReader::line(int number, std::string_view row) {
    std::vector<Bar>& bars = history_.bars;
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    if (trimBlanks(row).empty()) return;
    if (number == 1 && !row.empty() && (row[0] < '0' || row[0] > '9')) {
        if (row != kHeader) {
            throw InputError(fileName_, number, "header",
                             "expected " + std::string(kHeader) + " or a first bar, found " + quoted(std::string(row)));
        }
        return;
    }
    const RowReader reader(fileName_, number);
    const RowFields row7 = splitCommas(row);
    if (row7.count != kFields) {
        reader.fail(-1, "expected 7 fields (" + std::string(kHeader) + "), found " + std::to_string(row7.count));
    }
    const std::array<std::string_view, kFields>& fields = row7.field;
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
        PriceAt& first = history_.firstWithDecimals[static_cast<std::size_t>(decimalsOf(fields[static_cast<std::size_t>(field)]))];
        if (first.line == 0) first = PriceAt{number, kFieldNames[field], std::string(fields[static_cast<std::size_t>(field)])};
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
    if (!bars.empty() && bar.time == bars.back().time && duplicates_ == Duplicates::kSkip) {
        // A later copy of the bar goes; the first one stands.
        if (history_.skippedDuplicates++ == 0) history_.firstSkippedLine = number;
        return;
    }
    if (!bars.empty() && bar.time == bars.back().time) {
        reader.fail(1, "a second bar at " + formatTime(bar.time) + ": line " + std::to_string(previousLine_) +
                           " holds the first (--duplicates skip keeps the first and drops later copies)");
    }
    if (!bars.empty() && bar.time < bars.back().time) {
        reader.fail(1, "the time goes backwards: " + formatTime(bar.time) + " is not after " +
                           formatTime(bars.back().time) + " on line " + std::to_string(previousLine_));
    }
    if (bars.size() == kMaxBars) reader.fail(-1, "more than " + std::to_string(kMaxBars) + " bars");
    bars.push_back(bar);
    previousLine_ = number;
}

bool hasHstExtension(const std::string& path) {
    constexpr std::string_view kExtension = ".hst";
    if (path.size() < kExtension.size()) return false;
    std::string ending = path.substr(path.size() - kExtension.size());
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ending == kExtension;
}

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

HistoryFile parseHistoryFile(std::string_view text, const std::string& fileName, Duplicates duplicates) {
    HistoryReader reader(fileName, duplicates);
    reader.expect(text.size());
    reader.take(text);
    return reader.finish();
}

HistoryFile readHistoryFile(const std::string& path, Duplicates duplicates) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw InputError(path, 0, "", std::string("cannot open the file: ") + std::strerror(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    char start[4] = {};
    const std::size_t started = std::fread(start, 1, sizeof start, file);
    if (hasHstExtension(path) || looksLikeHst(std::string_view(start, started))) return readHstFile(path);
    HistoryReader reader(path, duplicates);
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0) reader.expect(static_cast<std::size_t>(size));
    }
    std::rewind(file);
    std::vector<char> chunk(1 << 20);
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) reader.take(std::string_view(chunk.data(), got));
    if (std::ferror(file) != 0) throw InputError(path, 0, "", "cannot read the file");
    return reader.finish();
}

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
