"""Runs the Expert Advisor in the MQL4 runner and the replay on one history
and lines, and compares each trend line's price at every bar: the value
ObjectGetValueByShift gave the Expert Advisor at shift 0, and the price the
replay's trend-line table holds (line_prices.csv). They must be equal byte
for byte; the first row that differs is shown.

    check_line_prices.py --work DIR --history CSV --lines TXT --period MINUTES
                         --replay CMD... --runner CMD...

The two commands come last, each running to the next marker or the end.
"""

import argparse
import os
import subprocess
import sys


def run(command, what):
    done = subprocess.run(command, capture_output=True, text=True, encoding="utf-8")
    if done.returncode != 0:
        sys.stderr.write(done.stdout + done.stderr)
        sys.exit(f"{what} exited with {done.returncode}")


def main():
    argv = sys.argv[1:]
    if "--replay" not in argv or "--runner" not in argv or argv.index("--replay") > argv.index("--runner"):
        sys.exit("check_line_prices.py: give --replay CMD... then --runner CMD... last")
    replay_at, runner_at = argv.index("--replay"), argv.index("--runner")
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--history", required=True)
    parser.add_argument("--lines", required=True)
    parser.add_argument("--period", required=True)
    args = parser.parse_args(argv[:replay_at])
    args.replay = [a for a in argv[replay_at + 1:runner_at] if a]
    args.runner = [a for a in argv[runner_at + 1:] if a]
    os.makedirs(args.work, exist_ok=True)
    ea_csv = os.path.join(args.work, "ea-line-prices.csv")
    replay_out = os.path.join(args.work, "replay")
    run(args.runner + ["--history", args.history, "--lines", args.lines, "--period", args.period, "--quiet",
                       "--line-prices", ea_csv, "init", "run", "close-all", "deinit"], "the runner")
    run(args.replay + ["--history", args.history, "--lines", args.lines, "--out", replay_out, "--line-prices"],
        "the replay")
    with open(ea_csv, encoding="utf-8") as f:
        ea = f.read().splitlines()
    with open(os.path.join(replay_out, "line_prices.csv"), encoding="utf-8") as f:
        replayed = f.read().splitlines()
    for number, (seen, priced) in enumerate(zip(ea, replayed), start=1):
        if seen != priced:
            sys.exit(f"row {number}: the Expert Advisor read {seen}, the replay priced {priced}")
    if len(ea) != len(replayed):
        sys.exit(f"the Expert Advisor read {len(ea) - 1} prices, the replay priced {len(replayed) - 1}")
    print(f"{len(ea) - 1} line prices equal")


if __name__ == "__main__":
    main()
