// The terminal's own history files (history/<server>/EURUSD60.hst), of
// version 401: a header of kHstHeaderBytes bytes (the version, a copyright
// text, the symbol, the period in minutes, the digits, a time sign, the last
// synchronisation and unused bytes), then one record of kHstRecordBytes
// bytes a bar (the open time as 8 bytes, the open, high, low and close as
// doubles, the tick volume as 8 bytes, the spread as 4, the real volume as
// 8), oldest bar first, every number little-endian.
#ifndef TRADELIB_REPLAY_INPUTS_HST_FILE_H
#define TRADELIB_REPLAY_INPUTS_HST_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/inputs/history_csv.h"

namespace replay {

inline constexpr std::size_t kHstHeaderBytes = 148;
inline constexpr std::size_t kHstRecordBytes = 60;
inline constexpr int32_t kHstVersion = 401;

// Whether `start`, the first bytes of a history file, are those of a
// history file of the terminal's rather than a text: its version's last
// byte is 0, which a text never holds.
bool looksLikeHst(std::string_view start);

// The bars of a history file's bytes, with the symbol, the timeframe and
// the digits of its header (HistoryFile::header). Refuses (InputError
// naming `fileName` and the record, counted from 1) another version, a
// header or record cut short, a period that is none of the terminal's
// timeframes, digits outside 0 to 8, a price that is not above 0, a high
// below the bar's other prices or a low above them, a time not after the
// previous bar's, and a file without bars.
HistoryFile parseHst(std::string_view bytes, const std::string& fileName);
// The same, read from `path` a block at a time.
HistoryFile readHstFile(const std::string& path);

// A history file of `bars` under `header` (the volumes as tick volumes,
// spread and real volume 0).
std::string hstBytes(const HistoryHeader& header, const std::vector<Bar>& bars);
// Writes it to `path`; throws std::runtime_error naming a file it cannot write.
void writeHstFile(const std::string& path, const HistoryHeader& header, const std::vector<Bar>& bars);

}  // namespace replay

#endif
