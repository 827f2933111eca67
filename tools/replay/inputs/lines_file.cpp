#include "replay/inputs/lines_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/description_check.h"
#include "replay/inputs/mt4_time.h"

namespace replay {

namespace {

class RowParser {
public:
    RowParser(const std::string& fileName, const TextLine& line, const std::vector<std::string>& commandNames)
        : fileName_(fileName), line_(line), commandNames_(commandNames) {}

    ChartLine parse(Warnings& warnings) const {
        const std::string_view text = line_.text;
        if (const std::size_t bad = findUnprintable(text); bad != std::string_view::npos) {
            char message[96];
            std::snprintf(message, sizeof message, "column %zu (byte 0x%02X) is not printable ASCII", bad + 1,
                          static_cast<unsigned char>(text[bad]));
            fail("row", message);
        }
        std::size_t position = 0;
        ChartLine chartLine{};
        chartLine.row = line_.number;
        chartLine.name = std::string(nextField(text, position));

        const std::string_view type = nextField(text, position);
        if (type == "hline") {
            chartLine.type = TL_TR_TYPE_HLINE;
            chartLine.price1 = price(nextField(text, position), "price");
        } else if (type == "trend") {
            chartLine.type = TL_TR_TYPE_TREND;
            chartLine.time1 = time(text, position, "time1");
            chartLine.price1 = price(nextField(text, position), "price1");
            chartLine.time2 = time(text, position, "time2");
            chartLine.price2 = price(nextField(text, position), "price2");
            if (chartLine.time1 == chartLine.time2) fail("time2", "the two anchors lie at the same time");
        } else if (type.empty()) {
            fail("type", "missing (expected hline or trend after the name)");
        } else {
            fail("type", "unknown line type " + quoted(std::string(type)) + " (expected hline or trend)");
        }
        const std::string_view description = trimBlanks(text.substr(position));
        const DescriptionPlace place{fileName_, line_.number, static_cast<std::size_t>(description.data() - text.data())};
        for (std::string& warning : checkDescription(description, place, commandNames_)) {
            warnings.push_back(std::move(warning));
        }
        chartLine.description = std::string(description);
        return chartLine;
    }

    [[noreturn]] void fail(const std::string& field, const std::string& message) const {
        throw InputError(fileName_, line_.number, field, message);
    }

private:
    static std::string_view nextField(std::string_view text, std::size_t& position) {
        while (position < text.size() && isBlank(text[position])) ++position;
        const std::size_t start = position;
        while (position < text.size() && !isBlank(text[position])) ++position;
        return text.substr(start, position - start);
    }

    double price(std::string_view text, const std::string& field) const {
        if (text.empty()) fail(field, "missing");
        const std::optional<double> value = parseDecimal(text);
        if (!value) fail(field, "not a number: " + quoted(std::string(text)));
        if (*value <= 0.0) fail(field, "a price must be above 0, not " + quoted(std::string(text)));
        return *value;
    }

    int64_t time(std::string_view text, std::size_t& position, const std::string& field) const {
        const std::string_view date = nextField(text, position);
        if (date.empty()) fail(field, "missing (expected YYYY.MM.DD HH:MM)");
        const std::optional<int64_t> day = parseDate(date);
        if (!day) fail(field, "expected a date YYYY.MM.DD from 1970 to 2037, found " + quoted(std::string(date)));
        const std::string_view clockText = nextField(text, position);
        const std::optional<int64_t> clock = parseClock(clockText);
        if (!clock) fail(field, "expected a time HH:MM after the date, found " + quoted(std::string(clockText)));
        return *day + *clock;
    }

    const std::string& fileName_;
    const TextLine& line_;
    const std::vector<std::string>& commandNames_;
};

}  // namespace

LinesFile parseLinesFile(std::string_view text, const std::string& fileName, const std::vector<std::string>& commandNames) {
    LinesFile file;
    std::vector<ChartLine>& lines = file.lines;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const RowParser parser(fileName, line, commandNames);
        ChartLine chartLine = parser.parse(file.warnings);
        for (const ChartLine& earlier : lines) {
            if (earlier.name == chartLine.name) {
                parser.fail("name", quoted(chartLine.name) + " is used already on line " + std::to_string(earlier.row));
            }
        }
        if (lines.size() == kMaxChartLines) {
            parser.fail("row", std::string("more than ") + std::to_string(kMaxChartLines) + " lines (the trend-line table holds " +
                                   std::to_string(kMaxChartLines) + ")");
        }
        lines.push_back(std::move(chartLine));
    }
    // A replay without lines would trade nothing, and say nothing of why.
    if (lines.empty()) {
        throw InputError(fileName, 0, "",
                         "the file holds no line (expected rows NAME hline PRICE DESCRIPTION or NAME trend DATE TIME "
                         "PRICE DATE TIME PRICE DESCRIPTION)");
    }
    return file;
}

LinesFile readLinesFile(const std::string& path, const std::vector<std::string>& commandNames) {
    return parseLinesFile(readWholeFile(path), path, commandNames);
}

std::vector<ChartLine> parseLines(std::string_view text, const std::string& fileName,
                                  const std::vector<std::string>& commandNames) {
    return parseLinesFile(text, fileName, commandNames).lines;
}

std::vector<ChartLine> readLines(const std::string& path, const std::vector<std::string>& commandNames) {
    return readLinesFile(path, commandNames).lines;
}

}  // namespace replay
