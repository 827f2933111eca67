// The scripted terminal's command line: loads a chart, runs the translated
// program's events as a script says, and reports.
//
//   PROGRAM [--history CSV] [--lines TXT] [--dll-folder DIR] [--no-dlls]
//           [--input NAME=VALUE]... [--fault OPERATION:BAR:ERROR:TIMES]...
//           [--trades OUT.csv] [--orders OUT.csv] [--line-prices OUT.csv] [--period MINUTES] [--quiet]
//           [--files DIR] [--common-files DIR] [STEP]...
//
// --line-prices writes what ObjectGetValueByShift gave at shift 0 for each
// trend line on each bar; --period is the chart's timeframe (default 60).
// --files and --common-files are the folders FileOpen reads from, without and
// with FILE_COMMON (default: the working folder).
//
// Steps, in order (default: init run deinit):
//   init                 OnInit (after a restart or at the start)
//   run | bars:N         ticks to the history's end, or N more bars, four ticks a bar
//   reinit:chart | reinit:inputs:NAME=VALUE
//                        OnDeinit with REASON_CHARTCHANGE (REASON_PARAMETERS) then
//                        OnInit on the same program: its globals are kept
//   restart              OnDeinit(REASON_CLOSE), a new program, OnInit: globals lost,
//                        orders, chart objects and terminal global variables kept
//   deinit               OnDeinit(REASON_REMOVE)
//   close-all            the broker closes every open order (the trade list's endOfData)
//   status               the journal says how many orders are open
//   move:NAME:PRICE  rename:OLD:NEW  delete:NAME  describe:NAME:TEXT  hline:NAME:PRICE:TEXT
//                        edits of the chart's lines, by hand
// Exit status: 0, or 3 when a critical error stopped the program, 1 on a bad argument.
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/program.h"

mql::ProgramBase* mql_create_program(mql::Terminal& terminal);

namespace {

using mql::Terminal;

std::vector<std::string> splitAt(const std::string& text, char separator, std::size_t parts) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (out.size() + 1 < parts) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) break;
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

class Session {
public:
    explicit Session(Terminal& terminal) : t_(terminal) {}

    bool stopped() const { return stopped_; }

    void init() {
        if (!program_) program_.reset(mql_create_program(t_));
        if (!guard([&] { initResult_ = program_->initEvent(); })) return;
        running_ = initResult_ == mql::INIT_SUCCEEDED;
        if (!running_) {
            // docs.mql4.com/basis/function/events: a non-zero OnInit unloads
            // the program after OnDeinit with REASON_INITFAILED.
            t_.journal("initialization failed (" + std::to_string(initResult_) + ")");
            deinit(mql::REASON_INITFAILED);
        }
    }

    void deinit(int reason) {
        if (!program_ || stopped_) return;
        program_->uninitReason = reason;
        guard([&] { program_->OnDeinit(reason); });
        running_ = false;
    }

    void bars(int count) {
        const int last = static_cast<int>(t_.history.size()) - 1;
        for (int n = 0; (count < 0 || n < count) && t_.current < last; ++n) {
            const int bar = t_.current + 1;
            for (int tick = 0; tick < 4; ++tick) {
                t_.quote(bar, tick);
                t_.fillStops(tick == 0);
                ++ticks_;
                if (running_ && !stopped_) guard([&] { program_->tickEvent(); });
            }
        }
    }

    void restart() {
        deinit(mql::REASON_CLOSE);
        program_.reset();
        stopped_ = false;
        init();
    }

    void reinit(int reason, bool newInputs = false) {
        deinit(reason);
        // New inputs reach the input variables; every other global keeps its value.
        if (newInputs && program_) program_->mql_reload_inputs();
        init();
    }

    long ticks() const { return ticks_; }

private:
    template <class F>
    bool guard(F&& f) {
        try {
            f();
            return true;
        } catch (const mql::Stop& stop) {
            t_.journal("critical error " + std::to_string(stop.error) + ": " + stop.reason);
            stopped_ = true;
            running_ = false;
            return false;
        }
    }

    Terminal& t_;
    std::unique_ptr<mql::ProgramBase> program_;
    int initResult_ = 0;
    bool running_ = false;
    bool stopped_ = false;
    long ticks_ = 0;
};

mql::ChartObject* findObject(Terminal& t, const std::string& name) {
    for (mql::ChartObject& o : t.objects) if (o.name == name) return &o;
    throw std::runtime_error("no chart object " + name);
}

void step(Session& session, Terminal& t, const std::string& text) {
    const std::vector<std::string> p = splitAt(text, ':', 4);
    const std::string& word = p[0];
    if (word == "init") session.init();
    else if (word == "run") session.bars(-1);
    else if (word == "bars" && p.size() == 2) session.bars(std::stoi(p[1]));
    else if (word == "deinit") session.deinit(mql::REASON_REMOVE);
    else if (word == "restart") session.restart();
    else if (word == "reinit" && p.size() >= 2 && p[1] == "chart") session.reinit(mql::REASON_CHARTCHANGE);
    else if (word == "reinit" && p.size() >= 3 && p[1] == "inputs") {
        const std::vector<std::string> kv = splitAt(text.substr(std::strlen("reinit:inputs:")), '=', 2);
        if (kv.size() != 2) throw std::runtime_error("reinit:inputs:NAME=VALUE");
        t.inputs[mql::string::from_utf8(kv[0]).units()] = mql::string::from_utf8(kv[1]).units();
        session.reinit(mql::REASON_PARAMETERS, true);
    } else if (word == "close-all") t.closeAll("endOfData");
    else if (word == "status") {
        // Printed even when the journal is not, before the report on stderr.
        std::printf("terminal: %zu open orders at %s\n", t.trades.size(), mql::formatTime(t.now).c_str());
        std::fflush(stdout);
    }
    else if (word == "move" && p.size() == 3) findObject(t, p[1])->price1 = std::stod(p[2]);
    else if (word == "rename" && p.size() == 3) findObject(t, p[1])->name = p[2];
    else if (word == "delete" && p.size() == 2) {
        findObject(t, p[1]);
        std::erase_if(t.objects, [&](const mql::ChartObject& o) { return o.name == p[1]; });
    } else if (word == "describe" && p.size() >= 3) findObject(t, p[1])->description = text.substr(p[0].size() + p[1].size() + 2);
    else if (word == "hline" && p.size() == 4) t.objects.push_back(mql::ChartObject{p[1], 1, 0, std::stod(p[2]), 0, 0, p[3]});
    // By hand in the terminal: close `lots` of every open order (the rest under
    // a new ticket), or move every open order's stop loss to `price`.
    else if (word == "close-part" && p.size() == 2) {
        for (std::size_t i = t.trades.size(); i-- > 0;) {
            const double lots = t.normalize(t.trades[i].lots / 2, 2);
            if (lots >= t.symbol.minLot) t.closeOrder(i, lots, t.closingPrice(t.trades[i].type), "hand");
        }
        if (p[1] == "comment-changed") {
            for (mql::Order& o : t.trades) o.comment = "server";
        }
    } else if (word == "stop-loss" && p.size() == 2) {
        for (mql::Order& o : t.trades) o.stopLoss = std::stod(p[1]);
    } else if (word == "trade" && p.size() == 2) t.tradeAllowed = p[1] == "on";
    else throw std::runtime_error("unknown step '" + text + "'");
}

}  // namespace

int main(int argc, char** argv) {
    Terminal t;
    std::vector<std::string> steps;
    std::string tradesPath, linePricesPath, ordersPath;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--history") t.history = mql::readHistory(value());
            else if (a == "--lines") t.objects = mql::readLines(value());
            else if (a == "--dll-folder") t.dllFolder = value();
            else if (a == "--files") t.filesFolder = value();
            else if (a == "--common-files") t.commonFilesFolder = value();
            else if (a == "--no-dlls") t.dllsAllowed = false;
            else if (a == "--no-trade") t.tradeAllowed = false;
            else if (a == "--quiet") t.echo = false;
            else if (a == "--trades") tradesPath = value();
            else if (a == "--line-prices") linePricesPath = value();
            else if (a == "--orders") ordersPath = value();
            else if (a == "--period") t.symbol.period = std::stoi(value());
            else if (a == "--input") {
                const std::vector<std::string> kv = splitAt(value(), '=', 2);
                if (kv.size() != 2) throw std::runtime_error("--input NAME=VALUE");
                t.inputs[mql::string::from_utf8(kv[0]).units()] = mql::string::from_utf8(kv[1]).units();
            } else if (a == "--fault" || a == "--fault-applied") {
                const std::vector<std::string> f = splitAt(value(), ':', 4);
                if (f.size() != 4) throw std::runtime_error(a + " OPERATION:BAR:ERROR:TIMES");
                t.faults.push_back(
                    mql::Fault{f[0], std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3]), a == "--fault-applied"});
            } else if (a.rfind("--", 0) == 0) throw std::runtime_error("unknown option " + a);
            else steps.push_back(a);
        }
        if (steps.empty()) steps = {"init", "run", "deinit"};
        if (t.history.empty()) {
            // A program that needs no history still sees one bar.
            t.history.push_back(mql::Bar{1546300800, 1.1, 1.1, 1.1, 1.1, 1});
        }
        t.balance = t.symbol.deposit;
        t.quote(0, 0);
        Session session(t);
        for (const std::string& s : steps) step(session, t, s);
        int replacements = 0;
        for (const std::string& line : t.journalLines) {
            for (std::size_t at = line.find("\xEF\xBF\xBD"); at != std::string::npos; at = line.find("\xEF\xBF\xBD", at + 1)) {
                ++replacements;
            }
        }
        std::fprintf(stderr, "mql4run: %ld ticks, %d orders opened, %zu closes, %zu open, %d failed operations, "
                     "%d U+FFFD in the journal%s\n",
                     session.ticks(), t.openings, t.closes.size(), t.trades.size(), t.failedOperations, replacements,
                     session.stopped() ? ", stopped by a critical error" : "");
        const auto writeFile = [](const std::string& path, const std::string& text) {
            std::FILE* out = std::fopen(path.c_str(), "wb");
            if (out == nullptr) throw std::runtime_error("cannot write " + path);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        };
        if (!tradesPath.empty()) writeFile(tradesPath, t.tradesCsv());
        if (!ordersPath.empty()) writeFile(ordersPath, t.ordersCsv());
        if (!linePricesPath.empty()) writeFile(linePricesPath, t.linePricesCsv());
        return session.stopped() ? 3 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mql4run: %s\n", error.what());
        return 1;
    }
}
