#!/usr/bin/env python3
"""Checks that a sweep gives the same results in one run, in shards and pass by pass.

    sweep_shards_check.py --replay TOOL --parallel PARALLEL --work DIR

Runs a sweep of 100 passes over two settings (ten of them refused by the
trader's checks) in one run, then as four shards at once through GNU
parallel, and merges the shards: the merged sweep.csv and sweep.html must
equal those of the one run byte for byte, and so must the best pass's full
replay. Then every pass is replayed alone with its settings: a pass that ran
must show exactly the figures of that replay's summary.json, a failed one
the error that replay stops with.
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import csv
import filecmp
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

SWEEP = ["--sweep", "--vary", "factor=0:18:2", "--vary", "spread=0:45:5", "--jobs", "4"]
SHARDS = 4
# The account's course in a replay's summary.json, which a sweep's pass does not keep.
COURSE_KEYS = {"return_percent", "cagr_percent", "sharpe_ratio", "sortino_ratio", "calmar_ratio", "sqn",
               "recovery_factor", "maximal_drawdown_duration_days", "maximal_drawdown_duration_from",
               "maximal_drawdown_duration_to", "maximal_drawdown_recovered", "exposure_percent", "monthly_returns"}


def quoted(*words):
    """Words of a command that GNU parallel hands to a shell, each quoted.

    parallel joins its command's words with spaces and runs them through a
    shell, so a path with a space would split in two. Its replacement strings
    ({}, {1}) are still replaced inside the quotes."""
    return [shlex.quote(str(word)) for word in words]


def summary_figures(text):
    """The figures of a summary.json, each as the text it is written as (not the run's record)."""
    return {key: value.strip('"') for key, value in re.findall(r'^  "([a-z_]+)": (.*?),?$', text, re.M) if key != "run"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--parallel", required=True)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    arguments = parser.parse_args()
    work = arguments.work.resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    replay = arguments.replay
    failures = []

    subprocess.run([replay] + SWEEP + ["--out", str(work / "single")], check=True, capture_output=True)
    # The shards at once, as on as many machines.
    subprocess.run([arguments.parallel, "--halt", "now,fail=1", "-j", str(SHARDS)] +
                   quoted(replay, *SWEEP, "--shard", "{}/%d" % SHARDS, "--out", work / "shard-{}") +
                   [":::"] + [str(k) for k in range(1, SHARDS + 1)], check=True, capture_output=True)
    shards = [str(work / f"shard-{k}") for k in range(1, SHARDS + 1)]
    subprocess.run([replay, "--merge"] + shards + ["--out", str(work / "merged")], check=True, capture_output=True)
    for name in ("sweep.csv", "sweep.html", "sweep.txt"):
        if not filecmp.cmp(work / "single" / name, work / "merged" / name, shallow=False):
            failures.append(f"the merged {name} differs from the one run's")
    best = filecmp.dircmp(work / "single" / "best", work / "merged" / "best")
    if best.diff_files or best.left_only or best.right_only or not best.common_files:
        failures.append(f"the best pass's replay differs: {best.diff_files} {best.left_only} {best.right_only}")

    with open(work / "single" / "sweep.csv", newline="") as table:
        rows = list(csv.DictReader(table))
    if len(rows) != 100 or sum(1 for row in rows if row["error"]) != 10:
        failures.append(f"{len(rows)} rows, {sum(1 for row in rows if row['error'])} failed; 100 and 10 expected")
    # Every pass alone, four at once.
    passes = work / "passes"
    passes.mkdir()
    subprocess.run([arguments.parallel, "-j", "4", "--colsep", " "] +
                   quoted(replay, "--set", "factor={2}", "--set", "spread={3}", "--out", passes / "{1}") +
                   [">"] + quoted(passes / "{1}.out") + ["2>&1", ";", "true", ":::"] +
                   [f"{row['pass']} {row['factor']} {row['spread']}" for row in rows],
                   check=True, capture_output=True)
    for row in rows:
        alone = passes / row["pass"]
        if row["error"]:
            said = (passes / f"{row['pass']}.out").read_text()
            expected = "error: " + row["error"].replace("option --vary", "option --set")
            if expected not in said:
                failures.append(f"pass {row['pass']}: the sweep says {row['error']!r}, the replay {said!r}")
            continue
        # The sweep's columns are the replay's figures but for the account's course, which a pass does not keep.
        figures = {key: value for key, value in summary_figures((alone / "summary.json").read_text()).items()
                   if key not in COURSE_KEYS}
        shown = {key: row.get(key) for key in figures}
        if shown != figures:
            different = [key for key in figures if figures[key] != row.get(key)]
            failures.append(f"pass {row['pass']}: {different} differ from its replay's summary.json")
    print(f"{len(rows)} passes: one run, {SHARDS} merged shards and each pass alone compared")

    for failure in failures:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
