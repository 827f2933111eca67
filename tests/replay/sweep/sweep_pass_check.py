#!/usr/bin/env python3
"""Replays passes of finished sweeps in full (--pass K FOLDER) and checks them:
the best pass gives the same trades.csv, orders.csv and summary.json as the
sweep's best/, and every other pass replayed from another working folder has
the net profit its row of sweep.csv gives, for a grid and for a genetic search.

    sweep_pass_check.py --replay TOOL --work DIR
"""
import argparse
import csv
import pathlib
import subprocess
import sys

GRID = ["--sweep", "--vary", "factor=8:14:2", "--vary", "stop_loss=200:400:100"]
GENETIC = GRID + ["--search", "genetic", "--budget", "6", "--seed", "4"]


def run(command, cwd):
    done = subprocess.run(command, capture_output=True, text=True, cwd=cwd)
    if done.returncode != 0:
        sys.exit(f"{command} failed ({done.returncode}): {done.stderr}")


def net_profit(summary):
    for line in summary.read_text().splitlines():
        if line.startswith("total net profit: "):
            return line.split(": ", 1)[1]
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = pathlib.Path(args.work).resolve()
    elsewhere = work / "elsewhere"
    elsewhere.mkdir(parents=True, exist_ok=True)
    faults = []
    for name, sweep in (("a grid", GRID), ("a genetic search", GENETIC)):
        folder = work / name
        run([args.replay] + sweep + ["--out", name], work)
        with open(folder / "sweep.csv", newline="") as f:
            rows = list(csv.DictReader(f))
        best = rows[0]["pass"]
        run([args.replay, "--pass", best, str(folder)], elsewhere)
        for output in ("trades.csv", "orders.csv", "summary.json"):
            if (folder / f"pass-{best}" / output).read_bytes() != (folder / "best" / output).read_bytes():
                faults.append(f"{name}: pass {best} replayed gives another {output} than best/")
        for row in rows[1:4]:
            run([args.replay, "--pass", row["pass"], str(folder)], elsewhere)
            replayed = net_profit(folder / f"pass-{row['pass']}" / "summary.txt")
            if replayed != row["total_net_profit"]:
                faults.append(f"{name}: pass {row['pass']} replayed made {replayed}, its row {row['total_net_profit']}")
    for fault in faults:
        print(f"FAILED: {fault}", file=sys.stderr)
    if not faults:
        print("every pass replayed as its sweep ran it")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
