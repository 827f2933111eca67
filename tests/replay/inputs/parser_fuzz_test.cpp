// The input parsers either read a text or refuse it with an InputError;
// mangled inputs never crash them (the sanitizer build runs this too).
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "replay/base/input_error.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/lines_file.h"
#include "replay/inputs/settings.h"
#include "replay/replay_api.h"

namespace {

// Random edits of `seed`: bytes replaced, dropped, doubled, or taken from a
// set of characters that matter to the parsers.
std::string mangled(const std::string& seed, std::mt19937& random) {
    static const std::string kTokens = ",.:-+ \t\n\r#=()%e0123456789\xFF\x01";
    std::string text = seed;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const std::size_t at = random() % text.size();
        switch (random() % 4) {
            case 0: text[at] = kTokens[random() % kTokens.size()]; break;
            case 1: text.erase(at, 1 + random() % 8); break;
            case 2: text.insert(at, text.substr(at, random() % 12)); break;
            default: text[at] = static_cast<char>(random() % 256);
        }
    }
    return text;
}

template <typename Parse>
void fuzz(const std::string& seed, Parse parse) {
    std::mt19937 random(20190215);
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        try {
            parse(mangled(seed, random));
            ++read;
        } catch (const replay::InputError&) {
            ++refused;
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

TEST(ParserFuzz, HistoryRowsReadOrAreRefused) {
    fuzz("Date,Time,Open,High,Low,Close,Volume\n2019.02.15,14:00,1.12525,1.12851,1.12514,1.12686,9915\n"
         "2019.02.15,15:00,1.1269,1.1276,1.12574,1.12628,7985\n2019.02.15,16:00,1.12631,1.12744,1.12604,1.12677,5442\n",
         [](const std::string& text) { replay::parseHistory(text, "h.csv"); });
}

TEST(ParserFuzz, LinesReadOrAreRefused) {
    fuzz("# lines\nR1 hline 1.13700 sellReversal 5, 20 sellSL(15)\n"
         "T1 trend 2019.03.20 13:00 1.14478 2019.04.17 10:00 1.13234 sellStart 3 sellSL 20\n",
         [](const std::string& text) { replay::parseLines(text, "l.txt", replaytest::commandWords()); });
}

TEST(ParserFuzz, SettingsReadOrAreRefused) {
    fuzz("point = 0.00001\ndigits = 5\nspread = 10\ncover = 150:10:0:0 300:100:0:50\nmin_lot = 0.01\n"
         "break_window = 12\nmax_orders = 2\nlots = 0.5\n",
         [](const std::string& text) {
             replay::Settings settings = replay::defaultSettings(replaytest::linkedApi());
             replay::applySettingsText(settings, text, "s.txt");
             replay::checkTraderSettings(replaytest::linkedApi(), settings, "s.txt");
             replay::checkSettings(settings, "s.txt");
         });
}

}  // namespace
