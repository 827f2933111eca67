#include "replay/lines_file.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "frame/letter_case.h"
#include "replay/input_error.h"
#include "replay/mt4_time.h"
#include "replay/plain_text.h"

namespace replay {

namespace {

using tradelib::isLetter;
using tradelib::lowerCaseCopy;

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string nameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

class RowParser {
public:
    RowParser(const std::string& fileName, const TextLine& line, const std::vector<std::string>& commandNames)
        : fileName_(fileName), line_(line), commandNames_(commandNames) {}

    ChartLine parse() const {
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
        checkDescription(description, static_cast<std::size_t>(description.data() - text.data()));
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

    // Every word that begins like a command word must be one, and one at
    // least must be there: a typo would otherwise leave the line silent.
    // `column` is the description's offset in the row.
    void checkDescription(std::string_view description, std::size_t column) const {
        bool found = false;
        std::size_t i = 0;
        while (i < description.size()) {
            if (!isLetter(description[i])) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < description.size() && isLetter(description[i])) ++i;
            const std::string word(description.substr(start, i - start));
            const std::string lower = lowerCaseCopy(word);
            if (lower.rfind("buy", 0) != 0 && lower.rfind("sell", 0) != 0) continue;
            const auto known = std::find_if(commandNames_.begin(), commandNames_.end(),
                                            [&](const std::string& name) { return lowerCaseCopy(name) == lower; });
            if (known != commandNames_.end()) {
                found = true;
                continue;
            }
            std::string message = "unknown command word " + quoted(word) + " at column " + std::to_string(column + start + 1);
            const std::string* nearest = nullptr;
            std::size_t nearestDistance = 3;
            for (const std::string& name : commandNames_) {
                const std::size_t distance = editDistance(lower, lowerCaseCopy(name));
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = &name;
                }
            }
            if (nearest != nullptr) {
                message += " (did you mean " + *nearest + "?)";
            } else {
                message += " (command words: " + nameList(commandNames_) + ")";
            }
            fail("description", message);
        }
        if (!found) {
            fail("description", description.empty() ? "missing (expected command words such as buyStart)"
                                                    : "no command word in " + quoted(std::string(description)) +
                                                          " (command words: " + nameList(commandNames_) + ")");
        }
    }

    const std::string& fileName_;
    const TextLine& line_;
    const std::vector<std::string>& commandNames_;
};

}  // namespace

std::vector<ChartLine> parseLines(std::string_view text, const std::string& fileName,
                                  const std::vector<std::string>& commandNames) {
    std::vector<ChartLine> lines;
    for (const TextLine& line : splitLines(text)) {
        const std::string_view content = trimBlanks(line.text);
        if (content.empty() || content.front() == '#') continue;
        const RowParser parser(fileName, line, commandNames);
        ChartLine chartLine = parser.parse();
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
    return lines;
}

std::vector<ChartLine> readLines(const std::string& path, const std::vector<std::string>& commandNames) {
    return parseLines(readWholeFile(path), path, commandNames);
}

double linePriceAt(const ChartLine& line, int64_t time) {
    if (line.type != TL_TR_TYPE_TREND) return line.price1;
    const double slope = (line.price2 - line.price1) / static_cast<double>(line.time2 - line.time1);
    return line.price1 + slope * static_cast<double>(time - line.time1);
}

}  // namespace replay
