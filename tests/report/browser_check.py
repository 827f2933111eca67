#!/usr/bin/env python3
"""Opens a replay's report.html in headless Chromium and checks what it shows.

    browser_check.py --chromium PATH --work DIR (--replay TOOL [--replay-arg=ARG...] | --sample PROGRAM BARS ORDER_EVERY)

--replay runs the replay program with its defaults (and each --replay-arg)
into DIR/replay and checks its report.html against its summary.json (when
the replay writes one) and trades.csv; --sample has the sample program write a synthetic report into DIR
and checks it against the figures the page itself carries. Either way the
page must open without a single console message, error or refused request;
its statistics must be those of summary.json; it must show a marker for
every order's entry and one for every close; the mouse wheel must zoom it
from its overview into finer bars; zoomed to the first order, it must show
that order at the finest level that holds it, with its stops drawn when the
replay recorded them, and the mouse over the order's path must show its
details; two clicks on the trade list's profit heading must sort it from
the largest profit down, and a click on its last row must zoom the chart to
its order. The monthly returns table must show summary.json's
months. Opened twice in a window of 1280 x 800, the page must show the same
bars at the same zoom both times, with its balance and drawdown panes in the
window without scrolling. Three screenshots are left in DIR for a person to
look at: the whole history at 1280 x 800, the whole history in a tall window,
and the first order with its details.
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import csv
import html
import json
import pathlib
import re
import subprocess
import sys
import tempfile

WINDOW = "1400,1700"
# The window a trader's laptop gives the page: its panes must all be in view.
SMALL_WINDOW = "1280,800"
# summary.json's months, which the page shows as a table of their own.
MONTHS_KEY = "monthly_returns"
# The trade list shows at most this many rows.
MOST_TRADE_ROWS = 1000


def chromium(binary, arguments, url, work, window=WINDOW):
    """Runs headless Chromium on `url`; returns its standard output and its console lines."""
    with tempfile.TemporaryDirectory(dir=work) as profile:
        command = [binary, "--headless", "--disable-gpu", "--no-sandbox", "--no-first-run", "--disable-extensions",
                   "--disable-background-networking", "--disable-sync", "--hide-scrollbars", "--mute-audio",
                   f"--user-data-dir={profile}", "--enable-logging=stderr", "--v=0",
                   "--virtual-time-budget=10000", f"--window-size={window}"] + arguments + [url]
        run = subprocess.run(command, capture_output=True, text=True, timeout=180)
    console = [line for line in run.stderr.splitlines() if ":CONSOLE" in line]
    return run.stdout, console


def flatten(value, path, rows):
    """The statistics as the page lists them: one row per scalar, nested keys joined by dots."""
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(item, f"{path}.{key}" if path else key, rows)
    else:
        rows.append((path, value))


def same_statistic(expected, shown):
    if isinstance(expected, bool):
        return shown == ("true" if expected else "false")
    if isinstance(expected, (int, float)):
        try:
            return float(shown) == float(expected)
        except ValueError:
            return False
    if expected is None:
        return shown == "null"
    if isinstance(expected, list):
        return shown == ", ".join("null" if item is None else str(item) for item in expected)
    return shown == str(expected)


def self_check(dom):
    """The page's self-check block, or None when it wrote none."""
    found = re.search(r'<pre id="self-check"[^>]*data-ready="yes"[^>]*>(.*?)</pre>', dom, re.S)
    return json.loads(html.unescape(found.group(1))) if found else None


def open_ready(binary, arguments, url, work, *window):
    """Opens the page until it has written its self-check, three times at most: on a machine
    busy with other tests the browser's time budget can run out before the page is ready."""
    for _ in range(3):
        dom, console = chromium(binary, arguments, url, work, *window)
        if self_check(dom) is not None:
            break
    return dom, console


def month_rows(months):
    """summary.json's months as the page's table shows them: a row a year, its month cells, empty for none."""
    years = {}
    for key, value in months.items():
        year, month = key.split(".")
        years.setdefault(year, [""] * 12)[int(month) - 1] = f"{value:.2f}"
    return [[year] + cells for year, cells in years.items()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--replay")
    parser.add_argument("--replay-arg", action="append", default=[], help="an option for the replay (repeatable)")
    parser.add_argument("--sample", nargs=3)
    arguments = parser.parse_args()
    work = arguments.work.resolve()
    work.mkdir(parents=True, exist_ok=True)
    failures = []

    if arguments.replay:
        out = work / "replay"
        subprocess.run([arguments.replay, *arguments.replay_arg, "--out", str(out)], check=True, capture_output=True)
        report = out / "report.html"
        summary_file = out / "summary.json"
        summary = json.loads(summary_file.read_text()) if summary_file.exists() else None
        with open(out / "trades.csv", newline="") as trades_file:
            trades = list(csv.DictReader(trades_file))
        tickets = {row["ticket"] for row in trades}
        expected_orders, expected_closes = len(tickets), len(trades)
        name = "default"
    else:
        program, bars, every = arguments.sample
        report = work / "synthetic-report.html"
        subprocess.run([program, str(report), bars, every], check=True, capture_output=True)
        page = report.read_text(encoding="utf-8")
        data = json.loads(re.search(r'<script type="application/json" id="report-data">(.*?)</script>', page, re.S).group(1))
        summary = json.loads(data["summary"]) if data["summary"] else None
        expected_orders = expected_closes = None
        name = "synthetic"
    print(f"{report}: {report.stat().st_size} bytes")

    # What the page reports about itself, after zooming to its first order.
    dom, console = open_ready(arguments.chromium, ["--dump-dom"], report.as_uri() + "#check", work)
    check = self_check(dom)
    if check is None:
        print("the page wrote no self-check block", file=sys.stderr)
        return 1
    print("self-check:", json.dumps({key: check[key] for key in check if key != "statistics"}))

    if console:
        failures.append("the page wrote to the console:\n  " + "\n  ".join(console))
    if check["errors"]:
        failures.append("the page recorded errors: " + "; ".join(check["errors"]))

    rows = []
    months = summary.pop(MONTHS_KEY, None) if isinstance(summary, dict) else None
    # The run's record is in the header, every other figure in the statistics.
    run = summary.get("run") if isinstance(summary, dict) else None
    if summary is not None:
        flatten({key: value for key, value in summary.items() if key != "run"}, "", rows)
    shown_months = [row[:13] for row in check["months"]]
    if months is not None and shown_months != month_rows(months):
        failures.append(f"the monthly returns table shows {shown_months}, summary.json {month_rows(months)}")
    if isinstance(summary, dict) and "monte_carlo" in summary and check.get("monteCarloRows") != 4:
        failures.append(f"the Monte Carlo chart draws {check.get('monteCarloRows')} of its 4 figures")
    if run is not None:
        shown_run = re.search(r'<p id="run"[^>]*>(.*?)</p>', dom, re.S)
        header = html.unescape(shown_run.group(1)) if shown_run else ""
        for expected in [f"tick model {run['tick_model']}"] + [i["sha256"] for i in run["inputs"].values()]:
            if expected not in header:
                failures.append(f"the header's run line {header!r} does not show {expected!r}")
        shown_settings = re.search(r'<details id="run-settings"[^>]*>.*?<p>(.*?)</p>', dom, re.S)
        settings = html.unescape(shown_settings.group(1)) if shown_settings else ""
        for key, value in {**run["options"], **run["settings"]}.items():
            if f"{key} = {value}" not in settings:
                failures.append(f"the header's settings {settings!r} do not show {key} = {value}")
    shown = dict(check["statistics"])
    if [path for path, _ in check["statistics"]] != [path for path, _ in rows]:
        failures.append(f"the page lists the statistics {[p for p, _ in check['statistics']]}, summary.json {[p for p, _ in rows]}")
    for path, value in rows:
        if path in shown and not same_statistic(value, shown[path]):
            failures.append(f"statistic {path}: the page shows {shown[path]!r}, summary.json holds {value!r}")

    if expected_orders is None:
        expected_orders, expected_closes = check["orders"], check["closes"]
    if check["orders"] != expected_orders or check["entryMarkers"] != expected_orders:
        failures.append(f"{check['entryMarkers']} entry markers for {check['orders']} orders, {expected_orders} expected")
    if check["closes"] != expected_closes or check["exitMarkers"] != expected_closes:
        failures.append(f"{check['exitMarkers']} close markers for {check['closes']} closes, {expected_closes} expected")
    # summary.json counts the orders and the trades (the closes) too.
    for key, markers in (("orders", "entryMarkers"), ("trades", "exitMarkers"), ("total_trades", "exitMarkers")):
        if isinstance(summary, dict) and isinstance(summary.get(key), int) and summary[key] != check[markers]:
            failures.append(f"summary.json has {key} {summary[key]}, the page {check[markers]} {markers}")
    if check["events"] > 0 and check["ordersWithStops"] != check["orders"]:
        failures.append(f"only {check['ordersWithStops']} of {check['orders']} orders have stop loss or take profit steps")

    if expected_orders > 0:
        zoom = check.get("zoom")
        finest = check["levels"][0]
        if not zoom:
            failures.append("the page did not zoom to its first order")
        else:
            # The history's own bars, where the report holds them all.
            if finest["whole"] and zoom["level"] != finest["name"]:
                failures.append(f"zoomed to the first order, the page shows {zoom['level']} bars, not {finest['name']}")
            if not 2 <= zoom["visibleBars"] <= 1000:
                failures.append(f"zoomed to the first order, the page shows {zoom['visibleBars']} bars")
            if check["events"] > 0 and check["drawnStops"] < 1:
                failures.append("zoomed to the first order, the page draws no stop loss or take profit")
        names = [level["name"] for level in check["levels"]]
        wheel = check.get("wheel")
        if not wheel or names.index(wheel["level"]) >= names.index(check["overview"]):
            failures.append(f"the mouse wheel zoomed from {check['overview']} bars to {wheel and wheel['level']} bars")
        if not (check.get("hover") or "").startswith(f"#{check['zoom']['ticket']} "):
            failures.append(f"hovering over the first order's path shows {check.get('hover')!r}")
        if check["tradeRows"] != min(expected_closes, MOST_TRADE_ROWS):
            failures.append(f"the trade list has {check['tradeRows']} rows for {expected_closes} closes")
        # Sorted by profit (points without money), the highest first: the largest of the closes comes first.
        ordered = check.get("sorted") or {}
        values = [float(value) for value in ordered.get("values", [])]
        if ordered.get("order") != "descending" or values != sorted(values, reverse=True):
            failures.append(f"sorted twice by {ordered.get('column')}, the trade list shows {ordered}")
        elif arguments.replay and values and values[0] != max(float(row[ordered["column"]]) for row in trades):
            failures.append(f"sorted by {ordered['column']}, the trade list starts at {values[0]}, not at the largest")
        listed = check.get("listZoom")
        if not listed:
            failures.append("the trade list has no row to click")
        elif not (listed["holdsOrder"] and 2 <= listed["visibleBars"] <= 1000 and
                  listed["hash"] == f"#order={listed['ticket']}" and abs(listed["chartTop"]) <= 2):
            failures.append(f"a click on the trade list's row of #{listed['ticket']} shows {listed}")

    # Two opens in a small window: the same first view, every pane in the window.
    opens = []
    for _ in range(2):
        dom, console = open_ready(arguments.chromium, ["--dump-dom"], report.as_uri(), work, SMALL_WINDOW)
        opened = (self_check(dom) or {}).get("opened")
        if console:
            failures.append("the page wrote to the console in a small window:\n  " + "\n  ".join(console))
        opens.append(opened)
    print("opened at 1280 x 800:", json.dumps(opens[0]))
    if not opens[0] or opens[0] != opens[1]:
        failures.append(f"two opens of the page show {opens[0]} and {opens[1]}")
    elif any(pane["bottom"] > opens[0]["window"][1] for pane in opens[0]["panes"]):
        failures.append(f"at 1280 x 800 a pane of the chart lies below the window: {opens[0]['panes']}")
    elif check["levels"] and len(opens[0]["panes"]) != 3 and summary is not None:
        failures.append(f"the chart has {len(opens[0]['panes'])} panes, not the bars, the account and the drawdown")

    # Pictures for a person: the whole history, and the first order.
    for suffix, fragment, window in (("opened", "", SMALL_WINDOW), ("overview", "", WINDOW),
                                     ("first-order", "#order=first&hover", WINDOW)):
        picture = work / f"{name}-{suffix}.png"
        picture.unlink(missing_ok=True)
        _, console = chromium(arguments.chromium, [f"--screenshot={picture}"], report.as_uri() + fragment, work, window)
        if not picture.exists() or picture.stat().st_size < 10000:
            failures.append(f"no screenshot {picture}")
        else:
            print(f"screenshot: {picture}")
        if console:
            failures.append(f"the page wrote to the console for {picture.name}:\n  " + "\n  ".join(console))

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
