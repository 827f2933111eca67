#!/usr/bin/env python3
"""Replays the bundled history under a failing broker for many seeds.

    fault_campaign_check.py --replay TOOL --work DIR [--seeds N] [--faults PLAN] [--jobs N]

1. The campaign: N seeds (default 1000) of the plan PLAN (default: every
   fault the replay knows, see CAMPAIGN), replayed on threads by
   `tradelib-replay --faults-campaign`, each checked on every tick. A seed
   that breaks a rule is printed with the command that replays it alone,
   and the first such command is run to see that it breaks the same rule.
2. A seed gives the same outputs on every run: one seed replayed twice,
   every output equal byte for byte, its texts included.
3. A plan whose faults never come is the broker without faults: every
   output equal to those of a replay without --faults, byte for byte.
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

# Every kind of fault at a rate that makes each come some tens of times a
# replay, the 128 that was carried out all the same (timeout-applied) among them.
CAMPAIGN = ("requote=2%,offquotes=2%,busy=2%,timeout=2%,timeout-applied=2%,noconnection=2%,invalidstops=2%,"
            "unchanged=2%,comment=10%,handsl=2%,handclose=1%,reinit=0.5%,restart=0.5%,slippage=3")
OUTPUTS = ["trades.csv", "orders.csv", "equity.csv", "summary.txt", "summary.json", "chart.svg", "report.html", "texts.txt"]


def run(command):
    return subprocess.run([str(word) for word in command], capture_output=True, text=True)


def faults_record(plan, seed):
    """What the run's record of a plan adds to summary.txt, summary.json and report.html (whose
    summary is a JSON string), each added once."""
    json = f',\n      "faults": "{plan}",\n      "faults_seed": "{seed}"'
    return {"summary.txt": f", faults = {plan}, faults_seed = {seed}", "summary.json": json,
            "report.html": json.replace('"', '\\"').replace("\n", "\\u000a")}


def same_outputs(first, second, what, record=None):
    """Every output equal byte for byte, but for `record` (name: text) that `second` holds once more."""
    record = record or {}
    differ = []
    for name in OUTPUTS:
        one, other = (first / name).read_bytes(), (second / name).read_bytes()
        if name in record:
            added = record[name].encode()
            if other.count(added) != 1:
                print(f"FAIL: {what}: {second / name} does not record {record[name]!r} once")
                return False
            other = other.replace(added, b"")
        if one != other:
            differ.append(name)
    if differ:
        print(f"FAIL: {what}: {', '.join(differ)} differ ({first} and {second})")
        return False
    print(f"ok: {what}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--replay", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--seeds", type=int, default=1000)
    parser.add_argument("--faults", default=CAMPAIGN)
    parser.add_argument("--jobs", type=int, default=0, help="replays at once (default: one a core)")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    args.work.mkdir(parents=True)
    ok = True

    campaign = [args.replay, "--faults", args.faults, "--faults-campaign", args.seeds]
    if args.jobs:
        campaign += ["--jobs", args.jobs]
    done = run(campaign)
    sys.stdout.write(done.stdout)
    sys.stderr.write(done.stderr)
    if done.returncode != 0:
        print(f"FAIL: the campaign of {args.seeds} seeds broke a rule (exit status {done.returncode})")
        ok = False
        first = re.search(r"^seed \d+ broke a rule: (.*)\n  (tradelib-replay .*)$", done.stdout, re.M)
        if first:
            alone = run([args.replay, *shlex.split(first.group(2))[1:], "--out", args.work / "seed-alone"])
            again = f"broken: {first.group(1)}"
            if alone.returncode == 3 and again in alone.stderr.splitlines():
                print("ok: the first seed replayed alone breaks the same rule")
            else:
                print(f"FAIL: the first seed replayed alone did not break the same rule: {alone.stderr}")

    seed = ["--faults", args.faults + ",ecn", "--faults-seed", "424242", "--info", "--debug"]
    for name in ("seed-a", "seed-b"):
        done = run([args.replay, *seed, "--out", args.work / name])
        if done.returncode != 0:
            print(f"FAIL: the seed's replay stopped with exit status {done.returncode}: {done.stderr}")
            return 1
    ok = same_outputs(args.work / "seed-a", args.work / "seed-b", "a seed gives the same outputs on every run") and ok

    texts = ["--info", "--debug"]
    for name, extra in (("plain", []), ("no-fault-comes", ["--faults", "requote=0,restart=0,seed=9"])):
        done = run([args.replay, *texts, *extra, "--out", args.work / name])
        if done.returncode != 0:
            print(f"FAIL: {name}: exit status {done.returncode}: {done.stderr}")
            return 1
    # Only the run's record tells them apart: it names the plan.
    ok = same_outputs(args.work / "plain", args.work / "no-fault-comes",
                      "a plan whose faults never come is the broker without faults",
                      faults_record("requote=0,restart=0,seed=9", 9)) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
