#include "replay/terminal/line_records.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "frame/caller_memory.h"
#include "replay/terminal/market_row.h"

namespace replay {

namespace {

constexpr int32_t kParseTextInts = 256;

// The kinds whose level the library's level picker chooses over the lines:
// stop-losses, take-profits, profit stop-losses, stop and limit orders. For
// every other kind it prices none.
bool choosesLevel(int32_t kind) {
    switch (kind) {
    case TL_TR_BUY_SL: case TL_TR_SELL_SL: case TL_TR_BUY_TP: case TL_TR_SELL_TP: case TL_TR_BUY_PROFIT_SL:
    case TL_TR_SELL_PROFIT_SL: case TL_TR_BUY_STOP: case TL_TR_SELL_STOP: case TL_TR_BUY_LIMIT: case TL_TR_SELL_LIMIT:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<std::string> commandNames(const LibraryApi& api) {
    std::vector<std::string> names;
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) names.emplace_back(api.getTRCmdStr(kind));
    return names;
}

LineRecords::LineRecords(const LibraryApi& api, const std::vector<ChartLine>& lines, int32_t factor)
    : api_(api),
      lines_(lines),
      table_(TL_TR_TABLE_DOUBLES),
      strings_(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr}),
      probeRows_(TL_TR_INFO_CELLS * TL_CELL_BYTES, 0) {
    api_._TR_init_common();
    int32_t debug[kParseTextInts];
    int32_t textOut[kParseTextInts];
    for (int32_t index = 0; index < count(); ++index) {
        const ChartLine& line = lines_[static_cast<std::size_t>(index)];
        if (api_._TR_insertEmpty(strings_.data(), table_.data(), index, index) != 1) {
            throw std::runtime_error("the trend-line table refused line " + line.name);
        }
        for (const int32_t column : {TL_TR_STRING_NAME, TL_TR_STRING_DESCRIPTION}) {
            texts_.push_back(column == TL_TR_STRING_NAME ? line.name : line.description);
            std::string& kept = texts_.back();
            stringAt(index, column) = MqlString{static_cast<int32_t>(kept.size()), kept.data()};
        }
        api_.setTRProperties(table_.data(), index, line.type, static_cast<double>(line.time1), line.price1,
                             static_cast<double>(line.time2), line.price2);
        if (api_._TR_parseParams(strings_.data(), table_.data(), debug, kParseTextInts, factor, index, textOut,
                                 kParseTextInts, TL_TR_ALL_KINDS, 0) != 1) {
            throw std::runtime_error("the library found no command in the description of line " + line.name);
        }
    }
}

MqlString& LineRecords::stringAt(int32_t index, int32_t column) {
    return strings_[static_cast<std::size_t>(index) * TL_TR_STRING_COLUMNS + static_cast<std::size_t>(column)];
}

void LineRecords::refresh(const LinePrices& prices, std::size_t current) {
    if (placedWith_ != &prices) {
        placedWith_ = &prices;
        refreshed_ = false;
        anchorBars_.clear();
        anchors_.assign(lines_.size(), LineAnchors{});
        for (const ChartLine& line : lines_) anchorBars_.push_back(prices.anchorBars(line));
    }
    // On the bar after the last refresh every shift's price is the previous
    // shift's one place on, unless an anchor still ahead of the chart moved:
    // only shift 0 is new. Before the first bar the prices are the first
    // bar's, so a shift past the history stays right.
    const bool next = refreshed_ && current == lastRefresh_ + 1;
    refreshed_ = true;
    lastRefresh_ = current;
    for (int32_t index = 0; index < count(); ++index) {
        const ChartLine& line = lines_[static_cast<std::size_t>(index)];
        const std::size_t slot = static_cast<std::size_t>(index);
        const LineAnchors anchors = prices.anchors(line, anchorBars_[slot], current);
        const bool moved = anchors.position1 != anchors_[slot].position1 || anchors.position2 != anchors_[slot].position2;
        anchors_[slot] = anchors;
        const int32_t shifts = line.type == TL_TR_TYPE_TREND ? TL_TR_PRICE_SHIFTS : 1;
        if (next && !moved && shifts > 1) {
            double* stored = table_.data() + slot * TL_TR_RECORD + TL_TR_PRICES;
            std::memmove(stored + 1, stored, sizeof(double) * (TL_TR_PRICE_SHIFTS - 1));
            api_.setTRPrice(table_.data(), index, 0, prices.at(line, anchors, current));
            continue;
        }
        for (int32_t shift = 0; shift < shifts; ++shift) {
            const std::size_t bar = static_cast<std::size_t>(shift) <= current ? current - static_cast<std::size_t>(shift) : 0;
            api_.setTRPrice(table_.data(), index, shift, prices.at(line, anchors, bar));
        }
    }
}

void LineRecords::setDescription(int32_t index, const std::string& description) {
    // Texts are two a line, name first, in the order of the records.
    std::string& kept = texts_[static_cast<std::size_t>(index) * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION];
    kept = description;
    stringAt(index, TL_TR_STRING_DESCRIPTION) = MqlString{static_cast<int32_t>(kept.size()), kept.data()};
}

const std::string& LineRecords::description(int32_t index) const {
    return texts_[static_cast<std::size_t>(index) * TL_TR_STRING_COLUMNS + TL_TR_STRING_DESCRIPTION];
}

std::vector<int32_t> LineRecords::kinds(int32_t index) const {
    std::vector<int32_t> present;
    const int32_t commands = api_.getTRCmds(table_.data(), index);
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
        if (api_.isTRCmd(commands, kind) != 0) present.push_back(kind);
    }
    return present;
}

double LineRecords::level(const double* markets, int32_t index, int32_t kind) {
    const double* market = markets + static_cast<std::size_t>(kSymbolIndex) * TL_MARKET_ROW;
    const double* record = table_.data() + static_cast<std::size_t>(index) * TL_TR_RECORD;
    const double* params = record + TL_TR_PARAMS + 2 * kind;
    // What the library prices the level from: the record's type, commands
    // and price at shift 0, the command's two values, and the symbol's Point
    // and Digits (not the quotes). Read off the record as stored, so that an
    // unchanged level costs no call.
    const LevelInputs inputs{record[TL_TR_TYPE],
                             record[TL_TR_COMMANDS],
                             record[TL_TR_PRICES],
                             params[TL_TR_PARAM_DISTANCE],
                             params[TL_TR_PARAM_SECOND],
                             market[TL_MARKET_POINT],
                             market[TL_MARKET_DIGITS]};
    const std::size_t slot = static_cast<std::size_t>(index) * TL_TR_KINDS + static_cast<std::size_t>(kind);
    if (slot >= levels_.size()) levels_.resize(static_cast<std::size_t>(count()) * TL_TR_KINDS);
    CachedLevel& cached = levels_[slot];
    if (cached.known && cached.inputs == inputs) return cached.level;
    const bool carries = api_.isTRCmd(api_.getTRCmds(table_.data(), index), kind) != 0;
    // A trend line's level moves with its price alone: its probe then only
    // takes the new price.
    const bool priceOnly = cached.known && !cached.probe.empty() && cached.inputs.samePricing(inputs);
    cached.known = true;
    cached.inputs = inputs;
    cached.level = carries ? priceLevel(markets, index, kind, cached.probe, priceOnly) : 0.0;
    return cached.level;
}

double LineRecords::priceLevel(const double* markets, int32_t index, int32_t kind, std::vector<double>& probeTable,
                              bool priceOnly) {
    // Record 0 is the copy; record 1 stays empty, the end mark of a scan.
    if (probeTable.empty()) probeTable.assign(2 * TL_TR_RECORD, 0.0);
    double* probe = probeTable.data();
    if (priceOnly) {
        // The price at shift 0 as the record holds it, read above.
        api_.setTRPrice(probe, 0, 0, table_[static_cast<std::size_t>(index) * TL_TR_RECORD + TL_TR_PRICES]);
    } else {
        std::fill(probe, probe + TL_TR_RECORD, 0.0);
        api_.setTRProperties(probe, 0, api_.getTRType(table_.data(), index), 0.0, 0.0, 0.0, 0.0);
        api_.setTRPrice(probe, 0, 0, api_.getTRPrice(table_.data(), index, 0));
        api_.addTRCmd(probe, 0, kind);
        for (const int32_t which : {TL_TR_PARAM_DISTANCE, TL_TR_PARAM_SECOND}) {
            api_.setTRParam(probe, 0, kind, which, api_.getTRParam(table_.data(), index, kind, which));
        }
    }
    if (choosesLevel(kind)) {
        const double picked = api_._TR_getLimitForCmd(kSymbolIndex, markets, probe, TL_OP_ALL, kind, 0.0);
        if (picked != 0.0) return picked;
    }
    // The snapshot of an order command lists the lines that carry its
    // side's commands: which side lists a kind depends on the kind alone, so
    // once found it is the only side asked.
    int32_t& side = listedBy_[static_cast<std::size_t>(kind)];
    for (const int32_t cmd : {TL_OP_BUY, TL_OP_SELL}) {
        if (side != kSideUnknown && side != cmd) continue;
        // A fresh snapshot each time: no row is kept from another level's.
        int32_t rows = 0;
        api_._TR_getTrendlineInfoParams(kSymbolIndex, markets, probe, 1, cmd, probeRows_.data(), &rows);
        if (rows >= 2) {
            side = cmd;
            // The level of row 1, the first listed line.
            return tradelib::ConstCallerBytes(probeRows_.data()).doubleCell(TL_TR_INFO_ROW + TL_TR_INFO_LEVEL);
        }
    }
    if (side == kSideUnknown) side = kSideNone;
    return 0.0;
}

}  // namespace replay
