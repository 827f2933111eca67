#!/usr/bin/env python3
"""Runs tradelib_tick_benchmark on a generated year of M1 bars and checks its goal.

The inputs are benchmarks/generate_history.py's 100-fold history (372,800 M1
bars, 1,491,200 ticks in m1-ohlc) and its 8 lines, written into --work once.
The benchmark runs five times on one core (taskset, where there is one) and
the median ticks a second of each case is printed beside the goal of 5
million; the exit status is 2 when the sweep-like pass (figures only) is
below it.

With --replay, it also replays tick files made of the M1 bars (each bar's four
prices as ticks 15 s apart, the Ask 10 points above) with --model ticks, of a
quarter of the bars and of all of them (some 60 MB), and prints each run's
peak resident memory: the tick file is streamed, so the larger one may take
at most 25% more (the chart bars and the trades grow with it, the ticks do
not); more is a status of 2 as well.
"""

import argparse
import csv
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOAL = 5_000_000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--benchmark", required=True, help="the built tradelib_tick_benchmark")
    parser.add_argument("--work", required=True, help="a folder for the generated inputs")
    parser.add_argument("--core", default="1", help="the core to run on (default 1)")
    parser.add_argument("--replay", help="the built tradelib-replay, for the memory of a tick file")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.work, "EURUSD1.csv")):
        subprocess.run([sys.executable, os.path.join(ROOT, "benchmarks", "generate_history.py"), "--times", "100",
                        "--lines", "8", "--out", args.work], check=True)
    command = [args.benchmark, args.work, "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
               "--benchmark_format=json"]
    if shutil.which("taskset"):
        command = ["taskset", "-c", args.core] + command
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    status = 0
    for run in report["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        rate = run["ticks_per_second"]
        below = rate < GOAL
        print(f"{run['run_name']}: {rate / 1e6:.2f} million ticks a second (goal {GOAL / 1e6:.0f} million)"
              f"{'  BELOW THE GOAL' if below else ''}")
        if below and "FiguresOnly" in run["run_name"]:
            status = 2
    if args.replay and memory_grows(args.replay, args.work):
        status = 2
    return status


def write_ticks(history, path, share):
    """The ticks of the first `share` of the M1 bars: open, nearer extreme, other extreme, close.

    Streamed, so that this process stays small: a child's peak memory counts
    what it was forked with."""
    with open(history) as source:
        count = sum(1 for line in source if line[:1].isdigit())
    with open(history) as source, open(path, "w") as out:
        out.write("Time,Bid,Ask\n")
        rows = (row for row in csv.reader(source) if row and row[0][:1].isdigit())
        for _, row in zip(range(int(count * share)), rows):
            open_, high, low = float(row[2]), float(row[3]), float(row[4])
            extremes = (row[4], row[3]) if open_ - low <= high - open_ else (row[3], row[4])
            for second, bid in zip((0, 15, 30, 45), (row[2], *extremes, row[5])):
                out.write(f"{row[0]} {row[1]}:{second:02d}.000,{bid},{float(bid) + 0.0001:.5f}\n")


def peak_kb(command):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        raise RuntimeError(f"{command} failed")
    return usage.ru_maxrss


def memory_grows(replay, work):
    peaks = []
    for share in (0.25, 1.0):
        ticks = os.path.join(work, f"EURUSD-ticks-{int(share * 100)}.csv")
        if not os.path.exists(ticks):
            write_ticks(os.path.join(work, "EURUSD1.csv"), ticks, share)
        peak = peak_kb([replay, "--model", "ticks", "--ticks", ticks, "--lines", os.path.join(work, "lines-8.txt"),
                        "--set", "symbol=EURUSD", "--out", os.path.join(work, "out-ticks")])
        peaks.append(peak)
        print(f"--model ticks, {os.path.getsize(ticks) / 2**20:.0f} MB of ticks: peak memory {peak / 1024:.1f} MB")
    grows = peaks[1] > peaks[0] * 1.25
    if grows:
        print("  THE MEMORY GROWS WITH THE TICK FILE")
    return grows


if __name__ == "__main__":
    sys.exit(main())
