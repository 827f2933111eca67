#!/usr/bin/env python3
"""Runs tradelib_tick_benchmark on a generated year of M1 bars and checks its goal.

The inputs are benchmarks/generate_history.py's 100-fold history (372,800 M1
bars, 1,491,200 ticks in m1-ohlc) and its 8 lines, written into --work once.
The benchmark runs five times on one core (taskset, where there is one) and
the median ticks a second of each case is printed beside the goal of 5
million; the exit status is 2 when the sweep-like pass (figures only) is
below it.
"""

import argparse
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
    return status


if __name__ == "__main__":
    sys.exit(main())
