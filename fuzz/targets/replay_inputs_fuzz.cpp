// The replay's input readers (history, chart lines, settings, the
// terminal's .hst history files and tick files) on any text: each reads it or refuses it with an InputError, never another
// exception. A refusal, and a warning, names the file (and its line, when
// the fault has one) and is a short message of printable characters,
// whatever bytes the input held. A history's prices give digits from 0 to 8
// with their point, or are refused. Lines that read are read by the
// library as written: no command gets a negative distance, a take profit a
// percent outside 0 to 100, or a stop loss a second number. Settings that
// read give the same settings when their description is read again. A .hst
// file that reads holds bars of ascending times whose prices fit together;
// the ticks of a tick file that reads have a bid above 0, at most their ask,
// and times that never go back.
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_input.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/hst_file.h"
#include "replay/inputs/tick_csv.h"
#include "replay/base/input_error.h"
#include "replay/inputs/lines_file.h"
#include "replay/replay_api.h"
#include "replay/inputs/settings.h"
#include "replay/inputs/symbol_inference.h"
#include "replay/terminal/line_records.h"

namespace {

// A refusal a person can read in a terminal: a quoted input is cut short,
// and an unknown setting's refusal lists every setting (some 640 characters).
constexpr std::size_t kMaxMessage = 1024;

void checkReadable(const std::string& message, const std::string& file) {
    fuzz::check(message.rfind(file + ":", 0) == 0, "a refusal's or warning's message starts with the file");
    fuzz::check(message.size() <= kMaxMessage, "a refusal's or warning's message is short");
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::check(byte >= 0x20 && byte < 0x7F, "a refusal's or warning's message holds printable characters only");
    }
}

void checkRefusal(const replay::InputError& error, const std::string& file) {
    const std::string message = error.what();
    fuzz::check(error.file() == file, "a refusal names the file");
    checkReadable(message, file);
    fuzz::check(error.line() >= 0, "a refusal's line");
    if (error.line() > 0) {
        const std::string at = file + ":" + std::to_string(error.line()) + ":";
        fuzz::check(message.rfind(at, 0) == 0, "a refusal's message names its line");
    }
}

// What the library read into the records of lines that were not refused.
void checkLinesReadAsWritten(const std::vector<replay::ChartLine>& lines) {
    const replay::LibraryApi& api = replaytest::linkedApi();
    replay::LineRecords table(api, lines, 1);
    for (int32_t index = 0; index < table.count(); ++index) {
        for (const int32_t kind : table.kinds(index)) {
            const double distance = api.getTRParam(table.table(), index, kind, TL_TR_PARAM_DISTANCE);
            const double second = api.getTRParam(table.table(), index, kind, TL_TR_PARAM_SECOND);
            fuzz::check(distance >= 0.0, "a command read from a line that was not refused has no negative distance");
            fuzz::check(second >= 0.0, "a command read from a line that was not refused has no negative second value");
            if (kind == getTRCmdIdxTP(TL_OP_BUY) || kind == getTRCmdIdxTP(TL_OP_SELL)) {
                fuzz::check(second <= 100.0, "a take profit read from a line that was not refused has a percent to 100");
            }
        }
    }
}

// Runs a reader; a refusal is checked, any other exception fails.
template <typename Read>
void reading(const std::string& file, Read read) {
    try {
        read();
    } catch (const replay::InputError& error) {
        checkRefusal(error, file);
    } catch (const std::exception& other) {
        std::fprintf(stderr, "%s\n", other.what());
        fuzz::fail("a reader throws nothing but an InputError");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int32_t reader = in.takeIn(0, 4);
    const std::string text = in.takeText(in.remaining());
    switch (reader) {
        case 0:
            reading("h.csv", [&] {
                const auto bars = replay::parseHistory(text, "h.csv");
                fuzz::check(!bars.empty() && bars.size() <= replay::kMaxBars, "a history holds bars");
                for (std::size_t i = 1; i < bars.size(); ++i) {
                    fuzz::check(bars[i].time > bars[i - 1].time, "bar times ascend");
                }
                for (const auto& bar : bars) {
                    fuzz::check(bar.low > 0.0 && bar.low <= bar.open && bar.low <= bar.close && bar.high >= bar.open &&
                                    bar.high >= bar.close,
                                "a bar's prices fit together");
                }
            });
            reading("USDJPY240.csv", [&] {
                const auto history = replay::parseHistoryFile(text, "USDJPY240.csv");
                replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
                fuzz::check(replay::applyHistory(settings, history, "USDJPY240.csv").empty(),
                            "a history named as the terminal names it is no warning");
                fuzz::check(settings.symbol == "USDJPY" && settings.timeframe == "H4", "the name gives the symbol");
                fuzz::check(settings.digits == history.mostDecimals() && settings.digits <= replay::kMostDigits,
                            "the prices give the digits");
                fuzz::check(history.firstBeyond(settings.digits) == nullptr, "no price has more decimals than the digits");
                double point = 1.0;
                for (int32_t digit = 0; digit < settings.digits; ++digit) point /= 10.0;
                fuzz::check(std::fabs(settings.point - point) <= point * 1e-12, "the digits give the point");
            });
            break;
        case 1:
            reading("l.txt", [&] {
                const auto file = replay::parseLinesFile(text, "l.txt", replaytest::commandWords());
                const auto& lines = file.lines;
                fuzz::check(!lines.empty() && lines.size() <= replay::kMaxChartLines, "at least a line, at most a table");
                for (const auto& line : lines) {
                    fuzz::check(line.type == TL_TR_TYPE_HLINE || line.type == TL_TR_TYPE_TREND, "a line's type");
                    fuzz::check(!line.name.empty() && line.row > 0, "a line's name and row");
                }
                for (const std::string& warning : file.warnings) {
                    checkReadable(warning, "l.txt");
                    fuzz::check(warning.find(": description: ") != std::string::npos, "a warning names the description");
                }
                checkLinesReadAsWritten(lines);
            });
            break;
        case 3:
            reading("h.hst", [&] {
                const replay::HistoryFile history = replay::parseHst(text, "h.hst");
                const std::vector<replay::Bar>& bars = history.bars;
                fuzz::check(!bars.empty(), "a .hst file that reads holds bars");
                for (std::size_t i = 1; i < bars.size(); ++i) {
                    fuzz::check(bars[i].time > bars[i - 1].time, "a .hst file's bar times ascend");
                }
                for (const auto& bar : bars) {
                    fuzz::check(bar.low > 0.0 && bar.low <= bar.open && bar.low <= bar.close && bar.high >= bar.open &&
                                    bar.high >= bar.close,
                                "a .hst bar's prices fit together");
                }
            });
            break;
        case 4:
            reading("t.csv", [&] {
                replay::TickReader ticks(text, "t.csv");
                replay::Tick tick{};
                int64_t last = INT64_MIN;
                while (ticks.next(tick)) {
                    fuzz::check(tick.bid > 0.0 && tick.bid <= tick.ask, "a tick's bid is above 0 and at most its ask");
                    fuzz::check(tick.milliseconds >= last, "tick times never go back");
                    last = tick.milliseconds;
                }
                for (const std::string& warning : ticks.warnings()) checkReadable(warning, "t.csv");
            });
            break;
        default:
            reading("s.txt", [&] {
                // From the trader's defaults, as the replay starts.
                replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
                replay::applySettingsText(settings, text, "s.txt");
                // Read settings give themselves back through their description.
                const std::string described = replay::describeSettings(settings);
                replay::Settings again = replay::defaultSettings(replaytest::linkedApi());
                try {
                    replay::applySettingsText(again, described, "described");
                } catch (const replay::InputError& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                    fuzz::fail("the description of read settings reads");
                }
                fuzz::check(replay::describeSettings(again) == described, "settings round-trip their description");
                replay::checkSettings(settings, "s.txt");
                replay::checkTraderSettings(replaytest::linkedApi(), settings, "s.txt");
            });
            break;
    }
    return 0;
}
