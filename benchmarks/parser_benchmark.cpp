// Reading a line's commands out of its description, as an Expert Advisor
// does for every line it finds changed: a 200-character description with
// eight commands among words of its own, all kinds asked for, beside the
// same search, number reading and cell writes done bare.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bare.h"
#include "side_by_side.h"
#include "tradelib.h"

namespace {

constexpr const char* kDescription =
    "buyStart(10, 30%) sellStart 12  weekly range breakout; buyAdd(5, 100%) buySL 20 sellSL(25) "
    "buyTP 45 sellTP(45) -- watch the news at 14 o'clock, keep the stops tight -- buyReversal(20, 40) end of note.";
static_assert(std::char_traits<char>::length(kDescription) == 200);

constexpr int kFactor = 10;
constexpr int kTextInts = 256;
constexpr int kRow = 3;

struct ParsedLine {
    std::vector<double> table = std::vector<double>(TL_TR_TABLE_DOUBLES, 0.0);
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    std::string name = "weekly breakout";
    std::string description = kDescription;
    std::vector<int32_t> debug = std::vector<int32_t>(kTextInts, 0x78787878);
    std::vector<int32_t> textOut = std::vector<int32_t>(kTextInts, 0x78787878);

    ParsedLine() {
        strings[kRow * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME].text = name.data();
        strings[kRow * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION].text = description.data();
        table[kRow * TL_TR_RECORD + TL_TR_TYPE] = TL_TR_TYPE_HLINE;
    }
    bool operator==(const ParsedLine& other) const {
        return table == other.table && debug == other.debug && textOut == other.textOut;
    }
};

int32_t libraryParse(ParsedLine& line) {
    return _TR_parseParams(line.strings.data(), line.table.data(), line.debug.data(), kTextInts, kFactor, kRow,
                           line.textOut.data(), kTextInts, TL_TR_ALL_KINDS, 0);
}

// The kinds as the parser treats them: the lower-case word, the defaults,
// and what becomes of the second value.
enum class Second { LimitDistance, AsGiven, Zero, Scaled };
struct Kind {
    const char* word;
    double distance;
    double second;
    Second rule;
};
constexpr Kind kKinds[TL_TR_KINDS] = {
    {"buystart", 5, 0, Second::LimitDistance},      {"sellstart", 5, 0, Second::LimitDistance},
    {"buyadd", 5, 100, Second::AsGiven},            {"selladd", 5, 100, Second::AsGiven},
    {"buyclosesl", 10, 0, Second::AsGiven},         {"sellclosesl", 10, 0, Second::AsGiven},
    {"buysl", 10, 0, Second::Zero},                 {"sellsl", 10, 0, Second::Zero},
    {"buytp", 10, 0, Second::AsGiven},              {"selltp", 10, 0, Second::AsGiven},
    {"buyprofitsl", 10, 0, Second::Scaled},         {"sellprofitsl", 10, 0, Second::Scaled},
    {"buyreversal", 20, 0, Second::LimitDistance},  {"sellreversal", 20, 0, Second::LimitDistance},
    {"buystop", 5, 0, Second::AsGiven},             {"sellstop", 5, 0, Second::AsGiven},
    {"buylimit", 5, 0, Second::AsGiven},            {"selllimit", 5, 0, Second::AsGiven},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool blank(char c) { return c == ' ' || c == '\t'; }
bool numeric(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

// A run of number characters: its value when it holds a plain number, else
// not given.
double numberOf(std::string_view run, double notGiven) {
    if (run.empty()) return notGiven;
    std::size_t p = 0;
    bool negative = false;
    if (run[p] == '+' || run[p] == '-') negative = run[p++] == '-';
    const std::size_t start = p;
    std::size_t digits = 0;
    const auto digitRun = [&] {
        for (; p < run.size() && run[p] >= '0' && run[p] <= '9'; ++p) ++digits;
    };
    digitRun();
    if (p < run.size() && run[p] == '.') {
        ++p;
        digitRun();
    }
    if (digits == 0) return 0.0;
    double value = 0.0;
    std::from_chars(run.data() + start, run.data() + p, value, std::chars_format::fixed);
    return negative ? -value : value;
}

int32_t bareParse(ParsedLine& line) {
    bare::store<int32_t>(line.debug.data(), 0, 0);
    double* record = line.table.data() + kRow * TL_TR_RECORD;
    // The words are found in a lower-case copy; the numbers read the same in
    // either.
    const char* description = line.strings[kRow * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION].text;
    char lowered[256];
    std::size_t length = 0;
    for (; description[length] != '\0' && length < sizeof lowered; ++length) lowered[length] = lower(description[length]);
    const std::string_view text(lowered, length);
    bare::store<double>(record, TL_TR_COMMANDS * TL_CELL_BYTES, 0.0);
    bool found = false;
    for (int kind = 0; kind < TL_TR_KINDS; ++kind) {
        const Kind& k = kKinds[kind];
        const std::size_t at = text.find(k.word);
        if (at == std::string_view::npos) continue;
        found = true;
        std::size_t p = at + std::strlen(k.word);
        const auto skip = [&](auto belongs) {
            while (p < text.size() && belongs(text[p])) ++p;
        };
        const auto run = [&] {
            const std::size_t from = p;
            skip(numeric);
            return text.substr(from, p - from);
        };
        skip(blank);
        if (p < text.size() && text[p] == '(') {
            ++p;
            skip(blank);
        }
        const std::string_view first = run();
        skip([](char c) { return blank(c) || c == ','; });
        const std::string_view secondRun = run();
        constexpr double kNotGiven = 9999999.0;
        double distance = numberOf(first, kNotGiven);
        double second = numberOf(secondRun, kNotGiven);
        if (distance == kNotGiven) distance = k.distance;
        if (second == kNotGiven) second = k.second;
        switch (k.rule) {
            case Second::LimitDistance:
                second = distance > second ? 0.0 : second * kFactor;
                break;
            case Second::AsGiven:
                break;
            case Second::Zero:
                second = 0.0;
                break;
            case Second::Scaled:
                second *= kFactor;
                break;
        }
        const auto commands = static_cast<int32_t>(bare::load<double>(record, TL_TR_COMMANDS * TL_CELL_BYTES));
        bare::store<double>(record, TL_TR_COMMANDS * TL_CELL_BYTES, static_cast<double>(commands | (1 << kind)));
        bare::store<double>(record, (TL_TR_PARAMS + 2 * kind) * TL_CELL_BYTES, distance * kFactor);
        bare::store<double>(record, (TL_TR_PARAMS + 2 * kind + 1) * TL_CELL_BYTES, second);
    }
    return found ? 1 : 0;
}

void parseParams200Characters(benchmark::State& state) {
    _TR_init_common();
    ParsedLine libraryLine;
    ParsedLine bareLine;
    int32_t libraryFound = -1;
    int32_t bareFound = -2;
    bench::sideBySide(
        state, "_TR_parseParams, 200-character description", {1.3, 0}, 64,
        [&] { benchmark::DoNotOptimize(libraryFound = libraryParse(libraryLine)); },
        [&] { benchmark::DoNotOptimize(bareFound = bareParse(bareLine)); },
        [&] { return libraryFound == bareFound && libraryLine == bareLine; });
}
BENCHMARK(parseParams200Characters);

// Recording one kind, and all of them, writes no text.
void parserWithoutText(benchmark::State& state) {
    _TR_init_common();
    ParsedLine line;
    const auto census = [&](const char* call, auto&& body) { bench::recordCensus(call, bench::allocationsPerCall(body)); };
    for (auto _ : state) {
        census("_TR_parseParams, all kinds recorded", [&] { benchmark::DoNotOptimize(libraryParse(line)); });
        census("_TR_parseParams, one kind recorded", [&] {
            benchmark::DoNotOptimize(_TR_parseParams(line.strings.data(), line.table.data(), line.debug.data(),
                                                     kTextInts, kFactor, kRow, line.textOut.data(), kTextInts,
                                                     TL_TR_SELL_TP, 0));
        });
    }
}
BENCHMARK(parserWithoutText)->Iterations(1);

}  // namespace
