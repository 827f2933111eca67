// A caller's trend-line storage for the tests: the trend-line table, its
// string array with texts that outlive it, and one MarketInfo row.
#ifndef TRADELIB_TESTS_TRENDLINES_TREND_FIXTURE_H
#define TRADELIB_TESTS_TRENDLINES_TREND_FIXTURE_H

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tradelib.h"

namespace trendtest {

inline constexpr int kRecords = TL_TR_RECORDS;
inline constexpr int kWidth = TL_TR_RECORD;

struct TrendStorage {
    std::vector<double> table = std::vector<double>(kRecords * kWidth, 0.0);
    std::vector<MqlString> strings = std::vector<MqlString>(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr});
    // Ask, Bid, Point, Digits, stop level, min lot, max lot, lot step, unused.
    double markets[TL_MARKET_ROW] = {1.2002, 1.2000, 0.0001, 4, 0, 0.01, 100, 0.01, 0};

    double& cell(int record, int offset) { return table[record * kWidth + offset]; }

    void setText(int row, int column, const std::string& text) {
        texts_.push_back(text);
        std::string& kept = texts_.back();
        strings[row * TL_TR_STRING_COLUMNS + column] = MqlString{static_cast<int32_t>(kept.size()), kept.data()};
    }
    void setName(int row, const std::string& text) { setText(row, TL_TR_STRING_NAME, text); }
    void setDescription(int row, const std::string& text) { setText(row, TL_TR_STRING_DESCRIPTION, text); }

    // A horizontal line at `price` carrying one command with its parameters.
    void horizontal(int index, double price, int kind, double distance, double second = 0.0, const char* name = nullptr) {
        setTRProperties(table.data(), index, TL_TR_TYPE_HLINE, 0.0, price, 0.0, 0.0);
        setTRPrice(table.data(), index, 0, price);
        command(index, kind, distance, second);
        if (name != nullptr) setName(index, name);
    }
    void command(int index, int kind, double distance, double second = 0.0) {
        addTRCmd(table.data(), index, kind);
        setTRParam(table.data(), index, kind, TL_TR_PARAM_DISTANCE, distance);
        setTRParam(table.data(), index, kind, TL_TR_PARAM_SECOND, second);
    }

private:
    std::deque<std::string> texts_;
};

// An integer text buffer of N elements followed by a guard element.
template <int N>
struct TextBuf {
    static constexpr int32_t kGuard = 0x5A5A5A5A;
    int32_t cells[N + 1];
    TextBuf() {
        std::memset(cells, 0x7F, sizeof cells);
        cells[N] = kGuard;
        cells[0] = 0;
    }
    std::string text() const { return std::string(reinterpret_cast<const char*>(cells)); }
    bool guardIntact() const { return cells[N] == kGuard; }
};

}  // namespace trendtest

#endif
