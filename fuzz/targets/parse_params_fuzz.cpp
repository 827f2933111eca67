// _TR_parseParams in both modes on a table of exactly TL_TR_TABLE_DOUBLES
// doubles and TL_TR_STRING_ELEMENTS string elements, debug and text buffers
// of any size (0 included) exactly sized on the heap, against a model of the
// scan. The model covers:
//  - which cells may change: in add mode the record's command set and the
//    parameters of the kinds whose words appear (only the asked kind when
//    one is asked); in remove mode the record's command set only; no other
//    record, and the text buffer only in remove mode when a word appears;
//  - the command set: in add mode every kind whose word appears (all kinds
//    asked) or the old set with the asked kind's bit; in remove mode 0 (all
//    kinds asked) or the old set without the asked kind's bit;
//  - for descriptions built of command words, whole numbers and plain words
//    separated by blanks, the distance and second value of every kind found:
//    its first occurrence's numbers, or the kind's defaults, treated as the
//    kind treats a second value;
//  - texts terminated inside their buffers, and a cut text without the word.
// The cut text itself is not modelled beyond that.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "tradelib.h"

namespace {

enum class Second { Limit, AsGiven, Zero, Scaled };
struct Kind {
    const char* lower;
    int32_t distance;
    int32_t second;
    Second rule;
};
// Kind k: its name in lower case, its defaults, how its second value is kept.
constexpr Kind kKinds[TL_TR_KINDS] = {
    {"buystart", 5, 0, Second::Limit},      {"sellstart", 5, 0, Second::Limit},
    {"buyadd", 5, 100, Second::AsGiven},    {"selladd", 5, 100, Second::AsGiven},
    {"buyclosesl", 10, 0, Second::AsGiven}, {"sellclosesl", 10, 0, Second::AsGiven},
    {"buysl", 10, 0, Second::Zero},         {"sellsl", 10, 0, Second::Zero},
    {"buytp", 10, 0, Second::AsGiven},      {"selltp", 10, 0, Second::AsGiven},
    {"buyprofitsl", 10, 0, Second::Scaled}, {"sellprofitsl", 10, 0, Second::Scaled},
    {"buyreversal", 20, 0, Second::Limit},  {"sellreversal", 20, 0, Second::Limit},
    {"buystop", 5, 0, Second::AsGiven},     {"sellstop", 5, 0, Second::AsGiven},
    {"buylimit", 5, 0, Second::AsGiven},    {"selllimit", 5, 0, Second::AsGiven},
};

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The first occurrence of each kind and the numbers written after it, for a
// description of words and whole numbers.
struct Occurrence {
    bool found = false;
    int32_t numbers = 0;
    int32_t value[2] = {0, 0};
};

constexpr const char* kPlainWords[] = {"Support", "zone", "x", "Line", "%"};

// Builds a description of tokens and records what each kind's first
// occurrence carries.
std::string structuredDescription(fuzz::FuzzInput& input, Occurrence (&first)[TL_TR_KINDS]) {
    std::string text;
    const int32_t tokens = input.takeIn(0, 12);
    for (int32_t t = 0; t < tokens; ++t) {
        if (!text.empty()) text += ' ';
        const uint8_t shape = input.take<uint8_t>();
        if (shape < 64) {
            text += kPlainWords[shape % std::size(kPlainWords)];
            continue;
        }
        const int32_t kind = input.takeIn(0, TL_TR_KINDS - 1);
        std::string word = kKinds[kind].lower;
        const uint32_t upper = input.take<uint32_t>();
        for (std::size_t i = 0; i < word.size(); ++i) {
            if ((upper >> (i % 32)) & 1u) word[i] = static_cast<char>(word[i] - 'a' + 'A');
        }
        text += word;
        Occurrence here;
        here.found = true;
        here.numbers = input.takeIn(0, 2);
        for (int32_t n = 0; n < here.numbers; ++n) {
            here.value[n] = input.takeIn(0, 999);
            text += n == 0 ? " " : (input.take<uint8_t>() % 2 ? ", " : " ");
            text += std::to_string(here.value[n]);
        }
        if (!first[kind].found) first[kind] = here;
    }
    return text;
}

double cell(const double* table, int32_t index, int32_t offset) {
    double value;
    std::memcpy(&value, table + static_cast<std::ptrdiff_t>(index) * TL_TR_RECORD + offset, sizeof value);
    return value;
}

bool terminatedInside(const int32_t* buffer, int32_t count) {
    return std::memchr(buffer, 0, static_cast<std::size_t>(count) * 4) != nullptr;
}

constexpr int32_t kFill = 0x7F7F7F7F;

struct Arrays {
    std::unique_ptr<double[]> table{new double[TL_TR_TABLE_DOUBLES]};
    std::unique_ptr<double[]> before{new double[TL_TR_TABLE_DOUBLES]};
    std::unique_ptr<MqlString[]> strings{new MqlString[TL_TR_STRING_ELEMENTS]};
    Arrays() {
        for (int32_t i = 0; i < TL_TR_TABLE_DOUBLES; ++i) table[i] = before[i] = -7.0 - i % 97;
        for (int32_t i = 0; i < TL_TR_STRING_ELEMENTS; ++i) strings[i] = MqlString{0, nullptr};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static bool initialised = (_TR_init_common(), true);
    (void)initialised;
    static Arrays& arrays = *new Arrays;  // allocated once; every input restores what it changed
    fuzz::FuzzInput input(data, size);

    const int32_t index = input.takeIn(0, TL_TR_RECORDS - 1);
    const uint8_t mode = input.take<uint8_t>();
    const bool remove = (mode & 1) != 0;
    const int32_t kind = (mode & 2) != 0 ? TL_TR_ALL_KINDS : input.takeIn(-3, TL_TR_KINDS + 2);
    const int32_t factor = input.takeIn(-5, 20);
    const int32_t debugCount = input.take<uint8_t>() < 32 ? 0 : input.takeIn(1, 300);
    const int32_t textCount = input.take<uint8_t>() < 32 ? 0 : input.takeIn(1, 120);
    const double oldCommands = input.takeIn(0, (1 << 18) - 1);
    const bool structured = input.take<uint8_t>() < 160;
    Occurrence first[TL_TR_KINDS];
    // A NUL ends a text, as the caller's C strings end there.
    const std::string description = (structured ? structuredDescription(input, first) : input.takeText(600)).c_str();
    const std::string name = input.takeText(24).c_str();
    const std::string lower = lowerCase(description);
    bool appears[TL_TR_KINDS];
    for (int32_t k = 0; k < TL_TR_KINDS; ++k) appears[k] = lower.find(kKinds[k].lower) != std::string::npos;

    double* const table = arrays.table.get();
    std::memcpy(table + static_cast<std::ptrdiff_t>(index) * TL_TR_RECORD + TL_TR_COMMANDS, &oldCommands, sizeof oldCommands);
    MqlString* const strings = arrays.strings.get();
    strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = MqlString{0, const_cast<char*>(name.c_str())};
    strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] = MqlString{0, const_cast<char*>(description.c_str())};
    std::unique_ptr<int32_t[]> debug(debugCount == 0 ? nullptr : new int32_t[static_cast<std::size_t>(debugCount)]);
    std::unique_ptr<int32_t[]> text(textCount == 0 ? nullptr : new int32_t[static_cast<std::size_t>(textCount)]);
    std::fill_n(debug.get(), debugCount, kFill);
    std::fill_n(text.get(), textCount, kFill);

    const int32_t result =
        _TR_parseParams(strings, table, debug.get(), debugCount, factor, index, text.get(), textCount, kind, remove ? 1 : 0);

    const bool allKinds = kind < 0;
    const bool asked = allKinds || kind < TL_TR_KINDS;
    bool found = false;
    for (int32_t k = 0; k < TL_TR_KINDS; ++k) found = found || ((allKinds || k == kind) && appears[k]);
    fuzz::check(result == (asked && found ? 1 : 0), "the result: whether an asked word appears");

    // The command set.
    const auto old = static_cast<uint32_t>(oldCommands);
    uint32_t expected = old;
    if (allKinds) {
        expected = 0;
        if (!remove) {
            for (int32_t k = 0; k < TL_TR_KINDS; ++k) expected |= appears[k] ? 1u << k : 0u;
        }
    } else if (kind < TL_TR_KINDS && appears[kind]) {
        expected = remove ? old & ~(1u << kind) : old | (1u << kind);
    }
    fuzz::check(cell(table, index, TL_TR_COMMANDS) == static_cast<double>(expected), "the record's command set");

    // The parameters, and every other cell of the table.
    for (int32_t k = 0; k < TL_TR_KINDS; ++k) {
        const bool written = !remove && (allKinds || k == kind) && appears[k];
        for (int32_t which = 0; which < 2; ++which) {
            const int32_t offset = TL_TR_PARAMS + 2 * k + which;
            const double value = cell(table, index, offset);
            const double untouched = arrays.before[static_cast<std::size_t>(index) * TL_TR_RECORD + offset];
            if (!written) {
                fuzz::check(std::memcmp(&value, &untouched, sizeof value) == 0, "a parameter of a kind not recorded");
                continue;
            }
            if (!structured) continue;
            const Occurrence& o = first[k];
            const double distance = o.numbers >= 1 ? o.value[0] : kKinds[k].distance;
            double second = o.numbers >= 2 ? o.value[1] : kKinds[k].second;
            switch (kKinds[k].rule) {
                case Second::Limit: second = distance > second ? 0.0 : second * factor; break;
                case Second::AsGiven: break;
                case Second::Zero: second = 0.0; break;
                case Second::Scaled: second *= factor; break;
            }
            fuzz::check(value == (which == 0 ? distance * factor : second), which == 0 ? "a distance" : "a second value");
        }
    }
    // Restore the record's commands and parameters, then the whole table
    // equals what it held before the call.
    std::memcpy(table + static_cast<std::ptrdiff_t>(index) * TL_TR_RECORD + TL_TR_COMMANDS,
                arrays.before.get() + static_cast<std::ptrdiff_t>(index) * TL_TR_RECORD + TL_TR_COMMANDS,
                sizeof(double) * (TL_TR_PRICES - TL_TR_COMMANDS));
    fuzz::check(std::memcmp(table, arrays.before.get(), sizeof(double) * TL_TR_TABLE_DOUBLES) == 0,
                "no other cell of the table changes");
    strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_NAME] = MqlString{0, nullptr};
    strings[index * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION] = MqlString{0, nullptr};

    // The texts.
    if (debugCount > 0) fuzz::check(terminatedInside(debug.get(), debugCount), "the debug text ends inside its buffer");
    const bool textWritten = remove && asked && found;
    if (!textWritten) {
        fuzz::check(std::all_of(text.get(), text.get() + textCount, [](int32_t c) { return c == kFill; }),
                    "the text buffer is written only when a word is cut");
    } else if (textCount > 0) {
        fuzz::check(terminatedInside(text.get(), textCount), "the cut text ends inside its buffer");
        const std::string cut(reinterpret_cast<const char*>(text.get()));
        fuzz::check(cut.size() <= description.size(), "the cut text is no longer than the description");
        if (!allKinds && static_cast<std::size_t>(textCount) * 4 > description.size()) {
            fuzz::check(lowerCase(cut).find(kKinds[kind].lower) == std::string::npos, "the cut text holds no asked word");
        }
    }
    return 0;
}
