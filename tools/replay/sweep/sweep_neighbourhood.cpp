#include "replay/sweep/sweep_neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "replay/base/plain_text.h"
#include "replay/results/money.h"

namespace replay {

namespace {

// A row's place on the grid: its history and the index of each value.
using Place = std::pair<std::string, std::vector<std::size_t>>;

std::optional<Place> placeOf(const SweepTable& table, const std::vector<std::string>& row,
                             const SweepDescription& description) {
    Place place{row[table.column("history")], {}};
    for (const SweepDescription::Axis& axis : description.axes) {
        const std::string& value = row[table.column(axis.key)];
        const auto found = std::find(axis.values.begin(), axis.values.end(), value);
        if (found == axis.values.end()) return std::nullopt;
        place.second.push_back(static_cast<std::size_t>(found - axis.values.begin()));
    }
    return place;
}

void ensureColumns(SweepTable& table) {
    for (const char* name : {kNeighbourhoodColumn, kIsolatedColumn}) {
        if (std::find(table.header.begin(), table.header.end(), name) != table.header.end()) continue;
        const std::size_t error = table.column("error");
        table.header.insert(table.header.begin() + static_cast<std::ptrdiff_t>(error), name);
        for (std::vector<std::string>& row : table.rows) row.insert(row.begin() + static_cast<std::ptrdiff_t>(error), "");
    }
}

}  // namespace

void addNeighbourhood(SweepTable& table, const SweepDescription& description) {
    ensureColumns(table);
    const std::size_t net = table.column("total_net_profit"), error = table.column("error");
    const std::size_t neighbourhood = table.column(kNeighbourhoodColumn), isolated = table.column(kIsolatedColumn);
    std::map<Place, double> profits;
    std::vector<std::optional<Place>> places;
    for (const std::vector<std::string>& row : table.rows) {
        places.push_back(placeOf(table, row, description));
        const std::optional<double> profit = parseDecimal(row[net]);
        if (places.back() && row[error].empty() && profit) profits[*places.back()] = *profit;
    }
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        std::vector<std::string>& row = table.rows[i];
        row[neighbourhood].clear();
        row[isolated].clear();
        if (!places[i]) continue;
        const auto own = profits.find(*places[i]);
        if (own == profits.end()) continue;
        double around = 0.0;
        int neighbours = 0;
        for (std::size_t axis = 0; axis < places[i]->second.size(); ++axis) {
            for (const int step : {-1, 1}) {
                Place next = *places[i];
                const std::size_t at = next.second[axis];
                if ((step < 0 && at == 0) || (step > 0 && at + 1 >= description.axes[axis].values.size())) continue;
                next.second[axis] = step < 0 ? at - 1 : at + 1;
                const auto found = profits.find(next);
                if (found == profits.end()) continue;
                around += found->second;
                ++neighbours;
            }
        }
        row[neighbourhood] = twoDecimals((own->second + around) / (neighbours + 1));
        if (neighbours > 0 && own->second > 0.0 && around / neighbours < own->second / 2) row[isolated] = "yes";
    }
}

}  // namespace replay
