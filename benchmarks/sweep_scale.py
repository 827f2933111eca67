#!/usr/bin/env python3
"""How a sweep scales with the cores: passes a second on 1, 2, 4 and all cores.

    python3 benchmarks/sweep_scale.py --replay build/native/tradelib-replay [--repeat N]

Runs the same sweep of 100 passes of the bundled history (factor 5 to 14
against spread 0 to 45) with --jobs 1, 2, 4 and one a core, and prints, for each, the best of --repeat runs: the passes a second while
the passes run (as the program reports them) and their speedup over one
core, and the seconds of the whole program (loading, passes, ranking, the
best pass's full replay and the outputs, which run on one core). The load average is printed too:
on a machine that others share, the figures for many cores fall with it.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

SWEEP = ["--sweep", "--vary", "factor=5:14:1", "--vary", "spread=0:45:5"]
PASSES = 100


def measure(replay, jobs, out):
    """The passes a second the program reports, and the seconds of the whole run."""
    start = time.perf_counter()
    run = subprocess.run([replay] + SWEEP + ["--jobs", str(jobs), "--out", out], check=True, capture_output=True,
                         text=True)
    whole = time.perf_counter() - start
    rate = float(re.search(r"([0-9.]+) passes a second", run.stdout).group(1))
    return rate, whole


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--repeat", type=int, default=3)
    arguments = parser.parse_args()
    cores = os.cpu_count() or 1
    counts = sorted({jobs for jobs in (1, 2, 4, cores) if jobs <= cores})
    print(f"sweep of {PASSES} passes of the bundled history; {cores} cores, load average "
          + " ".join(f"{load:.2f}" for load in os.getloadavg()))
    print(f"{'jobs':>5} {'passes/s':>10} {'speedup':>8} {'program s':>10}")
    with tempfile.TemporaryDirectory() as work:
        base = None
        for jobs in counts:
            runs = [measure(arguments.replay, jobs, os.path.join(work, str(jobs))) for _ in range(arguments.repeat)]
            rate = max(rate for rate, _ in runs)
            whole = min(seconds for _, seconds in runs)
            base = base or rate
            print(f"{jobs:>5} {rate:>10.1f} {rate / base:>7.2f}x {whole:>10.3f}")
    print("load average after: " + " ".join(f"{load:.2f}" for load in os.getloadavg()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
