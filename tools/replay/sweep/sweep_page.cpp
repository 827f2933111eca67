#include "replay/sweep/sweep_page.h"

#include "replay/base/markup.h"
#include "replay/base/plain_text.h"
#include "replay/sweep/sweep_figures.h"
#include "replay/sweep/sweep_heat_map.h"

namespace replay {

namespace {

constexpr const char* kStyle = R"css(
body { font-family: sans-serif; margin: 24px; color: #222; }
h1 { font-size: 20px; margin: 0 0 6px; }
h2 { font-size: 16px; margin: 24px 0 8px; }
p { margin: 4px 0; }
.table-box { overflow: auto; max-height: 70vh; border: 1px solid #ccc; }
table { border-collapse: collapse; font-size: 12px; }
th, td { padding: 3px 8px; border-bottom: 1px solid #eee; white-space: nowrap; text-align: right; }
th { position: sticky; top: 0; background: #f4f4f4; cursor: pointer; user-select: none; }
th.sorted-down::after { content: " \25BC"; }
th.sorted-up::after { content: " \25B2"; }
td.text, th.text { text-align: left; }
tr.failed td { color: #a00; }
td.key, th.key { background: #eef4ff; }
#heat-map .cell:hover rect { stroke: #000; stroke-width: 2; }
)css";

// Sorts the table by a heading's column when it is clicked: numbers as
// numbers, empty cells last, equal cells by pass number. With "#check" the
// page sorts itself once and records what it shows, for the browser test.
constexpr const char* kScript = R"js(
(function () {
  var table = document.getElementById("passes");
  var body = table.tBodies[0];
  var headings = table.tHead.rows[0].cells;
  var direction = {};
  function cellValue(row, column) {
    var text = row.cells[column].textContent;
    // A profit factor without a loss is written "inf": above every number.
    var number = text === "inf" ? Infinity : Number(text);
    return text === "" ? null : (isNaN(number) ? text : number);
  }
  function sortBy(column, down) {
    var rows = Array.prototype.slice.call(body.rows);
    rows.sort(function (a, b) {
      var x = cellValue(a, column), y = cellValue(b, column);
      if (x !== y) {
        if (x === null) return 1;
        if (y === null) return -1;
        if (x < y) return down ? 1 : -1;
        if (x > y) return down ? -1 : 1;
      }
      return cellValue(a, 0) - cellValue(b, 0);
    });
    rows.forEach(function (row) { body.appendChild(row); });
    for (var i = 0; i < headings.length; ++i) headings[i].className = headings[i].className.replace(/ ?sorted-(up|down)/, "");
    headings[column].className += down ? " sorted-down" : " sorted-up";
    direction[column] = down;
  }
  Array.prototype.forEach.call(headings, function (heading, column) {
    heading.addEventListener("click", function () {
      sortBy(column, direction[column] === undefined ? heading.dataset.down === "yes" : !direction[column]);
    });
  });
  if (location.hash === "#check") {
    var check = { rows: body.rows.length, cells: document.querySelectorAll("#heat-map .cell").length, sorted: true };
    var pass = 0;
    headings[pass].click();
    for (var i = 1; i < body.rows.length; ++i) {
      if (cellValue(body.rows[i - 1], pass) > cellValue(body.rows[i], pass)) check.sorted = false;
    }
    check.firstPass = body.rows.length ? cellValue(body.rows[0], pass) : null;
    var out = document.createElement("pre");
    out.id = "self-check";
    out.textContent = JSON.stringify(check);
    document.body.appendChild(out);
  }
})();
)js";

std::string escaped(const std::string& text) { return xmlEscaped(text); }

std::string valuesText(const SweepDescription::Axis& axis) {
    if (axis.values.size() <= 6) {
        std::string text;
        for (const std::string& value : axis.values) text += (text.empty() ? "" : ", ") + value;
        return text;
    }
    return axis.values.front() + ", " + axis.values[1] + " … " + axis.values.back() + " (" +
           std::to_string(axis.values.size()) + " values)";
}

}  // namespace

std::string renderSweepPage(const SweepDescription& description, const SweepTable& table) {
    const std::size_t keyColumn = table.column(description.order.key), passColumn = table.column("pass");
    std::size_t failed = 0;
    for (const auto& row : table.rows) failed += failedRow(table, row) ? 1 : 0;

    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline'; "
        "style-src 'unsafe-inline'; img-src data:\">\n";
    appendFormat(page, "<title>tradelib-replay sweep: %zu passes</title>\n<style>%s</style>\n</head>\n<body>\n",
                 table.rows.size(), kStyle);
    appendFormat(page, "<h1>Sweep of %zu passes</h1>\n", table.rows.size());
    if (table.rows.size() != description.passes) {
        appendFormat(page, "<p>These are %zu of the sweep's %llu passes.</p>\n", table.rows.size(),
                     static_cast<unsigned long long>(description.passes));
    }
    if (!description.search.empty()) {
        page += "<p>A seeded search of the grid, not every pass of it: " + escaped(description.search) + ".</p>\n";
    }
    if (!description.sample.empty()) {
        page += "<p>A random sample of the grid: " + escaped(description.sample) + ".</p>\n";
    }
    for (const std::string& history : description.histories) page += "<p>History: " + escaped(history) + "</p>\n";
    for (const SweepDescription::Axis& axis : description.axes) {
        page += "<p>Varied: <b>" + escaped(axis.key) + "</b> = " + escaped(valuesText(axis)) + "</p>\n";
    }
    page += "<p>Ranked by <b>" + escaped(description.order.key) + "</b>, " +
            (description.order.descending ? "highest" : "lowest") + " first; " + std::to_string(failed) +
            (failed == 1 ? " pass" : " passes") + " failed.</p>\n";

    if (!table.rows.empty() && !failedRow(table, table.rows.front())) {
        const auto& best = table.rows.front();
        std::string settings;
        for (const SweepDescription::Axis& axis : description.axes) {
            settings += (settings.empty() ? "" : ", ") + axis.key + " = " + best[table.column(axis.key)];
        }
        page += "<h2>Best pass</h2>\n<p id=\"best\">Pass " + escaped(best[passColumn]) + " (" + escaped(settings) +
                "): " + escaped(description.order.key) + " " + escaped(best[keyColumn]) +
                ". <a href=\"best/report.html\">Its full replay</a> is in best/.</p>\n"
                "<p>Any other pass replays in full into pass-N/ beside this page: "
                "<code>tradelib-replay --pass N FOLDER</code>, FOLDER this page's folder.</p>\n";
    }
    const std::string map = heatMapSvg(description, table);
    if (!map.empty()) {
        page += "<h2>" + escaped(description.order.key) + " by " + escaped(description.axes[0].key) + " and " +
                escaped(description.axes[1].key) + "</h2>\n";
        page += "<p>Green the best figure, red the worst, grey a failed pass; hover over a cell for its pass.";
        if (description.axes.size() > 2 || description.histories.size() > 1) {
            page += " Each cell shows the best of the passes with its two values.";
        }
        page += "</p>\n";
        page += map;
    }

    page += "<h2>Passes</h2>\n";
    if (table.rows.size() > kMostPageRows) {
        appendFormat(page, "<p>The best %zu passes; sweep.csv holds all %zu.</p>\n", kMostPageRows, table.rows.size());
    }
    page += "<div class=\"table-box\"><table id=\"passes\">\n<thead><tr>";
    const std::size_t firstFigure = 2 + description.axes.size();
    const auto textColumn = [&](std::size_t column) {
        const std::string& name = table.header[column];
        return column == 1 || column + 1 == table.header.size() || (column >= firstFigure && !isNumericFigure(name));
    };
    for (std::size_t column = 0; column < table.header.size(); ++column) {
        const std::string& name = table.header[column];
        std::string classes = column == keyColumn ? "key" : "";
        if (textColumn(column)) classes += classes.empty() ? "text" : " text";
        // A first click ranks a figure the way the sweep would rank by it.
        const bool down = column == keyColumn ? description.order.descending
                                              : column >= firstFigure && isNumericFigure(name) && sweepOrder(name).descending;
        appendFormat(page, "<th class=\"%s\" data-down=\"%s\">%s</th>", classes.c_str(), down ? "yes" : "no",
                     escaped(name).c_str());
    }
    page += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < table.rows.size() && r < kMostPageRows; ++r) {
        const auto& row = table.rows[r];
        page += failedRow(table, row) ? "<tr class=\"failed\">" : "<tr>";
        for (std::size_t column = 0; column < row.size(); ++column) {
            page += textColumn(column) ? "<td class=\"text\">" : (column == keyColumn ? "<td class=\"key\">" : "<td>");
            page += escaped(row[column]) + "</td>";
        }
        page += "</tr>\n";
    }
    page += "</tbody>\n</table></div>\n";
    page += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
    return page;
}

}  // namespace replay
