#include "replay/session/options.h"

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/inputs/mt4_time.h"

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
           "  --help            print this text and stop\n"
           "\n"
           "Sweeps: replays of every combination of settings, on every core.\n"
           "  --sweep           replay every pass of the grid and rank them (out/sweep)\n"
           "  --vary KEY=RANGE  a setting's values: FROM:TO:STEP, or A,B,C (repeatable)\n"
           "  --sweep-file FILE rows KEY = RANGE, as --vary takes them\n"
           "  --history, --lines  may be given several times: one grid each history\n"
           "  --period FROM,TO  a period of each history (repeatable; either end may be empty)\n"
           "  --sample N        a random sample of N passes of the grid\n"
           "  --seed N          the sample's seed (default 1)\n"
           "  --sort KEY[:asc|:desc]  the summary.json figure that ranks the passes\n"
           "                    (default total_net_profit)\n"
           "  --jobs N          passes at once (default: one a core)\n"
           "  --shard K/N       only the K-th of N parts of the passes\n"
           "  --merge FOLDER... joins the shards' results into --out\n"
           "\n"
           "A broker that fails like a real one (see docs/replay.md):\n"
           "  --faults SPEC     faults as KIND=RATE or KIND@BAR items, separated by commas\n"
           "                    (requote=2%,timeout-applied=1%,restart@400,ecn,slippage=3)\n"
           "  --faults-seed N   the seed of the faults' dice (default: seed= of SPEC, else 1)\n"
           "  --faults-campaign N  replays seeds N times from --faults-seed on every core,\n"
           "                    checking the rules on every tick; prints each seed that\n"
           "                    breaks one (--jobs N: replays at once)\n";
}

namespace {

uint64_t positiveCount(const std::string& option, const std::string& text) {
    uint64_t count = 0;
    bool read = !text.empty() && text.size() <= 18;
    for (const char c : text) {
        if (c < '0' || c > '9') read = false;
        count = count * 10 + static_cast<uint64_t>(c - '0');
    }
    if (!read || count == 0) throw UsageError("option " + option + " needs a whole number above 0, not " + quoted(text));
    return count;
}

// "K/N": the K-th of N parts, 1 <= K <= N.
void readShard(Options& options, const std::string& text) {
    const std::size_t slash = text.find('/');
    const std::optional<int32_t> part = parseWhole(text.substr(0, slash));
    const std::optional<int32_t> parts =
        slash == std::string::npos ? std::nullopt : parseWhole(text.substr(slash + 1));
    if (!part || !parts || *parts < 1 || *part < 1 || *part > *parts) {
        throw UsageError("option --shard needs K/N, a part K from 1 to N, not " + quoted(text));
    }
    options.shard = *part;
    options.shards = *parts;
}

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
    std::optional<uint64_t> faultsSeed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw UsageError("option " + argument + " needs a value");
            return arguments[++i];
        };
        if (options.merge && !argument.starts_with("-")) {
            options.mergeFolders.push_back(argument);
        } else if (argument == "--history") {
            options.history = value();
            options.histories.push_back(options.history);
        } else if (argument == "--lines") {
            options.lines = value();
            options.linesFiles.push_back(options.lines);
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
            options.outGiven = true;
        } else if (argument == "--sweep") {
            options.sweep = true;
        } else if (argument == "--vary") {
            const std::string& vary = value();
            if (vary.find('=') == std::string::npos) throw UsageError("option --vary needs KEY=RANGE, not " + quoted(vary));
            options.varies.push_back(vary);
        } else if (argument == "--sweep-file") {
            options.sweepFile = value();
        } else if (argument == "--period") {
            const std::string& period = value();
            if (period.find(',') == std::string::npos) throw UsageError("option --period needs FROM,TO, not " + quoted(period));
            options.periods.push_back(period);
        } else if (argument == "--sample") {
            options.sample = positiveCount(argument, value());
        } else if (argument == "--seed") {
            const std::string& seed = value();
            options.seed = seed == "0" ? 0 : positiveCount(argument, seed);
        } else if (argument == "--sort") {
            options.sort = value();
        } else if (argument == "--jobs") {
            const std::optional<int32_t> jobs = parseWhole(value());
            if (!jobs || *jobs < 1 || *jobs > 4096) throw UsageError("option --jobs needs a whole number from 1 to 4096");
            options.jobs = static_cast<unsigned>(*jobs);
        } else if (argument == "--shard") {
            readShard(options, value());
        } else if (argument == "--merge") {
            options.merge = true;
        } else if (argument == "--faults") {
            options.faultsSpec = value();
            try {
                options.faults = parseFaultPlan(options.faultsSpec);
            } catch (const std::invalid_argument& error) {
                throw UsageError("option --faults: " + std::string(error.what()));
            }
        } else if (argument == "--faults-seed") {
            const std::string& seed = value();
            faultsSeed = seed == "0" ? 0 : positiveCount(argument, seed);
        } else if (argument == "--faults-campaign") {
            options.faultsCampaign = positiveCount(argument, value());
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
    if (options.merge && options.mergeFolders.empty()) throw UsageError("option --merge needs the shards' folders");
    if (options.merge && options.sweep) throw UsageError("options --merge and --sweep do not go together");
    if ((faultsSeed || options.faultsCampaign != 0) && !options.faults) {
        throw UsageError("options --faults-seed and --faults-campaign need --faults");
    }
    if (options.faults) options.faultsSeed = faultsSeed.value_or(options.faults->seed.value_or(1));
    if (options.faults && options.sweep) throw UsageError("option --faults does not go with --sweep");
    const bool sweepOnly = !options.varies.empty() || !options.sweepFile.empty() || !options.periods.empty() ||
                           options.sample || !options.sort.empty() || (options.jobs != 0 && options.faultsCampaign == 0) ||
                           options.shards != 1;
    if (sweepOnly && !options.sweep) {
        throw UsageError("options --vary, --sweep-file, --period, --sample, --sort, --jobs and --shard need --sweep");
    }
    if (options.sweep && !options.periods.empty() && (options.from || options.to)) {
        throw UsageError("option --period does not go with --from or --to");
    }
    if (options.from && options.to && *options.from > *options.to) {
        throw UsageError("option --from " + quoted(fromText) + " lies after --to " + quoted(toText));
    }
    return options;
}

}  // namespace replay
