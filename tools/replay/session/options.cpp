#include "replay/session/options.h"

#include <algorithm>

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
           "  --history FILE    MT4 history: CSV (Date,Time,Open,High,Low,Close,Volume), or\n"
           "                    the terminal's own .hst file\n"
           "  --lines FILE      chart lines: NAME hline PRICE DESCRIPTION, or\n"
           "                    NAME trend DATE TIME PRICE DATE TIME PRICE DESCRIPTION\n"
           "  --settings FILE   symbol conditions and trader settings, key = value rows; a\n"
           "                    replay's settings.txt or summary.json replays it again\n"
           "  --set KEY=VALUE   one setting, applied after the file (repeatable)\n"
           "  --symbol-file FILE  the symbol's properties as the terminal lists them\n"
           "  --conversion FILE  a history of the pair that converts profits into the\n"
           "                    account currency (USDJPY60.csv for GBPJPY on USD)\n"
           "  --from DATE       replay from this date (YYYY.MM.DD, or \"YYYY.MM.DD HH:MM\")\n"
           "  --to DATE         replay to this date, included; the bars before --from are\n"
           "                    the trader's look-back\n"
           "  --duplicates skip a second bar at a bar's time is dropped, not refused\n"
           "  --timeframe TF    the chart's timeframe, as --set timeframe=TF (M1 .. MN1)\n"
           "  --model MODEL     the ticks inside each bar: chart-ohlc (its own open, extremes\n"
           "                    and close; the default), m1-ohlc (those of each M1 bar of\n"
           "                    --ticks), ticks (the ticks of --ticks), open-prices (its open)\n"
           "  --ticks FILE      the finer data: an M1 history (CSV or .hst) for m1-ohlc, a\n"
           "                    tick file (time with milliseconds, bid, ask) for ticks; without\n"
           "                    --history the chart's bars are made from it\n"
           "  --export-hst FILE write the replayed bars as a terminal's history file (.hst)\n"
           "  --out DIR         output folder (default out/replay)\n"
           "  --info            print the library's info texts, and write them to texts.txt\n"
           "  --debug           print the library's debug texts, and write them to texts.txt\n"
           "  --bar-width N     pixels a bar takes in the chart, 1 to 40 (default 4)\n"
           "  --line-prices     write line_prices.csv: each trend line's price at every bar\n"
           "  --monte-carlo N   N runs of the trades shuffled, a tenth left out (seed: --seed):\n"
           "                    percentiles of drawdown, balance and losing streak\n"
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
           "  --search genetic --budget N  a seeded genetic search that runs N passes of the grid\n"
           "  --pass K [FOLDER]  replay pass K of the sweep in FOLDER (default out/sweep) in full,\n"
           "                    into FOLDER/pass-K (or --out)\n"
           "  --walk-forward IS:OOS[:STEP]  sweep each in-sample stretch (bars, or months as 6m), replay its\n"
           "                    best pass on the stretch after it, joined into one account (out/walkforward);\n"
           "                    --anchored: every in-sample stretch starts at the first bar\n"
           "  --seed N          the sample's seed (default 1)\n"
           "  --sort KEY[:asc|:desc]  the summary.json figure that ranks the passes\n"
           "                    (default total_net_profit)\n"
           "  --jobs N          passes at once (default: one a core; with --shard K/N, the\n"
           "                    cores divided by N, at least 1, so that N shards share them)\n"
           "  --shard K/N       only the K-th of N parts of the passes\n"
           "  --merge FOLDER... joins the shards' results into --out\n"
           "\n"
           "A broker that fails like a real one (see docs/replay.md):\n"
           "  --faults PLAN     faults as KIND=RATE or KIND@BAR items, separated by commas\n"
           "                    (requote=2%,timeout-applied=1%,restart@400,ecn,slippage=3)\n"
           "  --faults-seed N   the seed of the faults' dice (default: seed= of PLAN, else 1)\n"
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

namespace {

// The command line read one option at a time, each kind of option by its own
// step, and then the options checked together.
class OptionReader {
public:
    OptionReader(const std::vector<std::string>& arguments, const std::string& defaultData) : arguments_(arguments) {
        options_.history = defaultData + "/EURUSD60.csv";
        options_.lines = defaultData + "/EURUSD60-lines.txt";
    }

    Options read() {
        for (i_ = 0; i_ < arguments_.size(); ++i_) {
            const std::string& argument = arguments_[i_];
            if (options_.merge && !argument.starts_with("-")) {
                options_.mergeFolders.push_back(argument);
                continue;
            }
            if (options_.pass != 0 && !passFolderGiven_ && !argument.starts_with("-")) {
                options_.passFolder = argument;
                passFolderGiven_ = true;
                continue;
            }
            if (!inputOption(argument) && !outputOption(argument) && !sweepOption(argument) &&
                !faultOption(argument) && !programOption(argument)) {
                throw UsageError("unknown option " + quoted(argument));
            }
        }
        checkTogether();
        options_.arguments = arguments_;
        return options_;
    }

private:
    const std::string& value() {
        const std::string& argument = arguments_[i_];
        if (i_ + 1 >= arguments_.size()) throw UsageError("option " + argument + " needs a value");
        return arguments_[++i_];
    }

    // What is replayed: the history, the lines, the settings, the period.
    bool inputOption(const std::string& argument) {
        if (argument == "--history") {
            options_.history = value();
            options_.histories.push_back(options_.history);
        } else if (argument == "--lines") {
            options_.lines = value();
            options_.linesFiles.push_back(options_.lines);
        } else if (argument == "--settings") {
            options_.settings = value();
        } else if (argument == "--set") {
            const std::string& setting = value();
            if (setting.find('=') == std::string::npos) throw UsageError("option --set needs KEY=VALUE, not " + quoted(setting));
            options_.sets.push_back(setting);
        } else if (argument == "--symbol-file") {
            options_.sets.push_back("symbol_file=" + value());
        } else if (argument == "--conversion") {
            options_.sets.push_back("conversion=" + value());
        } else if (argument == "--from") {
            fromText_ = value();
            options_.from = periodEnd(argument, fromText_).first;
        } else if (argument == "--to") {
            toText_ = value();
            options_.to = periodEnd(argument, toText_).last;
        } else if (argument == "--duplicates") {
            const std::string& duplicates = value();
            if (duplicates != "skip" && duplicates != "refuse") {
                throw UsageError("option --duplicates needs skip or refuse, not " + quoted(duplicates));
            }
            options_.duplicates = duplicates == "skip" ? Duplicates::kSkip : Duplicates::kRefuse;
        } else if (argument == "--library") {
            options_.library = value();
        } else if (argument == "--timeframe") {
            options_.sets.push_back("timeframe=" + value());
        } else if (argument == "--model") {
            const std::string& model = value();
            const std::optional<TickModel> named = tickModelNamed(model);
            if (!named) throw UsageError("option --model needs chart-ohlc, m1-ohlc, ticks or open-prices, not " + quoted(model));
            options_.model = *named;
        } else if (argument == "--ticks") {
            options_.ticks = value();
        } else if (argument == "--export-hst") {
            options_.exportHst = value();
        } else {
            return false;
        }
        return true;
    }

    // Where the outputs go and what they show.
    bool outputOption(const std::string& argument) {
        if (argument == "--out") {
            options_.out = value();
            if (options_.out.empty()) throw UsageError("option --out needs a folder");
            options_.outGiven = true;
        } else if (argument == "--bar-width") {
            const std::optional<int32_t> width = parseWhole(value());
            if (!width || *width < 1 || *width > 40) throw UsageError("option --bar-width needs a whole number from 1 to 40");
            options_.barWidth = *width;
        } else if (argument == "--line-prices") {
            options_.linePrices = true;
        } else if (argument == "--monte-carlo") {
            options_.monteCarlo = positiveCount(argument, value());
        } else if (argument == "--info") {
            options_.info = true;
        } else if (argument == "--debug") {
            options_.debug = true;
        } else {
            return false;
        }
        return true;
    }

    bool sweepOption(const std::string& argument) {
        if (argument == "--sweep") {
            options_.sweep = true;
        } else if (argument == "--vary") {
            const std::string& vary = value();
            if (vary.find('=') == std::string::npos) throw UsageError("option --vary needs KEY=RANGE, not " + quoted(vary));
            options_.varies.push_back(vary);
        } else if (argument == "--sweep-file") {
            options_.sweepFile = value();
        } else if (argument == "--period") {
            const std::string& period = value();
            if (period.find(',') == std::string::npos) throw UsageError("option --period needs FROM,TO, not " + quoted(period));
            options_.periods.push_back(period);
        } else if (argument == "--sample") {
            options_.sample = positiveCount(argument, value());
        } else if (argument == "--pass") {
            options_.pass = positiveCount(argument, value());
        } else if (argument == "--walk-forward") {
            options_.walkForward = value();
        } else if (argument == "--anchored") {
            options_.anchored = true;
        } else if (argument == "--search") {
            const std::string& search = value();
            if (search != "grid" && search != "genetic") {
                throw UsageError("option --search needs grid or genetic, not " + quoted(search));
            }
            options_.genetic = search == "genetic";
        } else if (argument == "--budget") {
            options_.budget = positiveCount(argument, value());
        } else if (argument == "--seed") {
            const std::string& seed = value();
            options_.seed = seed == "0" ? 0 : positiveCount(argument, seed);
        } else if (argument == "--sort") {
            options_.sort = value();
        } else if (argument == "--jobs") {
            const std::optional<int32_t> jobs = parseWhole(value());
            if (!jobs || *jobs < 1 || *jobs > 4096) throw UsageError("option --jobs needs a whole number from 1 to 4096");
            options_.jobs = static_cast<unsigned>(*jobs);
        } else if (argument == "--shard") {
            readShard(options_, value());
        } else if (argument == "--merge") {
            options_.merge = true;
        } else {
            return false;
        }
        return true;
    }

    bool faultOption(const std::string& argument) {
        if (argument == "--faults") {
            options_.faultsText = value();
            try {
                options_.faults = parseFaultPlan(options_.faultsText);
            } catch (const std::invalid_argument& error) {
                throw UsageError("option --faults: " + std::string(error.what()));
            }
        } else if (argument == "--faults-seed") {
            const std::string& seed = value();
            faultsSeed_ = seed == "0" ? 0 : positiveCount(argument, seed);
        } else if (argument == "--faults-campaign") {
            options_.faultsCampaign = positiveCount(argument, value());
        } else {
            return false;
        }
        return true;
    }

    // What the program does instead of a replay.
    bool programOption(const std::string& argument) {
        if (argument == "--show-settings") {
            options_.showSettings = true;
        } else if (argument == "--version") {
            options_.version = true;
        } else if (argument == "--help" || argument == "-h") {
            options_.help = true;
        } else {
            return false;
        }
        return true;
    }

    void checkTogether() {
        Options& o = options_;
        if (o.merge && o.mergeFolders.empty()) throw UsageError("option --merge needs the shards' folders");
        if (o.merge && o.sweep) throw UsageError("options --merge and --sweep do not go together");
        if ((faultsSeed_ || o.faultsCampaign != 0) && !o.faults) {
            throw UsageError("options --faults-seed and --faults-campaign need --faults");
        }
        if (o.faults) o.faultsSeed = faultsSeed_.value_or(o.faults->seed.value_or(1));
        if (o.faults && o.sweep) throw UsageError("option --faults does not go with --sweep");
        const bool sweepOnly = !o.varies.empty() || !o.sweepFile.empty() || !o.periods.empty() || o.sample ||
                               !o.sort.empty() || (o.jobs != 0 && o.faultsCampaign == 0) || o.shards != 1;
        if (sweepOnly && !o.sweep) {
            throw UsageError("options --vary, --sweep-file, --period, --sample, --sort, --jobs and --shard need --sweep");
        }
        if (o.pass != 0 && (o.sweep || o.merge)) throw UsageError("option --pass does not go with --sweep or --merge");
        if (o.genetic && !o.sweep) throw UsageError("option --search needs --sweep");
        if ((!o.walkForward.empty() || o.anchored) && !o.sweep) throw UsageError("option --walk-forward needs --sweep");
        if (o.anchored && o.walkForward.empty()) throw UsageError("option --anchored needs --walk-forward");
        if (!o.walkForward.empty() && (o.histories.size() > 1 || !o.periods.empty() || o.from || o.to || o.genetic ||
                                       o.sample || o.shards != 1)) {
            throw UsageError("option --walk-forward takes one history and its whole length, and runs each window's "
                             "grid whole: it does not go with a second --history, --period, --from, --to, --search, "
                             "--sample or --shard");
        }
        if (o.genetic != (o.budget != 0)) throw UsageError("options --search genetic and --budget N go together");
        if (o.genetic && o.sample) throw UsageError("option --search genetic does not go with --sample");
        if (o.genetic && o.shards != 1) {
            throw UsageError("a genetic search runs on one machine: each generation is bred from all the passes before it, "
                             "so --shard does not go with --search genetic");
        }
        if (o.sweep && !o.periods.empty() && (o.from || o.to)) {
            throw UsageError("option --period does not go with --from or --to");
        }
        const bool finer = o.model == TickModel::m1Ohlc || o.model == TickModel::ticks;
        if (finer && o.ticks.empty()) {
            throw UsageError(std::string("option --model ") + tickModelName(o.model) + " needs --ticks FILE");
        }
        if (!finer && !o.ticks.empty()) throw UsageError("option --ticks needs --model m1-ohlc or --model ticks");
        if (o.sweep && !o.ticks.empty() && o.histories.empty()) {
            throw UsageError("a sweep with --ticks needs --history: the chart bars of its passes");
        }
        if (o.from && o.to && *o.from > *o.to) {
            throw UsageError("option --from " + quoted(fromText_) + " lies after --to " + quoted(toText_));
        }
    }

    const std::vector<std::string>& arguments_;
    bool passFolderGiven_ = false;
    std::size_t i_ = 0;
    Options options_;
    std::string fromText_, toText_;
    std::optional<uint64_t> faultsSeed_;
};

}  // namespace

unsigned defaultSweepJobs(unsigned cores, int shards) {
    return std::max(1u, std::max(1u, cores) / static_cast<unsigned>(std::max(1, shards)));
}

Options parseOptions(const std::vector<std::string>& arguments, const std::string& defaultData) {
    return OptionReader(arguments, defaultData).read();
}

}  // namespace replay
