// The chart lines of a replay, one a row:
//
//   NAME hline PRICE                                   DESCRIPTION
//   NAME trend DATE TIME PRICE DATE TIME PRICE         DESCRIPTION
//
// NAME has no blanks; DATE TIME are "YYYY.MM.DD HH:MM"; DESCRIPTION is the
// rest of the row, the text a chart object carries, with the command words
// the library reads ("buyStart 5, 20  buySL 15"). Blank rows and rows whose
// first character other than a blank is '#' are skipped.
#ifndef TRADELIB_REPLAY_INPUTS_LINES_FILE_H
#define TRADELIB_REPLAY_INPUTS_LINES_FILE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/base/input_error.h"
#include "replay/inputs/history_csv.h"
#include "tradelib.h"

namespace replay {

// A file holds at most as many lines as the trend-line table holds records.
inline constexpr std::size_t kMaxChartLines = TL_TR_RECORDS;

struct ChartLine {
    std::string name;
    int32_t type;   // the record's object type: TL_TR_TYPE_HLINE or TL_TR_TYPE_TREND
    int64_t time1;  // anchors of a trend line; 0 for a horizontal line
    double price1;  // the price of a horizontal line
    int64_t time2;
    double price2;
    std::string description;
    int row;  // line of the file, for messages
};

struct LinesFile {
    std::vector<ChartLine> lines;
    Warnings warnings;  // about descriptions the library reads otherwise than they look
};

// The lines of a lines text; `commandNames` are the command words the
// library knows. Refuses (InputError) an unknown line type, a missing or bad
// anchor, two anchors at one time, a name used twice, a character that is not
// printable ASCII, a description the library would read otherwise than it is
// written (see checkDescription), more than kMaxChartLines lines, and a text
// without any line.
LinesFile parseLinesFile(std::string_view text, const std::string& fileName, const std::vector<std::string>& commandNames);
LinesFile readLinesFile(const std::string& path, const std::vector<std::string>& commandNames);

// The lines alone.
std::vector<ChartLine> parseLines(std::string_view text, const std::string& fileName,
                                  const std::vector<std::string>& commandNames);
std::vector<ChartLine> readLines(const std::string& path, const std::vector<std::string>& commandNames);


}  // namespace replay

#endif
