#include "replay/inputs/tick_csv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "market/civil_date.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/resample.h"

namespace replay {

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr int64_t kWeekSeconds = 7 * 86400;
// 1970.01.01 was a Thursday: the first Sunday 00:00 lies 3 days later.
constexpr int64_t kFirstSunday = 3 * 86400;
constexpr int64_t kWeekendPause = 86400;
constexpr std::size_t kMostFields = 6;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

int64_t digitsValue(std::string_view text) {
    int64_t value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

// "2019.02.15", "2019-02-15", "2019/02/15" or "20190215" as its midnight.
std::optional<int64_t> readDate(std::string_view text) {
    char date[10];
    if (text.size() == 8 && allDigits(text)) {
        std::memcpy(date, text.data(), 4);
        std::memcpy(date + 5, text.data() + 4, 2);
        std::memcpy(date + 8, text.data() + 6, 2);
    } else if (text.size() == 10 && text[4] == text[7] && (text[4] == '.' || text[4] == '-' || text[4] == '/')) {
        std::memcpy(date, text.data(), 10);
    } else {
        return std::nullopt;
    }
    date[4] = date[7] = '.';
    return parseDate(std::string_view(date, sizeof date));
}

// "14:00:00", "14:00:00.123" (1 to 6 decimals), "140000" or "140000123" as
// milliseconds after midnight.
std::optional<int64_t> readClock(std::string_view text) {
    std::string_view hours, minutes, seconds, fraction;
    if (text.size() >= 8 && text[2] == ':' && text[5] == ':') {
        hours = text.substr(0, 2);
        minutes = text.substr(3, 2);
        seconds = text.substr(6, 2);
        if (text.size() > 8) {
            if (text[8] != '.' || text.size() == 9 || text.size() > 15) return std::nullopt;
            fraction = text.substr(9);
        }
    } else if ((text.size() == 6 || text.size() == 9) && allDigits(text)) {
        hours = text.substr(0, 2);
        minutes = text.substr(2, 2);
        seconds = text.substr(4, 2);
        fraction = text.substr(6);
    } else {
        return std::nullopt;
    }
    if (!allDigits(hours) || !allDigits(minutes) || !allDigits(seconds) || (!fraction.empty() && !allDigits(fraction))) {
        return std::nullopt;
    }
    const int64_t hour = digitsValue(hours), minute = digitsValue(minutes), second = digitsValue(seconds);
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    int64_t milliseconds = 0;
    for (std::size_t i = 0; i < 3; ++i) milliseconds = milliseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    return ((hour * 60 + minute) * 60 + second) * 1000 + milliseconds;
}

// "Sunday 22:00" for a time of the week.
std::string weekTime(int64_t secondsIntoWeek) {
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::string text = kDays[secondsIntoWeek / 86400];
    appendFormat(text, " %02d:%02d", static_cast<int>(secondsIntoWeek % 86400 / 3600),
                 static_cast<int>(secondsIntoWeek % 3600 / 60));
    return text;
}

std::string timeText(const Tick& tick) {
    std::string text = formatTime(tick.seconds());
    appendFormat(text, ":%02d.%03d", static_cast<int>(tick.seconds() % 60), static_cast<int>(tick.milliseconds % 1000));
    return text;
}

}  // namespace

int64_t Tick::seconds() const { return tradelib::floorDiv(milliseconds, int64_t{1000}); }

TickReader::TickReader(const std::string& path) : fileName_(path) {
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) throw InputError(path, 0, "", std::string("cannot open the file: ") + std::strerror(errno));
}

TickReader::TickReader(std::string_view text, const std::string& fileName) : fileName_(fileName), buffer_(text), ended_(true) {}

bool TickReader::fill() {
    if (ended_) return false;
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + kBlockBytes);
    const std::size_t got = std::fread(buffer_.data() + kept, 1, kBlockBytes, file_.get());
    buffer_.resize(kept + got);
    if (got < kBlockBytes) {
        if (std::ferror(file_.get()) != 0) throw InputError(fileName_, 0, "", "cannot read the file");
        ended_ = true;
    }
    return true;
}

bool TickReader::nextLine(std::string_view& row) {
    for (;;) {
        const std::size_t end = buffer_.find_first_of("\r\n", start_);
        // A "\r" at the end of a block may be followed by the "\n" of the next.
        if (end != std::string::npos && (end + 1 < buffer_.size() || ended_ || buffer_[end] == '\n')) {
            row = std::string_view(buffer_).substr(start_, end - start_);
            start_ = end + 1;
            if (buffer_[end] == '\r' && start_ < buffer_.size() && buffer_[start_] == '\n') ++start_;
            break;
        }
        if (!fill()) {
            if (start_ >= buffer_.size()) return false;
            row = std::string_view(buffer_).substr(start_);
            start_ = buffer_.size();
            break;
        }
    }
    ++number_;
    if (first_) {
        first_ = false;
        if (row.substr(0, kByteOrderMark.size()) == kByteOrderMark) row.remove_prefix(kByteOrderMark.size());
    }
    return true;
}

bool TickReader::next(Tick& tick) {
    std::string_view row;
    while (nextLine(row)) {
        if (trimBlanks(row).empty()) continue;
        if (number_ == 1 && !isDigit(row.front())) continue;  // a header
        read(row, tick);
        noteWeekOpen(tick);
        previous_ = tick;
        previousLine_ = number_;
        line_ = number_;
        return true;
    }
    return false;
}

void TickReader::read(std::string_view row, Tick& tick) {
    const auto fail = [this](const char* field, const std::string& message) {
        throw InputError(fileName_, number_, field, message);
    };
    std::array<std::string_view, kMostFields> fields;
    std::size_t count = 0, start = 0;
    for (std::size_t i = 0; i <= row.size(); ++i) {
        if (i < row.size() && row[i] != ',' && row[i] != ';' && row[i] != '\t') continue;
        if (count == kMostFields) fail("", std::string("more than ").append(std::to_string(kMostFields)).append(" fields"));
        fields[count++] = trimBlanks(row.substr(start, i - start));
        start = i + 1;
    }
    // The date and the time in one field, or in two.
    std::string_view date = fields[0], clock;
    std::size_t next = 1;
    const std::size_t blank = date.find_first_of(" T");
    if (blank != std::string_view::npos) {
        clock = trimBlanks(date.substr(blank + 1));
        date = date.substr(0, blank);
    } else if (count > 1) {
        clock = fields[next++];
    }
    const std::optional<int64_t> day = readDate(date);
    if (!day) fail("date", "expected a date YYYY.MM.DD (or YYYY-MM-DD, YYYYMMDD) from 1970 to 2037, found " + quoted(std::string(date)));
    const std::optional<int64_t> inDay = readClock(clock);
    if (!inDay) fail("time", "expected a time HH:MM:SS.mmm (or HHMMSSmmm), found " + quoted(std::string(clock)));
    if (count < next + 2 || count > next + 4) {
        fail("", "expected the date and time, the bid, the ask and up to two volumes, found " + std::to_string(count) +
                     " fields");
    }
    const auto price = [&](std::size_t index, const char* field) {
        const std::optional<double> value = parseDecimal(fields[index]);
        if (!value) fail(field, "not a number: " + quoted(std::string(fields[index])));
        if (*value <= 0.0) fail(field, "a price must be above 0, not " + quoted(std::string(fields[index])));
        noteDecimals(fields[index], field);
        return *value;
    };
    tick.milliseconds = *day * 1000 + *inDay;
    tick.bid = price(next, "bid");
    tick.ask = price(next + 1, "ask");
    for (std::size_t index = next + 2; index < count; ++index) {
        const std::optional<double> volume = parseDecimal(fields[index]);
        if (!volume || *volume < 0.0) fail("volume", "expected a volume of 0 or more, found " + quoted(std::string(fields[index])));
    }
    if (tick.bid > tick.ask) {
        fail("bid", "the bid " + std::string(fields[next]) + " lies above the ask " + std::string(fields[next + 1]));
    }
    if (previous_ && tick.milliseconds < previous_->milliseconds) {
        fail("time", "the time goes backwards: " + timeText(tick) + " is before " + timeText(*previous_) + " on line " +
                         std::to_string(previousLine_));
    }
}

void TickReader::noteDecimals(std::string_view text, const char* field) {
    const std::size_t point = text.find('.');
    const std::size_t decimals =
        std::min<std::size_t>(point == std::string_view::npos ? 0 : text.size() - point - 1, kMostDigits + 1);
    PriceAt& first = firstWithDecimals_[decimals];
    if (first.line == 0) first = PriceAt{number_, field, std::string(text)};
}

void TickReader::noteWeekOpen(const Tick& tick) {
    // A week opens on a Sunday or a Monday after a pause of over a day.
    const int day = weekday(tick.seconds());
    if (!previous_ || tick.seconds() - previous_->seconds() <= kWeekendPause || day > 1) return;
    // Where the week opens, to the nearest hour, so that a first tick a few
    // minutes late does not count.
    const int64_t intoWeek = (tick.seconds() - kFirstSunday) % kWeekSeconds;
    const int64_t open = (intoWeek + 1800) / 3600 * 3600 % kWeekSeconds;
    if (weekOpen_ && (open - *weekOpen_ == 3600 || *weekOpen_ - open == 3600)) {
        warnings_.push_back(inputWarning(
            fileName_, number_, "time",
            "the week opens at " + weekTime(open) + ", an hour " + (open < *weekOpen_ ? "earlier" : "later") +
                " than the week before (" + weekTime(*weekOpen_) +
                "): the data's clock may move with daylight saving; the replay takes the times as written"));
    }
    weekOpen_ = open;
}

TickFileBars tickFileBars(const std::string& path, const Timeframe& timeframe) {
    TickReader reader(path);
    BarBuilder builder(timeframe);
    Tick tick{};
    while (reader.next(tick)) builder.add(Bar{tick.seconds(), tick.bid, tick.bid, tick.bid, tick.bid, 1.0});
    TickFileBars bars{HistoryFile{builder.take(), std::nullopt, reader.firstWithDecimals()}, reader.warnings()};
    if (bars.history.bars.empty()) throw InputError(path, 0, "", "the file holds no ticks");
    return bars;
}

}  // namespace replay
