#include "replay/inputs/hst_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"
#include "replay/inputs/timeframes.h"

namespace replay {

namespace {

// Where each field lies in the header and in a record.
constexpr std::size_t kCopyrightAt = 4, kCopyrightBytes = 64;
constexpr std::size_t kSymbolAt = 68, kSymbolBytes = 12;
constexpr std::size_t kPeriodAt = 80, kDigitsAt = 84, kTimeSignAt = 88, kLastSyncAt = 92;
constexpr std::size_t kTimeAt = 0, kOpenAt = 8, kHighAt = 16, kLowAt = 24, kCloseAt = 32, kTickVolumeAt = 40,
                      kSpreadAt = 48, kRealVolumeAt = 52;

// The bytes are little-endian, as the terminal writes them on x86; so is
// every machine the replay is built for.
template <typename T>
T load(const unsigned char* bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

template <typename T>
void put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

std::string priceText(double value) {
    std::string text;
    appendFormat(text, "%.8g", value);
    return text;
}

// Takes a history file a block at a time: the header, then the records.
class HstReader {
public:
    explicit HstReader(const std::string& fileName) : fileName_(fileName) {}

    void expect(std::size_t bytes) {
        if (bytes > kHstHeaderBytes) {
            history_.bars.reserve(std::min(kMaxBars, (bytes - kHstHeaderBytes) / kHstRecordBytes));
        }
    }

    void take(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t want = (header_ ? kHstRecordBytes : kHstHeaderBytes) - pending_.size();
            if (pending_.empty() && bytes.size() >= want) {
                // Whole records straight from the block.
                consume(reinterpret_cast<const unsigned char*>(bytes.data()));
                bytes.remove_prefix(want);
                continue;
            }
            const std::size_t part = std::min(want, bytes.size());
            pending_.append(bytes.substr(0, part));
            bytes.remove_prefix(part);
            if (pending_.size() == want) {
                consume(reinterpret_cast<const unsigned char*>(pending_.data()));
                pending_.clear();
            }
        }
    }

    HistoryFile finish() {
        if (!header_) {
            fail(0, "the header is cut short: " + std::to_string(pending_.size()) + " of its " +
                        std::to_string(kHstHeaderBytes) + " bytes");
        }
        if (!pending_.empty()) {
            fail(records_ + 1, "cut short: " + std::to_string(pending_.size()) + " of its " +
                                   std::to_string(kHstRecordBytes) + " bytes");
        }
        if (history_.bars.empty()) throw InputError(fileName_, 0, "", "the history holds no bars");
        return std::move(history_);
    }

private:
    // Record 0 is the header.
    [[noreturn]] void fail(std::size_t record, const std::string& message) const {
        throw InputError(fileName_, 0, "", (record == 0 ? "header: " : "record " + std::to_string(record) + ": ") + message);
    }

    void consume(const unsigned char* bytes) {
        if (header_) {
            record(bytes);
        } else {
            header(bytes);
            header_ = true;
        }
    }

    void header(const unsigned char* bytes);
    void record(const unsigned char* bytes);

    const std::string& fileName_;
    HistoryFile history_;
    std::string pending_;  // the start of a header or record cut at the end of a block
    bool header_ = false;  // the header is read
    std::size_t records_ = 0;
};

void HstReader::header(const unsigned char* bytes) {
    const int32_t version = load<int32_t>(bytes, 0);
    if (version != kHstVersion) {
        fail(0, "version " + std::to_string(version) + ": only the terminal's version " + std::to_string(kHstVersion) +
                    " is read");
    }
    HistoryHeader header;
    const char* symbol = reinterpret_cast<const char*>(bytes + kSymbolAt);
    header.symbol.assign(symbol, strnlen(symbol, kSymbolBytes));
    if (header.symbol.empty()) fail(0, "no symbol");
    header.periodMinutes = load<int32_t>(bytes, kPeriodAt);
    bool known = false;
    for (const Timeframe& timeframe : timeframes()) known = known || timeframe.minutes == header.periodMinutes;
    if (!known) {
        fail(0, "the period " + std::to_string(header.periodMinutes) + " is none of the terminal's timeframes' minutes");
    }
    header.digits = load<int32_t>(bytes, kDigitsAt);
    if (header.digits < 0 || header.digits > kMostDigits) {
        fail(0, "the digits " + std::to_string(header.digits) + " lie outside 0 to " + std::to_string(kMostDigits));
    }
    history_.header = header;
}

void HstReader::record(const unsigned char* bytes) {
    const std::size_t number = ++records_;
    const int64_t time = load<int64_t>(bytes, kTimeAt);
    if (time < 0 || time >= int64_t{1} << 32) fail(number, "the time " + std::to_string(time) + " is no terminal time");
    Bar bar{time,
            load<double>(bytes, kOpenAt),
            load<double>(bytes, kHighAt),
            load<double>(bytes, kLowAt),
            load<double>(bytes, kCloseAt),
            static_cast<double>(load<int64_t>(bytes, kTickVolumeAt))};
    const std::pair<const char*, double> prices[] = {
        {"open", bar.open}, {"high", bar.high}, {"low", bar.low}, {"close", bar.close}};
    for (const auto& [name, price] : prices) {
        if (!std::isfinite(price) || price <= 0.0) {
            fail(number, std::string("the ") + name + " " + priceText(price) + " is not a price above 0");
        }
    }
    if (bar.volume < 0.0) fail(number, "a negative tick volume");
    if (bar.high < bar.open || bar.high < bar.close || bar.high < bar.low) {
        fail(number, "the high " + priceText(bar.high) + " lies below the bar's open, low or close");
    }
    if (bar.low > bar.open || bar.low > bar.close) {
        fail(number, "the low " + priceText(bar.low) + " lies above the bar's open or close");
    }
    std::vector<Bar>& bars = history_.bars;
    if (!bars.empty() && bar.time <= bars.back().time) {
        fail(number, "the time " + formatTime(bar.time) + " is not after the previous record's " +
                         formatTime(bars.back().time));
    }
    if (bars.size() == kMaxBars) fail(number, "more than " + std::to_string(kMaxBars) + " bars");
    bars.push_back(bar);
}

}  // namespace

bool looksLikeHst(std::string_view start) { return start.size() >= 4 && start[3] == '\0'; }

HistoryFile parseHst(std::string_view bytes, const std::string& fileName) {
    HstReader reader(fileName);
    reader.expect(bytes.size());
    reader.take(bytes);
    return reader.finish();
}

HistoryFile readHstFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw InputError(path, 0, "", std::string("cannot open the file: ") + std::strerror(errno));
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
    HstReader reader(path);
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0) reader.expect(static_cast<std::size_t>(size));
    }
    std::rewind(file);
    std::vector<char> block(kHstRecordBytes << 14);
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) reader.take(std::string_view(block.data(), got));
    if (std::ferror(file) != 0) throw InputError(path, 0, "", "cannot read the file");
    return reader.finish();
}

std::string hstBytes(const HistoryHeader& header, const std::vector<Bar>& bars) {
    std::string bytes(kHstHeaderBytes + bars.size() * kHstRecordBytes, '\0');
    put<int32_t>(bytes, 0, kHstVersion);
    const std::string_view copyright = "written by tradelib-replay";
    std::memcpy(bytes.data() + kCopyrightAt, copyright.data(), std::min(copyright.size(), kCopyrightBytes - 1));
    std::memcpy(bytes.data() + kSymbolAt, header.symbol.data(), std::min(header.symbol.size(), kSymbolBytes - 1));
    put<int32_t>(bytes, kPeriodAt, header.periodMinutes);
    put<int32_t>(bytes, kDigitsAt, header.digits);
    put<int32_t>(bytes, kTimeSignAt, 0);
    put<int32_t>(bytes, kLastSyncAt, 0);
    std::size_t at = kHstHeaderBytes;
    for (const Bar& bar : bars) {
        put<int64_t>(bytes, at + kTimeAt, bar.time);
        put<double>(bytes, at + kOpenAt, bar.open);
        put<double>(bytes, at + kHighAt, bar.high);
        put<double>(bytes, at + kLowAt, bar.low);
        put<double>(bytes, at + kCloseAt, bar.close);
        put<int64_t>(bytes, at + kTickVolumeAt, static_cast<int64_t>(std::llround(bar.volume)));
        put<int32_t>(bytes, at + kSpreadAt, 0);
        put<int64_t>(bytes, at + kRealVolumeAt, 0);
        at += kHstRecordBytes;
    }
    return bytes;
}

void writeHstFile(const std::string& path, const HistoryHeader& header, const std::vector<Bar>& bars) {
    const std::string bytes = hstBytes(header, bars);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace replay
