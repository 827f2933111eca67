#include "replay/sweep/sweep_table.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "replay/base/input_error.h"
#include "replay/base/plain_text.h"
#include "replay/sweep/sweep_figures.h"

namespace replay {

namespace {

double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

uint64_t passNumber(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 10); }

}  // namespace

std::size_t SweepTable::column(const std::string& name) const {
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) throw std::invalid_argument("the sweep's results have no column " + name);
    return static_cast<std::size_t>(found - header.begin());
}

SweepTable resultTable(const SweepPlan& plan, const std::vector<PassResult>& results) {
    SweepTable table;
    table.header = {"pass", "history"};
    for (const SweepAxis& axis : plan.grid.axes) table.header.push_back(axis.key);
    const std::vector<std::string>& keys = summaryKeys();
    table.header.insert(table.header.end(), keys.begin(), keys.end());
    table.header.push_back("error");
    for (const PassResult& result : results) {
        std::vector<std::string> row = {std::to_string(result.pass), plan.grid.markets[result.market].label};
        row.insert(row.end(), result.values.begin(), result.values.end());
        if (result.figures.empty()) {
            row.resize(row.size() + keys.size());
        } else {
            row.insert(row.end(), result.figures.begin(), result.figures.end());
        }
        row.push_back(result.error);
        table.rows.push_back(std::move(row));
    }
    return table;
}

bool failedRow(const SweepTable& table, const std::vector<std::string>& row) {
    return !row[table.column("error")].empty();
}

void rankRows(SweepTable& table, const SweepOrder& order) {
    const std::size_t key = table.column(order.key), pass = table.column("pass"), error = table.column("error");
    std::sort(table.rows.begin(), table.rows.end(), [&](const auto& a, const auto& b) {
        const bool aFailed = !a[error].empty(), bFailed = !b[error].empty();
        if (aFailed != bFailed) return bFailed;
        if (!aFailed) {
            const double x = number(a[key]), y = number(b[key]);
            if (x != y) return order.descending ? x > y : x < y;
        }
        return passNumber(a[pass]) < passNumber(b[pass]);
    });
}

std::string tableCsv(const SweepTable& table) {
    std::string text;
    const auto appendRow = [&text](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) text += ',';
            text += csvField(cells[i]);
        }
        text += '\n';
    };
    appendRow(table.header);
    for (const auto& row : table.rows) appendRow(row);
    return text;
}

SweepTable readTableCsv(std::string_view text, const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    int line = 1, rowLine = 1;
    bool quoted = false, wasQuoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                cell += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
        } else if (c == '"' && cell.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            wasQuoted = false;
        } else if (c == '\n') {
            row.push_back(std::move(cell));
            cell.clear();
            wasQuoted = false;
            if (!rows.empty() && row.size() != rows.front().size()) {
                throw InputError(file, rowLine, "", "expected " + std::to_string(rows.front().size()) + " cells, found " +
                                                        std::to_string(row.size()));
            }
            rows.push_back(std::move(row));
            row.clear();
            rowLine = ++line;
        } else if (wasQuoted) {
            throw InputError(file, line, "", "text after a quoted cell");
        } else {
            cell += c;
        }
    }
    if (quoted) throw InputError(file, rowLine, "", "a quoted cell is not closed");
    if (!cell.empty() || !row.empty()) throw InputError(file, rowLine, "", "the last row has no line break");
    if (rows.empty()) throw InputError(file, 0, "", "the file holds no header");
    SweepTable table;
    table.header = std::move(rows.front());
    table.rows.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    return table;
}

}  // namespace replay
