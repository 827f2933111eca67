// Tick data as the common exports write it: one tick a row, its date and
// time (to the millisecond), its bid and ask, and up to two volumes that the
// replay does not use. The forms read, with ',', ';' or a tab between the
// fields:
//   2019.02.15 14:00:00.123,1.12525,1.12535[,VOLUME[,VOLUME]]   (also 2019-02-15, 2019/02/15)
//   2019.02.15,14:00:00.123,1.12525,1.12535[,...]              (the date and the time apart)
//   20190215 14:00:00.123,1.12525,1.12535[,...]
//   20190215 140000123,1.12525,1.12535[,...]                   (HHMMSS and the milliseconds)
// The milliseconds may be left out, or written with 1 to 6 decimals
// (microseconds are cut to milliseconds). A first row that does not begin
// with a digit is a header and is skipped. Times are the trade server's
// clock, as the history's are.
#ifndef TRADELIB_REPLAY_INPUTS_TICK_CSV_H
#define TRADELIB_REPLAY_INPUTS_TICK_CSV_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/timeframes.h"

namespace replay {

struct Tick {
    int64_t milliseconds;  // since 1970.01.01 00:00 of the server's clock
    double bid;
    double ask;

    int64_t seconds() const;
};

// Reads a tick file row by row, a block of the file at a time, so that a
// file of any size is read in one pass without being held. Refuses
// (InputError naming the file, the line and the field) a row that does not
// read, a price that is not above 0, a bid above its ask, and a time before
// the previous tick's (equal times are fine: several ticks in a
// millisecond). Warns when the week opens an hour earlier or later than the
// week before (a clock that moves with daylight saving): the times are
// taken as written.
class TickReader {
public:
    explicit TickReader(const std::string& path);
    // The ticks of a text, for tests.
    TickReader(std::string_view text, const std::string& fileName);

    // The next tick; false after the last.
    bool next(Tick& tick);

    // The line of the tick last read.
    int line() const { return line_; }
    const Warnings& warnings() const { return warnings_; }
    // The first price written with d decimals, as HistoryFile holds them,
    // of the ticks read so far.
    const std::array<PriceAt, kMostDigits + 2>& firstWithDecimals() const { return firstWithDecimals_; }

private:
    // The next line of the text, without its line break; false at the end.
    bool nextLine(std::string_view& row);
    bool fill();
    void read(std::string_view row, Tick& tick);
    void noteDecimals(std::string_view text, const char* field);
    void noteWeekOpen(const Tick& tick);

    std::string fileName_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
    std::string buffer_;   // the block being read, from `start_`
    std::size_t start_ = 0;
    bool ended_ = false;   // the file is read to its end
    bool first_ = true;    // no line read yet
    int number_ = 0;       // the last line's
    int line_ = 0;         // the last tick's
    std::optional<Tick> previous_;
    int previousLine_ = 0;
    std::optional<int64_t> weekOpen_;  // seconds into its week (from Sunday 00:00) the last week opened
    Warnings warnings_;
    std::array<PriceAt, kMostDigits + 2> firstWithDecimals_{};
};

// The chart bars of `timeframe` made of the Bids of the tick file at
// `path` (resample.h; a bar's volume is its ticks), with the first price of
// each number of decimals (for its digits); the ticks stream through once.
struct TickFileBars {
    HistoryFile history;
    Warnings warnings;
};
TickFileBars tickFileBars(const std::string& path, const Timeframe& timeframe);

}  // namespace replay

#endif
