#include "replay/options.h"

#include "replay/input_error.h"
#include "replay/mt4_time.h"
#include "replay/plain_text.h"

namespace replay {

std::string usageText() {
    return "usage: tradelib-replay [options]\n"
           "Replays an MT4 history through tradelib as an Expert Advisor that trades from\n"
           "trend lines would, and leaves a trade list, a summary and a chart in a folder.\n"
           "Without options it replays the bundled EURUSD H1 history with its example lines.\n"
           "\n"
           "  --history FILE    MT4 history CSV (Date,Time,Open,High,Low,Close,Volume)\n"
           "  --lines FILE      chart lines: NAME hline PRICE DESCRIPTION, or\n"
           "                    NAME trend DATE TIME PRICE DATE TIME PRICE DESCRIPTION\n"
           "  --settings FILE   symbol conditions and trader settings, key = value rows\n"
           "  --set KEY=VALUE   one setting, applied after the file (repeatable)\n"
           "  --from DATE       replay from this date (YYYY.MM.DD, or \"YYYY.MM.DD HH:MM\")\n"
           "  --to DATE         replay to this date, included\n"
           "  --out DIR         output folder (default out/replay)\n"
           "  --info            print the library's info texts, and write them to texts.txt\n"
           "  --debug           print the library's debug texts, and write them to texts.txt\n"
           "  --bar-width N     pixels a bar takes in the chart, 1 to 40 (default 4)\n"
           "  --library PATH    the library to load (default: the one beside this program)\n"
           "  --show-settings   print the settings in effect and stop\n"
           "  --version         print the version and stop\n"
           "  --help            print this text and stop\n";
}

namespace {

TimeSpan periodEnd(const std::string& option, const std::string& text) {
    const std::optional<TimeSpan> span = parseDateOrMinute(text);
    if (!span) throw UsageError("option " + option + " needs a date YYYY.MM.DD or \"YYYY.MM.DD HH:MM\", not " + quoted(text));
    return *span;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& arguments, const std::string& defaultData) {
    Options options;
    options.history = defaultData + "/EURUSD60.csv";
    options.lines = defaultData + "/EURUSD60-lines.txt";
    std::string fromText, toText;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw UsageError("option " + argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--history") {
            options.history = value();
        } else if (argument == "--lines") {
            options.lines = value();
        } else if (argument == "--settings") {
            options.settings = value();
        } else if (argument == "--set") {
            const std::string& setting = value();
            if (setting.find('=') == std::string::npos) throw UsageError("option --set needs KEY=VALUE, not " + quoted(setting));
            options.sets.push_back(setting);
        } else if (argument == "--from") {
            fromText = value();
            options.from = periodEnd(argument, fromText).first;
        } else if (argument == "--to") {
            toText = value();
            options.to = periodEnd(argument, toText).last;
        } else if (argument == "--out") {
            options.out = value();
            if (options.out.empty()) throw UsageError("option --out needs a folder");
        } else if (argument == "--library") {
            options.library = value();
        } else if (argument == "--bar-width") {
            const std::optional<int32_t> width = parseWhole(value());
            if (!width || *width < 1 || *width > 40) throw UsageError("option --bar-width needs a whole number from 1 to 40");
            options.barWidth = *width;
        } else if (argument == "--info") {
            options.info = true;
        } else if (argument == "--debug") {
            options.debug = true;
        } else if (argument == "--show-settings") {
            options.showSettings = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            throw UsageError("unknown option " + quoted(argument));
        }
    }
    if (options.from && options.to && *options.from > *options.to) {
        throw UsageError("option --from " + quoted(fromText) + " lies after --to " + quoted(toText));
    }
    return options;
}

}  // namespace replay
