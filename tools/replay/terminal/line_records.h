// The Expert Advisor's trend-line storage: the table of TL_TR_RECORDS records
// of TL_TR_RECORD doubles and its parallel string array of names and
// descriptions, filled from the chart lines the way the Expert Advisor reads
// them off its chart, and kept as the trader changes them.
#ifndef TRADELIB_REPLAY_TERMINAL_LINE_RECORDS_H
#define TRADELIB_REPLAY_TERMINAL_LINE_RECORDS_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "replay/base/library_api.h"
#include "replay/base/zeroed_array.h"
#include "replay/inputs/history_csv.h"
#include "replay/inputs/line_prices.h"
#include "replay/inputs/lines_file.h"

namespace replay {

// The command words of the library, by kind.
std::vector<std::string> commandNames(const LibraryApi& api);

class LineRecords {
public:
    // Opens one record a line, stores its anchors and lets the library read
    // the commands of its description, with distances multiplied by `factor`.
    LineRecords(const LibraryApi& api, const std::vector<ChartLine>& lines, int32_t factor);
    LineRecords(const LineRecords&) = delete;
    LineRecords& operator=(const LineRecords&) = delete;

    // The line prices per bar shift (0 to TL_TR_PRICE_SHIFTS - 1) for the bar
    // `current` of the history `prices` works on (shift s lies at bar
    // current - s; before the first bar, at the first bar). A horizontal line
    // stores shift 0 only.
    void refresh(const LinePrices& prices, std::size_t current);

    // A line's new description, as the chart object would now carry it (the
    // trader cut a command out of it and out of its record).
    void setDescription(int32_t index, const std::string& description);

    const double* table() const { return table_.data(); }
    double* table() { return table_.data(); }
    const MqlString* strings() const { return strings_.data(); }
    int32_t count() const { return static_cast<int32_t>(lines_.size()); }
    const ChartLine& line(int32_t index) const { return lines_[static_cast<std::size_t>(index)]; }
    const std::string& description(int32_t index) const;

    // The kinds whose commands record `index` carries, in kind order.
    std::vector<int32_t> kinds(int32_t index) const;

    // The level of command `kind` on record `index` at shift 0 as the
    // library prices it, for the chart; 0 when the record no longer carries
    // the command or the library prices none. The record is copied, with
    // that command alone, into a probe table of its own, which the library's
    // level picker (_TR_getLimitForCmd: stop-loss, take-profit, profit
    // stop-loss, stop and limit commands) or its line snapshot
    // (_TR_getTrendlineInfoParams: start, add, reversal and close commands)
    // then prices.
    // A level is priced again only when what it is priced from changed.
    double level(const double* markets, int32_t index, int32_t kind);

private:
    struct LevelInputs {
        double type;
        double commands;
        double price;
        double distance;
        double second;
        double point;
        double digits;
        bool operator==(const LevelInputs&) const = default;
        // The same but for the price.
        bool samePricing(const LevelInputs& other) const {
            return type == other.type && commands == other.commands && distance == other.distance &&
                   second == other.second && point == other.point && digits == other.digits;
        }
    };
    struct CachedLevel {
        bool known = false;
        LevelInputs inputs{};
        double level = 0.0;
        std::vector<double> probe;  // the record with this command alone, as last priced
    };
    static constexpr int32_t kSideUnknown = -1;
    static constexpr int32_t kSideNone = -2;

    double priceLevel(const double* markets, int32_t index, int32_t kind, std::vector<double>& probeTable,
                      bool priceOnly);
    MqlString& stringAt(int32_t index, int32_t column);

    const LibraryApi& api_;
    std::vector<ChartLine> lines_;
    ZeroedArray<double> table_;
    std::vector<MqlString> strings_;
    // The texts the string array points at; a deque keeps them in place.
    std::deque<std::string> texts_;
    std::vector<unsigned char> probeRows_;
    std::vector<CachedLevel> levels_;  // by record and kind
    // The order command whose snapshot lists a kind, by kind.
    std::vector<int32_t> listedBy_ = std::vector<int32_t>(TL_TR_KINDS, kSideUnknown);
    // The lines' anchors: their history bars, found by the prices last
    // refreshed with, and their places on the chart at the last refresh.
    const LinePrices* placedWith_ = nullptr;
    std::vector<AnchorBars> anchorBars_;
    std::vector<LineAnchors> anchors_;
    bool refreshed_ = false;
    std::size_t lastRefresh_ = 0;  // the bar of the last refresh
};

}  // namespace replay

#endif
