#include "replay/trend_table.h"

#include <stdexcept>

#include "replay/line_prices.h"

namespace replay {

std::vector<std::string> commandNames(const LibraryApi& api) {
    std::vector<std::string> names;
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) names.emplace_back(api.getTRCmdStr(kind));
    return names;
}

TrendTable::TrendTable(const LibraryApi& api, const std::vector<ChartLine>& lines, int32_t factor)
    : api_(api),
      lines_(lines),
      table_(TL_TR_TABLE_DOUBLES, 0.0),
      strings_(TL_TR_STRING_ELEMENTS, MqlString{0, nullptr}) {
    api_._TR_init_common();
    int32_t debug[256];
    int32_t textOut[256];
    for (int32_t index = 0; index < count(); ++index) {
        const ChartLine& line = lines_[static_cast<std::size_t>(index)];
        if (api_._TR_insertEmpty(strings_.data(), table_.data(), index, index) != 1) {
            throw std::runtime_error("the trend-line table refused line " + line.name);
        }
        for (const int column : {TL_TR_STRING_NAME, TL_TR_STRING_DESCRIPTION}) {
            texts_.push_back(column == TL_TR_STRING_NAME ? line.name : line.description);
            std::string& kept = texts_.back();
            strings_[static_cast<std::size_t>(index) * TL_TR_STRING_COLUMNS + static_cast<std::size_t>(column)] =
                MqlString{static_cast<int32_t>(kept.size()), kept.data()};
        }
        api_.setTRProperties(table_.data(), index, line.type, static_cast<double>(line.time1), line.price1,
                             static_cast<double>(line.time2), line.price2);
        if (api_._TR_parseParams(strings_.data(), table_.data(), debug, 256, factor, index, textOut, 256, -1, 0) != 1) {
            throw std::runtime_error("the library found no command in the description of line " + line.name);
        }
    }
}

void TrendTable::refresh(const std::vector<Bar>& bars, std::size_t current) {
    for (int32_t index = 0; index < count(); ++index) {
        const ChartLine& line = lines_[static_cast<std::size_t>(index)];
        const int32_t shifts = line.type == TL_TR_TYPE_TREND ? TL_TR_PRICE_SHIFTS : 1;
        for (int32_t shift = 0; shift < shifts; ++shift) {
            const std::size_t bar = static_cast<std::size_t>(shift) <= current ? current - static_cast<std::size_t>(shift) : 0;
            api_.setTRPrice(table_.data(), index, shift, linePriceAt(line, bars[bar].time));
        }
    }
}

std::vector<int32_t> TrendTable::kinds(int32_t index) const {
    std::vector<int32_t> present;
    const int32_t commands = api_.getTRCmds(table_.data(), index);
    for (int32_t kind = 0; kind < TL_TR_KINDS; ++kind) {
        if (api_.isTRCmd(commands, kind) != 0) present.push_back(kind);
    }
    return present;
}

}  // namespace replay
