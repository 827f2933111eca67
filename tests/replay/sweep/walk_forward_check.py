#!/usr/bin/env python3
"""Runs a walk-forward of three windows over the bundled history and checks
what it leaves: every out-of-sample trade opened and closed inside its
window's out-of-sample stretch, the joined account's net profit is the sum of
the windows' and of trades.csv's profits (and summary.txt's), a second run
gives the same bytes, and walkforward.html opens in headless Chromium without
a console message.

    walk_forward_check.py --replay TOOL --work DIR [--chromium PATH]
"""
import argparse
import csv
import json
import pathlib
import subprocess
import sys
import tempfile

ARGS = ["--sweep", "--vary", "factor=8:14:2", "--vary", "stop_loss=200:400:100", "--walk-forward", "2m:2m"]
OUTPUTS = ("walkforward.json", "walkforward.html", "trades.csv", "equity.csv", "summary.txt")


def run(replay, out):
    done = subprocess.run([replay] + ARGS + ["--out", str(out)], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"the walk-forward failed ({done.returncode}): {done.stderr}")
    return done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--chromium")
    args = parser.parse_args()
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    first, second = work / "walk forward", work / "again"
    printed = run(args.replay, first)
    run(args.replay, second)
    faults = []
    result = json.loads((first / "walkforward.json").read_text())
    windows = result["windows"]
    if len(windows) != 3:
        faults.append(f"{len(windows)} windows, not 3")
    with open(first / "trades.csv", newline="") as f:
        trades = list(csv.DictReader(f))
    for trade in trades:
        if not any(w["out_from"] <= trade["open_time"] and trade["close_time"] <= w["out_to"] for w in windows):
            faults.append(f"trade {trade['ticket']} ({trade['open_time']} to {trade['close_time']}) lies outside every "
                          "out-of-sample stretch")
    joined = result["out_of_sample"]["net_profit"]
    by_windows = round(sum(w["out_of_sample"]["net_profit"] for w in windows), 2)
    by_trades = round(sum(float(t["profit"]) for t in trades), 2)
    if not (joined == by_windows == by_trades):
        faults.append(f"joined net {joined}, windows' {by_windows}, trades' {by_trades}")
    if f"total net profit: {joined:.2f}\n" not in (first / "summary.txt").read_text():
        faults.append(f"summary.txt does not give the joined net profit {joined:.2f}")
    for w in windows[1:]:
        previous = windows[windows.index(w) - 1]
        if abs(w["out_of_sample"]["start_balance"] - previous["out_of_sample"]["start_balance"]
               - previous["out_of_sample"]["net_profit"]) > 0.005:
            faults.append(f"window from {w['out_from']} does not start on the balance the one before left")
    for name in OUTPUTS:
        if (first / name).read_bytes() != (second / name).read_bytes():
            faults.append(f"{name} differs between two runs")
    if args.chromium:
        with tempfile.TemporaryDirectory(dir=work) as profile:
            browse = subprocess.run([args.chromium, "--headless", "--disable-gpu", "--no-sandbox", "--no-first-run",
                                     f"--user-data-dir={profile}", "--enable-logging=stderr", "--v=0",
                                     f"--screenshot={work / 'walkforward.png'}", "--window-size=1100,700",
                                     (first / "walkforward.html").resolve().as_uri()],
                                    capture_output=True, text=True, timeout=120)
        console = [line for line in browse.stderr.splitlines() if ":CONSOLE" in line]
        if console:
            faults.append("the page wrote to the console: " + "; ".join(console))
        print(f"screenshot: {work / 'walkforward.png'}")
    sys.stdout.write(printed)
    for fault in faults:
        print(f"FAILED: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
