// The MetaTrader 4 history export: one bar a row,
// "Date,Time,Open,High,Low,Close,Volume" with dates YYYY.MM.DD and times
// HH:MM, oldest bar first. A header row with these names may come first.
// readHistoryFile reads the terminal's own history files too (hst_file.h).
#ifndef TRADELIB_REPLAY_INPUTS_HISTORY_CSV_H
#define TRADELIB_REPLAY_INPUTS_HISTORY_CSV_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

struct Bar {
    int64_t time;  // open time of the bar
    double open;
    double high;
    double low;
    double close;
    double volume;
};

// The most bars a replay takes (the bar count reaches the library as a
// 32-bit value and every bar is TL_BAR_BYTES bytes of the rate array).
inline constexpr std::size_t kMaxBars = 10000000;

// The most decimals a symbol's prices have (its Digits).
inline constexpr int kMostDigits = 8;

// A price of a history as it is written, and where.
struct PriceAt {
    int line = 0;  // 0: no such price
    const char* field = "";
    std::string text;
};

// What a bar at the time of the bar before it is: refused, or (--duplicates
// skip) a copy that goes, the first one standing.
enum class Duplicates { kRefuse, kSkip };

// What a history file's own header says of its bars (a .hst file's).
struct HistoryHeader {
    std::string symbol;  // at most 11 characters
    int32_t periodMinutes = 60;
    int32_t digits = 5;
};

struct HistoryFile {
    std::vector<Bar> bars;
    std::optional<HistoryHeader> header;  // none for a CSV
    // The first price written with d decimals, for d from 0 to kMostDigits;
    // the last element holds the first price with more.
    std::array<PriceAt, kMostDigits + 2> firstWithDecimals;
    int skippedDuplicates = 0;  // later copies of a bar that went (Duplicates::kSkip)
    int firstSkippedLine = 0;   // the line of the first, 0 none

    // The most decimals a price is written with (kMostDigits + 1: more
    // than kMostDigits).
    int mostDecimals() const;
    // The first price, by line, written with more decimals than `digits`;
    // nullptr when there is none.
    const PriceAt* firstBeyond(int digits) const;
};

// The bars of a history text; `fileName` names the source in errors. Refuses
// (InputError) a row with another number of fields, a date, time or number
// that does not read, a price that is not above 0, a high below the bar's
// other prices or a low above them, a bar whose time is before the previous
// bar's, a second bar at the previous bar's time (unless `duplicates` skips
// it), and a history without bars.
HistoryFile parseHistoryFile(std::string_view text, const std::string& fileName,
                             Duplicates duplicates = Duplicates::kRefuse);
// The history at `path`: a terminal's history file when its name ends with
// ".hst" or its first bytes are those of one (looksLikeHst), else a CSV.
HistoryFile readHistoryFile(const std::string& path, Duplicates duplicates = Duplicates::kRefuse);

// The bars alone.
std::vector<Bar> parseHistory(std::string_view text, const std::string& fileName);
std::vector<Bar> readHistory(const std::string& path);

// The bars whose times lie from `first` to `last`, both included.
std::vector<Bar> barsBetween(const std::vector<Bar>& bars, int64_t first, int64_t last);

}  // namespace replay

#endif
